// A picture the pack cannot give is looked up and logged once, however often it is asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "display/nitro/packaged_texture.h"
#include "tests/display/fixture_pack.h"
#include "tests/support/log_capture.h"

namespace {

TEST(PackagedTextureMiss, EachMissingPictureIsLoggedOnceOverManyFrames) {
  kxtest::FixturePack pack;
  pack.Picture("btn/gone", 4, 4, 0xFF0000FFu).Bytes("btn/broken", "texture", {1, 2, 3, 4});
  const std::filesystem::path dir = pack.Finish();
  auto host = pack.Start();
  // Listed in the manifest, its file lost.
  std::filesystem::remove(dir / "btn/gone.png");

  struct Case {
    const char* path;
    const char* logged;
  };
  for (const Case& c : {Case{"btn/gone", "btn/gone"}, Case{"btn/unlisted", "no packaged picture \"btn/unlisted\""},
                        Case{"btn/broken", "does not decode"}}) {
    SCOPED_TRACE(c.path);
    kxtest::ErrorLogCapture log;
    for (int frame = 0; frame < 1600; ++frame) EXPECT_EQ(kx::nitro::LoadPackagedTexture(c.path), nullptr);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find(c.logged), std::string::npos) << log.errors[0];
  }
}

}  // namespace
