/*
 * Maps resource paths to asset archives and loads textures from them. The path lookup is tested
 * without a host, while loading runs under a host whose assets folder starts empty and is filled
 * halfway through. The same LoadTexture call is thus seen to fail, then to succeed, then to go on
 * working once the manifest is gone.
 */
#include "app/framework/korvex_asset_bundle_manager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fs.h"
#include "platform/image.h"
#include "tests/support/frame_host.h"

namespace {

namespace fs = std::filesystem;
using Name = KorvexAssetBundleManager::AssetBundleName;

TEST(KorvexAssetBundleManager, ArchivesAreFoundByTheirFragmentInExactCase) {
  // The fragment may stand anywhere in the path, as "x/3D/08_Note" shows, but a change of case is
  // enough to miss it.
  const std::pair<const char*, Name> cases[] = {
      {"3D/08_Note/item01", Name::note},
      {"x/3D/08_Note", Name::note},
      {"3d/08_note/item01", Name::none},
      {"3D/07_Model/item01", Name::none},
      {"", Name::none},
  };
  for (auto [path, name] : cases) {
    EXPECT_EQ(KorvexAssetBundleManager::SearchAssetBundle(path), name) << path;
    EXPECT_EQ(KorvexAssetBundleManager::CheckUseAssetBundle(path), name != Name::none) << path;
  }
}

TEST(KorvexAssetBundleManager, AnArchiveIsTriedUntilItOpensAndThenKept) {
  kxtest::TempDir assets;
  kxtest::FrameHost::Options options;
  options.assetsDir = assets.path();
  kxtest::FrameHost fh(options);
  // This failure must not be remembered, or the load after the files are written would answer null
  // as well.
  EXPECT_EQ(KorvexAssetBundleManager::LoadTexture(Name::note, "3D/08_Note/a"), nullptr);  // no archive yet

  const fs::path archive = assets / "Assets" / "note";
  plat::CreateDirectories(archive);
  plat::WritePng(archive / "a.png", plat::Image(2, 3, 0xFF0000FF));
  plat::WriteFileAtomic(archive / "manifest.json",
                        std::string(R"({"version": 1, "entries": [{"path": "Assets/Resources/3D/08_Note/a.png",)"
                                    R"( "kind": "texture", "file": "a.png"}]})"));
  auto texture = KorvexAssetBundleManager::LoadTexture(Name::note, "3D/08_Note/a");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width, 2);
  // Column 1, row 2 is the last pixel of the 2 by 3 picture.
  EXPECT_EQ(texture->At(1, 2), 0xFF0000FFu);
  // An open archive without the entry answers null and does not throw.
  EXPECT_EQ(KorvexAssetBundleManager::LoadTexture(Name::note, "3D/08_Note/missing"), nullptr);

  // The manifest is read once: a loaded archive is not read again.
  fs::remove(archive / "manifest.json");
  // The picture file is still on disk, so this shows that the manifest is kept, not that the
  // picture is.
  EXPECT_NE(KorvexAssetBundleManager::LoadTexture(Name::note, "3D/08_Note/a"), nullptr);
}

}  // namespace
