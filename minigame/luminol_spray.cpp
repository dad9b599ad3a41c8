// The luminol game's sprays: the clouds of the two spray slots and the stamps they leave.
#include <algorithm>
#include <string>
#include <vector>

#include "minigame/luminol.h"
#include "minigame/mg_frame.h"
#include "platform/log.h"
#include "tables/engine/forensic_tables.h"
#include "engine/minigame_window_links.h"

namespace kx::minigame {

// Both buffers are bottom-up while y and j count down from the top, so both row indices are
// flipped: with y 0 and h 256, j 0 reads image row 255 and writes overlay row 767, and the result
// is {512, 768}. Pixels are copied with their alpha, not blended, so a stamp replaces what lay
// there.
std::pair<int, int> StampInto(Pixels& overlay, const Pixels& image, int w, int h, int x, int y) {
  int first = HD_H, last = 0;
  if (overlay.size() < HD_PIXELS || image.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
    return {0, 0};
  for (int j = 0; j < h; ++j) {
    const int oy = y + j;  // from the overlay's top
    if (oy < 0 || oy >= HD_H) continue;
    // An x of -10 with w 100 copies image columns 10 to 99 to overlay column 0 onwards.
    const int i0 = std::max(0, -x), i1 = std::min(w, HD_W - x);
    if (i0 >= i1) continue;
    const std::size_t dst = static_cast<std::size_t>(HD_H - 1 - oy) * HD_W + static_cast<std::size_t>(x + i0);
    const std::size_t src = static_cast<std::size_t>(h - 1 - j) * static_cast<std::size_t>(w) + static_cast<std::size_t>(i0);
    std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(src), i1 - i0, overlay.begin() + static_cast<std::ptrdiff_t>(dst));
    first = std::min(first, HD_H - 1 - oy), last = std::max(last, HD_H - oy);
  }
  // The range starts inverted, so it is still inverted here when clipping left nothing to copy.
  return first < last ? std::pair{first, last} : std::pair{0, 0};
}

void bgStamp(Korvex& k, SUBW_LUMINOL_WORK& w, int id) {
  const auto stamps = kx::tables::LumiStamps(w.game_id);
  // The id is checked before it indexes bldcnt, whose count then picks image 0, 1 or 2. The count
  // is not raised here, so a repeated call stamps the same image until the caller raises it.
  if (!stamps || id < 0 || static_cast<std::size_t>(id) >= stamps->size() || w.bldcnt[static_cast<std::size_t>(id)] > 2) {
    plat::LogError("luminol game " + std::to_string(w.game_id) + " has no stamp " + std::to_string(id));
    return;
  }
  const auto& row = (*stamps)[static_cast<std::size_t>(id)];
  const std::string_view name = row.bgid[w.bldcnt[static_cast<std::size_t>(id)]];
  // Sized by its picture; a missing one stands as a transparent picture of the row's size.
  PictureSize size = GetPictureSize(name);
  if (size.w == 0 || size.h == 0) size = {row.w, row.h};
  const Pixels image = GetPixelsForMask(k, name, size.w, size.h);
  const auto [from, to] = StampInto(w.bgPixelsHD, image, size.w, size.h, row.x, row.y);
  ApplyBGTexture(k, w.bgTextureHD, w.bgPixelsHD, -1, from, to);
  if (auto* g = k.G2(); g && g->BGExtra && w.bgTextureHD) {
    g->BGExtra->SetActive(true);
    g->BGExtra->SetTextureExtra(w.bgTextureHD, static_cast<float>(LUMI_STAMP_DEPTH));
  }
}

namespace {

// The cloud's key frames as the effect player reads them; built once per game kind.
std::span<const kx::engine::SW_EFF_INFO> CloudKeys(std::uint8_t game_id) {
  auto make = [](std::span<const kx::tables::SW_EFF_INFO> rows) {
    std::vector<kx::engine::SW_EFF_INFO> keys;
    for (const auto& r : rows) keys.push_back({r.frame, r.scale, r.alpha, r.x, r.y, r.ang});
    return keys;
  };
  // Static storage keeps the returned spans valid after the call.
  static const std::vector<kx::engine::SW_EFF_INFO> normal = make(kx::tables::LumiEffect(0)),
                                                    big = make(kx::tables::LumiEffect(4));
  return game_id == 4 ? big : normal;
}

}  // namespace

// A slot's first call only plays the sound and sets Rno_0; later calls advance the keys and draw.
// Rno_0 stays set at the end, so a reused slot needs it cleared first.
bool lumi_eff(Korvex& k, int index, int x, int y, bool isDisp, std::uint8_t game_id) {
  auto& e = *k.EfWk[static_cast<std::size_t>(index)];
  if (e.Rno_0 == 0) {
    k.Se_play(158);
    e.Rno_0 = 1;
    return false;
  }
  const auto& links = k.MiniGameWindow();
  // This runs even when isDisp is false, so a hidden cloud keeps ageing.
  if (!links.eff_tbl_proc || links.eff_tbl_proc(CloudKeys(game_id), e.info[0]) != 0) return true;
  if (isDisp) {
    const auto& s = e.info[0];
    // Subtracting half of the 32-unit size centres the cloud on (x, y); a scale of 100 becomes
    // 4096, 50 becomes 2048.
    k.Poly.disp_touch_panel_poly5(static_cast<float>(x - 16), static_cast<float>(y - 16), 32, 32, 0x7000,
                                  game_id == 4 ? 145 : 144, 0, 0, 128, 128, s.ang, s.scale * 4096 / 100, 0, s.alpha, 0);
  }
  return false;
}

int YoungestCloud(const Korvex& k, const kx::engine::ROUTINE& top) {
  int shown = -1;
  for (int i = 0; i < 2; ++i) {
    if (top.rtn3d[static_cast<std::size_t>(i)].flag == 0) continue;
    // Clouds grow, so the smaller scale is the newer spray: 40 and 25 choose slot 1.
    if (shown < 0 || k.EfWk[static_cast<std::size_t>(i)]->info[0].scale < k.EfWk[static_cast<std::size_t>(shown)]->info[0].scale)
      shown = i;
  }
  return shown < 0 ? 0 : shown;
}

}  // namespace kx::minigame
