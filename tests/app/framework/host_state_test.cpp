// The framework's per-run state lives in the host: a host started after another (the next
// test of a binary, a restarted game) sees nothing of the earlier one, even with the same
// data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "app/framework/app_error.h"
#include "app/framework/client_define.h"
#include "app/framework/key_chain_binding.h"
#include "app/framework/korvex_asset_bundle_manager.h"
#include "app/framework/tln_system.h"
#include "app/framework/toolkit_localization.h"
#include "platform/fs.h"
#include "platform/host.h"
#include "platform/image.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using TellunTln::TlnSystem;

// The caller owns the host, and destroying it ends the run. The tests therefore keep the first
// host in an inner block, so that it is gone before the second one starts. Without a second
// argument assetsDir stays an empty path.
std::unique_ptr<plat::Host> StartHost(const fs::path& dataDir, const fs::path& assetsDir = {}) {
  plat::HostConfig c;
  c.dataDir = dataDir;
  c.assetsDir = assetsDir;
  return std::make_unique<plat::Host>(c);
}

// Builds the smallest pack that LoadTexture can read: a picture and a manifest that names it. The
// manifest path carries the "Assets/Resources/" prefix and the ".png" ending, while callers ask
// for "3D/08_Note/a" without either.
void WriteNoteArchive(const fs::path& assets, const plat::Image& picture) {
  const fs::path archive = assets / "Assets" / "note";
  plat::CreateDirectories(archive);
  plat::WritePng(archive / "a.png", picture);
  plat::WriteFileAtomic(archive / "manifest.json",
                        std::string(R"({"version": 1, "entries": [{"path": "Assets/Resources/3D/08_Note/a.png",)"
                                    R"( "kind": "texture", "file": "a.png"}]})"));
}

TEST(FrameworkHostState, EachHostReadsTheArchiveOfItsOwnPack) {
  using Name = KorvexAssetBundleManager::AssetBundleName;
  kxtest::TempDir data, assetsA, assetsB;
  // The two pictures differ in width and colour, so the texture that comes back tells which pack
  // it was read from.
  WriteNoteArchive(assetsA.path(), plat::Image(2, 3, 0xFF0000FF));
  WriteNoteArchive(assetsB.path(), plat::Image(4, 1, 0x0000FFFF));
  {
    auto first = StartHost(data.path(), assetsA.path());
    auto texture = KorvexAssetBundleManager::LoadTexture(Name::note, "3D/08_Note/a");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 2);
  }
  // The data folder is the same but the pack is not. A width of 2 here would mean that the archive
  // opened under the first host was still in use.
  auto second = StartHost(data.path(), assetsB.path());
  auto texture = KorvexAssetBundleManager::LoadTexture(Name::note, "3D/08_Note/a");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width, 4);
  EXPECT_EQ(texture->At(0, 0), 0x0000FFFFu);
}

TEST(FrameworkHostState, ANewHostOnTheSameDataFolderMakesItsFoldersAndRootAgain) {
  kxtest::TempDir data, assetsA, assetsB;
  {
    auto first = StartHost(data.path(), assetsA.path());
    EXPECT_EQ(TlnSystem::ApplicationRootPath(), assetsA.path().string());
  }
  // With the folder gone between the runs, a "folders already made" note surviving from the first
  // host would leave it missing at the last check.
  fs::remove_all(data / "Documents");
  auto second = StartHost(data.path(), assetsB.path());
  EXPECT_EQ(TlnSystem::ApplicationRootPath(), assetsB.path().string());
  EXPECT_TRUE(fs::is_directory(data / "Documents"));
}

TEST(FrameworkHostState, TheKeychainIsSetUpAgainByEachHost) {
  kxtest::TempDir data;
  {
    auto first = StartHost(data.path());
    KeyChainBinding::Init("unused", ClientDefine::KeyAndroidKeyChain());
    ASSERT_TRUE(KeyChainBinding::IsInit());
  }
  auto second = StartHost(data.path());
  // Init ran under the first host alone, so the second must refuse the write instead of storing
  // the item under the earlier key.
  EXPECT_FALSE(KeyChainBinding::IsInit());
  EXPECT_FALSE(KeyChainBinding::SetItem("item", "x"));
}

TEST(FrameworkHostState, TheInterfaceLanguageAndTheErrorReporterAreTheHosts) {
  kxtest::TempDir data;
  // Lives outside the inner block because the reporter captures it by reference and it is checked
  // again after the first host has ended.
  std::vector<AppErrorType> reported;
  {
    auto first = StartHost(data.path());
    ToolkitLocalization::SetLanguage("Japanese");
    SetAppErrorReporter([&](AppErrorType t) { reported.push_back(t); });
    ReportAppError(AppErrorType::Fatal);
  }
  auto second = StartHost(data.path());
  EXPECT_EQ(ToolkitLocalization::Language(), "");
  ReportAppError(AppErrorType::Fatal);  // nobody installed a reporter for this run
  // One entry, from the first run. A second entry would mean that the earlier host's reporter was
  // still being called.
  EXPECT_EQ(reported, std::vector<AppErrorType>{AppErrorType::Fatal});
}

}  // namespace
