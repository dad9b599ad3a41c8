/*
 * Builds small packs in temporary folders and checks what opening and reading them gives. Opening
 * parses manifest.json and either yields a pack or leaves a reason in the error string; lookups
 * then need both the exact path and the kind. Symbolic links are followed only while they stay
 * inside the pack, which is checked on opening and again on reading. The manifest and the links
 * must therefore be in place before a pack is opened.
 */
#include "platform/asset_pack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/fs.h"
#include "tests/support/temp_dir.h"

namespace {

// The manifest is written as given, without checking, so that tests can store broken text as well.
void WritePack(const kxtest::TempDir& dir, const std::string& manifest) {
  plat::WriteFileAtomic(dir / "manifest.json", manifest);
}

TEST(AssetPack, AnswersNoneForMissingPathsWrongKindsAndCaseMismatch) {
  kxtest::TempDir dir;
  // The folder must exist first, because the atomic write does not create missing parents.
  plat::CreateDirectories(dir / "bgd");
  plat::WriteFileAtomic(dir / "bgd/bg0001.png", std::string("PNG!"));
  WritePack(dir, R"({"version":1,"entries":[
    {"path":"bgd/bg0001","kind":"texture","file":"bgd/bg0001.png"},
    {"path":"bgd/gone","kind":"texture","file":"bgd/gone.png"}]})");
  std::string err;
  auto pack = plat::AssetPack::Open(dir.path(), &err);
  ASSERT_TRUE(pack) << err;
  // The entry whose file is absent counts too: a missing file does not stop the pack from opening
  // and shows up only when it is read.
  EXPECT_EQ(pack->Size(), 2u);

  struct Case { const char* path; plat::AssetKind kind; bool found; };
  const Case cases[] = {
      {"bgd/bg0001", plat::AssetKind::Texture, true},
      {"bgd/bg0001", plat::AssetKind::Sound, false},   // another kind
      {"bgd/BG0001", plat::AssetKind::Texture, false}, // exact case only
      {"bgd/bg0001.png", plat::AssetKind::Texture, false},  // no extensions
      {"bgd/bg9999", plat::AssetKind::Texture, false},
      {"", plat::AssetKind::Texture, false},
  };
  for (const Case& c : cases) {
    // Find and Read are held to the same answer, so a lookup cannot succeed for a path whose bytes
    // are then refused for its kind.
    EXPECT_EQ(pack->Find(c.path, c.kind) != nullptr, c.found) << c.path;
    EXPECT_EQ(pack->Read(c.path, c.kind).has_value(), c.found) << c.path;
  }
  auto bytes = pack->Read("bgd/bg0001", plat::AssetKind::Texture);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "PNG!");
  // Listed but its file is missing: none, not a crash.
  EXPECT_FALSE(pack->Read("bgd/gone", plat::AssetKind::Texture));
}

TEST(AssetPack, RejectsDamagedManifestsAndEscapingFiles) {
  // In order: no JSON, entries that are no list, an entry without a file, an unknown kind, a path
  // climbing out, an absolute path, and one path listed twice. The last pair differs in kind, so
  // paths must be unique across kinds.
  const char* manifests[] = {
      "not json",
      R"({"entries": 5})",
      R"({"entries":[{"path":"a","kind":"texture"}]})",
      R"({"entries":[{"path":"a","kind":"hologram","file":"a.png"}]})",
      R"({"entries":[{"path":"a","kind":"texture","file":"../../etc/passwd"}]})",
      R"({"entries":[{"path":"a","kind":"texture","file":"/etc/passwd"}]})",
      R"({"entries":[{"path":"a","kind":"texture","file":"a.png"},{"path":"a","kind":"sound","file":"b.wav"}]})",
  };
  for (const char* m : manifests) {
    // A fresh folder for each manifest keeps one case from seeing another's files.
    kxtest::TempDir dir;
    WritePack(dir, m);
    std::string err;
    EXPECT_FALSE(plat::AssetPack::Open(dir.path(), &err)) << m;
    EXPECT_FALSE(err.empty());
  }
  // A folder without a manifest is an error as well, unlike a pack object that was never opened.
  kxtest::TempDir empty;
  std::string err;
  EXPECT_FALSE(plat::AssetPack::Open(empty.path(), &err));
  EXPECT_NE(err.find("manifest"), std::string::npos);
}

TEST(AssetPack, AManifestNamingAPathTwiceIsRefusedByName) {
  kxtest::TempDir dir;
  WritePack(dir, R"({"entries":[{"path":"bgd/bg0001","kind":"texture","file":"a.png"},
                                {"path":"bgd/bg0001","kind":"texture","file":"b.png"}]})");
  std::string err;
  EXPECT_FALSE(plat::AssetPack::Open(dir.path(), &err));
  // The message has to quote the repeated path, so that the faulty entry can be found in a long
  // manifest.
  EXPECT_NE(err.find("'bgd/bg0001' twice"), std::string::npos) << err;
}

TEST(AssetPack, AManifestWithoutEndIsRefused) {
  kxtest::TempDir dir;
  // Reading this device never reaches an end, so the refusal must come from the file's type before
  // its contents are read.
  std::filesystem::create_symlink("/dev/zero", dir / "manifest.json");
  std::string err;
  EXPECT_FALSE(plat::AssetPack::Open(dir.path(), &err));
  EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
}

TEST(AssetPack, ALinkLeadingOutOfThePackIsRefused) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    // Lays out the links and files of a case; it runs after both folders exist and before the
    // manifest is written.
    std::function<void(const fs::path& pack, const fs::path& outside)> arrange;
    bool opens;
  };
  // A relative link is resolved from the folder that holds it, so ../outside leads from the pack
  // to its sibling. The last case shows that links as such are allowed.
  const Case cases[] = {
      {"file linked outside", [](const fs::path& p, const fs::path& o) { fs::create_symlink(o / "secret", p / "a.png"); },
       false},
      {"folder linked outside",
       [](const fs::path& p, const fs::path& o) {
         fs::create_directory_symlink(o, p / "sub");
         plat::WriteFileAtomic(o / "a.png", std::string("x"));
       },
       false},
      {"link climbing out by a relative path",
       [](const fs::path& p, const fs::path&) { fs::create_symlink("../outside/secret", p / "a.png"); }, false},
      {"link within the pack",
       [](const fs::path& p, const fs::path&) {
         plat::WriteFileAtomic(p / "real.png", std::string("x"));
         fs::create_symlink("real.png", p / "a.png");
       },
       true},
  };
  for (const Case& c : cases) {
    kxtest::TempDir dir;
    const fs::path pack = dir / "pack", outside = dir / "outside";
    plat::CreateDirectories(pack);
    plat::CreateDirectories(outside);
    // The target exists, so a refusal comes from where the link leads and not from a dangling
    // link.
    plat::WriteFileAtomic(outside / "secret", std::string("secret"));
    c.arrange(pack, outside);
    // Only the folder case creates sub, and its manifest must name the file through that link. For
    // a path that does not exist is_symlink answers false, which selects the plain name.
    const bool viaFolder = fs::is_symlink(pack / "sub");
    plat::WriteFileAtomic(pack / "manifest.json",
                          std::string(R"({"entries":[{"path":"a","kind":"texture","file":")") +
                              (viaFolder ? "sub/a.png" : "a.png") + R"("}]})");
    std::string err;
    auto opened = plat::AssetPack::Open(pack, &err);
    EXPECT_EQ(opened.has_value(), c.opens) << c.name << ": " << err;
    // The text is checked too, because a pack refused for another reason would otherwise pass.
    if (!c.opens) {
      EXPECT_NE(err.find("leaves the pack"), std::string::npos) << c.name << ": " << err;
    }
  }
}

TEST(AssetPack, ALinkTurnedOutwardAfterOpeningIsNotRead) {
  namespace fs = std::filesystem;
  kxtest::TempDir dir;
  plat::CreateDirectories(dir / "pack");
  plat::WriteFileAtomic(dir / "pack/real.png", std::string("inside"));
  plat::WriteFileAtomic(dir / "secret", std::string("secret"));
  fs::create_symlink("real.png", dir / "pack/a.png");
  plat::WriteFileAtomic(dir / "pack/manifest.json",
                        std::string(R"({"entries":[{"path":"a","kind":"texture","file":"a.png"}]})"));
  std::string err;
  auto pack = plat::AssetPack::Open(dir / "pack", &err);
  ASSERT_TRUE(pack) << err;
  // This read works through the inner link, so the later refusal can only stem from the changed
  // link.
  ASSERT_TRUE(pack->Read("a", plat::AssetKind::Texture));
  // The old link has to go first, as create_symlink fails when the name is taken.
  fs::remove(dir / "pack/a.png");
  fs::create_symlink(dir / "secret", dir / "pack/a.png");
  // The opened pack still lists the entry; the link's destination must be checked anew at the time
  // of reading.
  EXPECT_FALSE(pack->Read("a", plat::AssetKind::Texture));
}

TEST(AssetPack, AnEmptyPackAnswersNone) {
  plat::AssetPack pack;
  EXPECT_EQ(pack.Find("anything"), nullptr);
  EXPECT_FALSE(pack.Read("anything", plat::AssetKind::Binary));
}

}  // namespace
