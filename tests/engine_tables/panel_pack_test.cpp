// The stand-in pack's textures that touch-panel polygons are cut from hold every panel
// rectangle of their rows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/asset_pack.h"
#include "platform/image.h"
#include "tables/display/paths3d.h"
#include "tables/engine/model_tables.h"
#include "tests/support/test_dirs.h"

namespace kx::tables {
namespace {

TEST(PanelPack, TexturesHoldTheirPanelRectangles) {
  const char* env = std::getenv("KX_BINARY_DIR");
  std::filesystem::path bin = env ? env : KX_TEST_BINARY_DIR;
  std::string error;
  auto pack = plat::AssetPack::Open(bin / "pack", &error);
  ASSERT_TRUE(pack) << "build the pack first (the asset_pack target): " << error;
  std::size_t checked = 0;
  for (const auto& t : kPanelTextures) {
    if (!t.textureKey) continue;  // loaded under its name from a texture chosen elsewhere
    const std::string path(CKEY3D_TEX_TO_PATH_LIST[*t.textureKey]);
    auto bytes = pack->Read(path, plat::AssetKind::Texture);
    ASSERT_TRUE(bytes) << path;
    auto image = plat::DecodePng(*bytes);
    ASSERT_TRUE(image) << path;
    for (std::size_t i = 0; i < TP_MAX_CNT; ++i) {
      const auto& r = tp_poly_info_tbl[i];
      if (r.name != t.name) continue;
      EXPECT_LE(r.u + r.w, image->width) << i << " on " << path;
      EXPECT_LE(r.v + r.h, image->height) << i << " on " << path;
      ++checked;
    }
  }
  EXPECT_GT(checked, 30u);
}

}  // namespace
}  // namespace kx::tables
