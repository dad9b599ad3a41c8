/*
 * Moves pictures between assets, bottom-up pixel buffers and top-down textures for the mini-games,
 * beside small screen and touch helpers. The loaders fetch a texture by name, let PictureCovers
 * judge its format and size, and then copy rows in reverse order, giving transparent pixels when
 * it refuses. ApplyBGTexture reverses the rows again on the way back to a texture. Reports about
 * bad pictures pass through a set kept in the engine, so repeated reads stay quiet.
 */
#include "minigame/mg_frame.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "display/nitro/fx_math.h"
#include "platform/log.h"
#include "tables/engine/display_tables.h"
#include "engine/minigame_window_links.h"

namespace kx::minigame {
namespace {

// The damaged pictures this engine has reported: each once, not every frame that reads it.
struct PictureReports {
  std::set<std::string> said;
};

// The whole message is the key, so one picture asked for at two sizes it cannot fill is reported
// once for each size.
void LogPictureOnce(Korvex& k, const std::string& text) {
  if (k.libraryStates.Get<PictureReports>().said.insert(text).second) plat::LogError(text);
}

}  // namespace

// Only the low byte of id picks the row: 0x105 reads row 5.
void Sw_G2dSetup(Korvex& k, std::uint32_t id) {
  const auto* row = kx::tables::Gx2DCtrl(id & 0xff);
  if (row == nullptr) return;
  k.Reg.BG0CNT2 = row->bg0, k.Reg.BG1CNT2 = row->bg1, k.Reg.BG2CNT2 = row->bg2, k.Reg.BG3CNT2 = row->bg3;
}

void SwBgdSet(Korvex& k, std::string_view key, int /*chr*/, int screen, int /*color*/) {
  k.Vram_trans_set(0, 4, key, screen, 1, 1);
}

// The negated x difference goes in as the sine side, so a point straight below the touch gives 0
// and one straight left gives 16384, a quarter turn.
std::uint16_t Sw_GetTouchDir(const Korvex& k, int x, int y) {
  const int dx = x - k.TpWk.x, dy = y - k.TpWk.y;
  return kx::nitro::NitroFx::FX_Atan2Idx(kx::nitro::NitroFx::FX_F32_TO_FX32(static_cast<float>(-dx)),
                                         kx::nitro::NitroFx::FX_F32_TO_FX32(static_cast<float>(dy)));
}

// With x = 10 and w = 3 only 11 and 12 pass; a width or height of 1 or less matches nothing.
bool AreaRangeCheck(const Korvex::RECT& r, int x, int y) {
  return r.x < x && x < r.x + r.w && r.y < y && y < r.y + r.h;
}

// The request is dropped when no handler is installed.
void SetObjDispFlagSW(Korvex& k, int req) {
  if (k.MiniGameWindow().SetObjDispFlag) k.MiniGameWindow().SetObjDispFlag(k, k.SwWk, req);
}

std::shared_ptr<plat::render::Texture> MG_GetChrTexture(std::string_view name) {
  return Korvex::LoadAssetTexture2D(std::string(Korvex::CKEY2D_CHR_SOURCE_DIR) + "/" + std::string(name));
}

// A picture in a format other than Rgba8 also counts as 0 x 0.
PictureSize GetPictureSize(std::string_view name) {
  const auto tex = MG_GetChrTexture(name);
  if (!tex || tex->format() != plat::render::TextureFormat::Rgba8) return {};
  return {tex->width(), tex->height()};
}

// The temporary texture pointer lives until the call returns, so the raw pointer stays valid
// during the copy.
Pixels GetPixelsForMask(Korvex& k, std::string_view name, int w, int h) {
  return PixelsOfPicture(k, MG_GetChrTexture(name).get(), name, w, h);
}

bool PictureCovers(Korvex& k, const plat::render::Texture* tex, std::string_view name, int w, int h) {
  // The null test must come first, as the others read through tex. A wrong format or an empty
  // pixel store is reported as missing too.
  if (!tex || tex->format() != plat::render::TextureFormat::Rgba8 || tex->pixels().empty()) {
    LogPictureOnce(k, "mini-game picture \"" + std::string(name) + "\" is missing; read as transparent");
    return false;
  }
  if (tex->width() < w || tex->height() < h) {
    LogPictureOnce(k, "mini-game picture \"" + std::string(name) + "\" is " + std::to_string(tex->width()) + "x" +
                          std::to_string(tex->height()) + ", smaller than " + std::to_string(w) + "x" +
                          std::to_string(h) + "; read as transparent");
    return false;
  }
  return true;
}

Pixels PixelsOfPicture(Korvex& k, const plat::render::Texture* tex, std::string_view name, int w, int h) {
  Pixels out;
  PixelsOfPictureInto(k, tex, name, w, h, out);
  return out;
}

void PixelsOfPictureInto(Korvex& k, const plat::render::Texture* tex, std::string_view name, int w, int h,
                         Pixels& out) {
  // Clamped before the casts below, where a negative size would turn into a huge unsigned one.
  w = std::max(w, 0), h = std::max(h, 0);
  out.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  if (!PictureCovers(k, tex, name, w, h)) {
    // A reused buffer still holds its former picture after the resize, so it has to be cleared
    // here.
    std::fill(out.begin(), out.end(), Color32BlackClear);
    return;
  }
  // The picture's colours run from its bottom row up, so a bigger picture gives the game its
  // bottom-left corner; the texture's rows run top to bottom, their bytes r, g, b, a as ours.
  static_assert(sizeof(Color32) == 4);
  const auto& src = tex->pixels();
  for (int j = 0; j < h; ++j) {
    // For a picture 800 rows high and h = 768, j = 0 reads texture row 799 and j = 767 reads row
    // 32, leaving out the top 32 rows.
    const std::size_t from =
        static_cast<std::size_t>(tex->height() - 1 - j) * static_cast<std::size_t>(tex->width()) * 4;
    std::memcpy(&out[static_cast<std::size_t>(j) * static_cast<std::size_t>(w)], &src[from],
                static_cast<std::size_t>(w) * 4);
  }
}

BytePlane GetAlphaPixelsForMask(Korvex& k, std::string_view name, int w, int h) {
  // The alpha straight from the picture: no colour copy of the whole mask on the way.
  const auto tex = MG_GetChrTexture(name);
  w = std::max(w, 0), h = std::max(h, 0);
  BytePlane out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  if (!PictureCovers(k, tex.get(), name, w, h)) return out;
  const auto& src = tex->pixels();
  for (int j = 0; j < h; ++j) {
    // The + 3 lands on the alpha byte of the row's first pixel; steps of 4 then stay on alpha.
    const std::uint8_t* p =
        &src[static_cast<std::size_t>(tex->height() - 1 - j) * static_cast<std::size_t>(tex->width()) * 4 + 3];
    std::uint8_t* row = &out[static_cast<std::size_t>(j) * static_cast<std::size_t>(w)];
    for (int i = 0; i < w; ++i) row[i] = p[static_cast<std::size_t>(i) * 4];
  }
  return out;
}

void ApplyBGTexture(Korvex& k, const std::shared_ptr<plat::render::Texture>& texture, const Pixels& pixels, int target,
                    int rowFrom, int rowTo, int colFrom, int colTo) {
  if (!texture) return;
  plat::render::Texture& tex = *texture;
  const int w = tex.width(), h = tex.height();
  // The lower bound for rowTo is the clamped rowFrom, so a reversed range becomes empty, not
  // negative.
  rowFrom = std::clamp(rowFrom, 0, h), rowTo = std::clamp(rowTo, rowFrom, h);
  colFrom = std::clamp(colFrom, 0, w), colTo = std::clamp(colTo, colFrom, w);
  // Rows are found by the texture's width, so the buffer must share that width; a short buffer
  // also leaves the target as it was.
  if (pixels.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {
    plat::LogError("mini-game picture buffer is smaller than its texture; not uploaded");
    return;
  }
  // Bottom-up row r is texture row h - 1 - r, top down; each is copied straight from the
  // colours, whose bytes are the texture's r, g, b, a.
  static_assert(sizeof(Color32) == 4);
  const int n = colTo - colFrom;
  // The rows run in opposite orders, so the block goes up one row at a time.
  for (int r = rowFrom; r < rowTo && n > 0; ++r) {
    const std::size_t at = static_cast<std::size_t>(r) * static_cast<std::size_t>(w) + static_cast<std::size_t>(colFrom);
    const auto* src = reinterpret_cast<const std::uint8_t*>(&pixels[at]);
    tex.WriteRegion(colFrom, h - 1 - r, n, 1, {src, static_cast<std::size_t>(n) * 4});
  }
  // Reached even when the range was empty, so such a call just shows the texture.
  if (target >= 0) k.Vram_trans_set_texture(texture, target);
}

void ClearBGPixels(Pixels& pixels, int flag) {
  if (pixels.empty()) return;
  // Both values are invisible; the colour beneath matters once alpha alone is raised.
  std::fill(pixels.begin(), pixels.end(), flag == 1 ? Color32BlackClear : Color32WhiteClear);
}

// The game's record goes with the slot, so pointers obtained earlier from sw_lumi or sw_fng must
// not be used afterwards.
void Sw_HeapFree(Korvex& k) { k.SubwAlloc.Reset(); }

void Sw_BackMinigame(Korvex& k) {
  k.Tex.TexInit_forMiniGame();
  for (int preset : {24, 25, 26, 27}) k.Bg.Bgcnt_set(preset);
}

std::shared_ptr<plat::render::Texture> MakeHdTexture(std::string name) {
  auto t = plat::render::Texture::Create(HD_W, HD_H, plat::render::TextureFormat::Rgba8, std::move(name));
  // Creation can yield null, which is handed on to the caller; ApplyBGTexture ignores a null
  // texture.
  if (t) t->SetFilter(plat::render::FilterMode::Point);
  return t;
}

}  // namespace kx::minigame
