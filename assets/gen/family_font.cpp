// The message font: every glyph code of the script toolchain drawn with FreeType from Debian's
// CJK face into one atlas, with its metrics (FontInfo), and the glyph template
// "_Message/Message". A code the face cannot draw stops the build.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "assets/gen/family.h"
#include "assets/gen/png_fast.h"
#include "platform/image.h"
#include "script/font_info.h"
#include "script/glyph_codes.h"

namespace kxgen {

namespace {

constexpr int kCell = 32;       // CharacterSize: the glyph cell's width in layout units (= atlas pixels)
constexpr int kCellH = 36;      // rows of a glyph: the em and room for Latin descenders
constexpr int kPitch = 34;      // cells sit two pixels apart so sampling never bleeds
constexpr int kPitchH = 38;
constexpr int kBaseline = 29;   // from the cell's top
constexpr int kColumns = 30;
constexpr int kAtlasW = 1024;

std::filesystem::path FontFile() {
  const std::filesystem::path dir = "/usr/share/fonts/opentype/noto";
  for (const char* name : {"NotoSansCJK-Regular.ttc", "NotoSerifCJK-Regular.ttc", "NotoSansCJK-Medium.ttc",
                           "NotoSerifCJK-Medium.ttc"}) {
    if (std::filesystem::exists(dir / name)) return dir / name;
  }
  throw std::runtime_error("no Noto CJK face in " + dir.string() + " (install fonts-noto-cjk)");
}

const char* kTemplate = R"({
  "name": "Message",
  "Character": {"components": ["CharacterManager"], "children": [
    {"name": "Character", "components": ["CharacterDrawer"]},
    {"name": "Shadow", "components": ["CharacterDrawer"]}
  ]}
}
)";

void BuildFont(BuildContext& ctx) {
  const auto path = FontFile();
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) throw std::runtime_error("FreeType does not start");
  FT_Face face = nullptr;
  if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
    FT_Done_FreeType(lib);
    throw std::runtime_error("cannot open " + path.string());
  }
  FT_Set_Pixel_Sizes(face, 0, kCell);

  const int count = kx::script::GlyphCount();
  const int rows = (count + kColumns - 1) / kColumns;
  int atlasH = 1;
  while (atlasH < rows * kPitchH) atlasH *= 2;
  plat::Image atlas(kAtlasW, atlasH, 0xFFFFFF00);
  kx::script::FontInfo info;
  info.TextureSize[0] = kAtlasW;
  info.TextureSize[1] = static_cast<float>(atlasH);
  info.CharacterSize = kCell;
  std::string missing;
  for (int code = 0; code < count; ++code) {
    const char32_t c = *kx::script::GlyphChar(static_cast<std::uint16_t>(code));
    kx::script::FontInfo::CharacterData d;
    d.Code = code;
    if (c == U' ' || c == kx::script::kSilentBlankChar) {
      d.IsSpace = true;
      info.CharacterDataList.push_back(d);
      continue;
    }
    if (FT_Get_Char_Index(face, c) == 0 || FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) {
      missing += " U+" + std::to_string(static_cast<unsigned>(c));
      continue;
    }
    const FT_GlyphSlot g = face->glyph;
    const int cellX = (code % kColumns) * kPitch + 1, cellY = (code / kColumns) * kPitchH + 1;
    const int left = std::clamp(g->bitmap_left, 0, kCell - 1);
    const int inkW = std::clamp(static_cast<int>(g->bitmap.width), 0, kCell - left);
    for (int yy = 0; yy < static_cast<int>(g->bitmap.rows); ++yy) {
      const int ty = kBaseline - g->bitmap_top + yy;
      if (ty < 0 || ty >= kCellH) continue;
      for (int xx = 0; xx < inkW; ++xx) {
        const std::uint8_t a = g->bitmap.buffer[yy * g->bitmap.pitch + xx];
        atlas.Pixel(cellX + left + xx, cellY + ty)[3] = std::max(atlas.Pixel(cellX + left + xx, cellY + ty)[3], a);
      }
    }
    // The rectangle is the ink's columns over the whole cell height (texture rows count
    // upward); the margins are the cell's empty columns, so the width follows the ink.
    d.LeftMargin = left;
    d.RightMargin = kCell - left - inkW;
    d.CharacterRect = {static_cast<float>(cellX + left), static_cast<float>(atlasH - (cellY + kCellH)),
                       static_cast<float>(inkW), static_cast<float>(kCellH)};
    info.CharacterDataList.push_back(d);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  if (!missing.empty()) throw std::runtime_error(path.string() + " has no glyph for" + missing);
  info.CharacterNum = static_cast<std::int32_t>(info.CharacterDataList.size());

  const std::string json = info.ToJson();
  ctx.Pack().Add(kx::script::kMessageFontPath, plat::AssetKind::Font, std::string(kx::script::kMessageFontPath) + ".json",
                 {reinterpret_cast<const std::uint8_t*>(json.data()), json.size()});
  ctx.Pack().Add(kx::script::kMessageFontAtlasPath, plat::AssetKind::Texture,
                 std::string(kx::script::kMessageFontAtlasPath) + ".png", EncodePngFast(atlas));
}

void QueueFont(BuildContext& ctx) {
  ctx.Queue([&ctx] { BuildFont(ctx); });
  ctx.Queue([&ctx] {
    const std::string text = kTemplate;
    ctx.Pack().Add(kx::script::kMessageTemplatePath, plat::AssetKind::Template,
                   std::string(kx::script::kMessageTemplatePath) + ".json",
                   {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  });
}

}  // namespace

KXGEN_FAMILY("font", QueueFont);

}  // namespace kxgen
