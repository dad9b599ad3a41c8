/*
 * Exercises the cell animation asset format from text to loaded picture. A small well-formed asset
 * is written out and parsed back, then spoilt one field at a time or cut short to see the parser
 * refuse it with a telling message. The fixture goes one step further: it writes the cell text, an
 * atlas PNG and a manifest into a temporary folder, opens that as a pack and loads the asset
 * through it. The later tests all start from the same small asset, so its sizes and frame numbers
 * are what their limits are measured against.
 */
#include "display/cell/ipnce_format.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/fs.h"
#include "platform/image.h"
#include "tests/support/temp_dir.h"

namespace {

using TellunTln::Nitro::Ipnce;
using TellunTln::Nitro::LoadIpnce;
using TellunTln::Nitro::ParseIpnce;
using TellunTln::Nitro::WriteIpnce;

// Two sprites of one part each in a 32x16 atlas, one looping animation over both.
Ipnce SmallAsset() {
  Ipnce a;
  a.Name = "etc0000";
  a.IsUseColorPalette = false;
  a.SpriteAtlas = "ipnce/etc0000/atlas";
  a.ColorPaletteNum = 1;
  for (int i = 0; i < 2; ++i) {
    Ipnce::Sprite s;
    s.DestX = -8;
    s.DestY = -8;
    Ipnce::SpriteParts p;
    // The parts lie side by side: sprite 0 covers x 0 to 16 and sprite 1 covers x 16 to 32, so an
    // atlas narrower than 32 loses the second one.
    p.SrcX = float(16 * i);
    p.Width = 16;
    p.Height = 16;
    p.Flag = i ? Ipnce::SpriteParts::FLAG_FLIPH : 0;
    s.Parts.push_back(p);
    a.SpriteList.push_back(s);
  }
  Ipnce::Anim an;
  // The damage cases below count on these numbers. With 8 frames, frame 8 is the first one past
  // the end, for a keyframe and for RestartFrame alike. KeySize is not set here, yet the round
  // trip expects it to come back as 2, the number of keyframes.
  an.TotalFrameSize = 8;
  an.RestartFrame = 4;
  an.Flag = Ipnce::Anim::FLAG_LOOP;
  an.KeyFrames = {{.Frame = 0, .Index = 0}, {.Frame = 4, .Index = 1, .TranslateX = 2, .Attribute = 0x4000003}};
  a.AnimList.push_back(an);
  return a;
}

// Views the bytes of the text without copying them, so the text must live until the call returns.
// The length comes from size(), so zero bytes inside the text do not end it early.
std::optional<Ipnce> Parse(const std::string& text, std::string* err) {
  return ParseIpnce(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), err);
}

TEST(IpnceFormat, WrittenAssetReadsBackFieldForField) {
  std::string err;
  auto back = Parse(WriteIpnce(SmallAsset()), &err);
  // Stops the test here on failure, since the lines below dereference the result.
  ASSERT_TRUE(back) << err;
  EXPECT_EQ(back->Name, "etc0000");
  EXPECT_FALSE(back->IsHD);
  EXPECT_FALSE(back->IsUseColorPalette);
  EXPECT_EQ(back->ColorPaletteNum, 1);
  ASSERT_EQ(back->SpriteList.size(), 2u);
  EXPECT_FLOAT_EQ(back->SpriteList[1].Parts[0].SrcX, 16);
  EXPECT_EQ(back->SpriteList[1].Parts[0].Flag, Ipnce::SpriteParts::FLAG_FLIPH);
  ASSERT_EQ(back->AnimList.size(), 1u);
  const auto& an = back->AnimList[0];
  EXPECT_EQ(an.KeySize, 2);
  EXPECT_EQ(an.RestartFrame, 4);
  EXPECT_EQ(an.KeyFrames[1].Frame, 4);
  // 0x4000003 is 67108867, which a 32-bit float would round to 67108864, so this also shows that
  // the attribute keeps its low bits.
  EXPECT_EQ(an.KeyFrames[1].Attribute, 0x4000003u);
  EXPECT_FLOAT_EQ(an.KeyFrames[1].TranslateX, 2);
  EXPECT_FALSE(back->IsMultiColorPalette());
  EXPECT_FALSE(back->IsIndexColor256());
}

// Each case damages one field of a good asset; the parser must refuse it and say where.
TEST(IpnceFormat, RefusesDamagedFieldsNamingThem) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*damage)(nlohmann::json&);
    const char* mentions;
  };
  // Several cases use the first value out of range: sprite index 2 with two sprites, palette 1
  // with a count of 1, frame 8 of 8. A new case should damage one thing only, or the message may
  // name another field.
  const Case cases[] = {
      {"other format", [](nlohmann::json& j) { j["Format"] = "png"; }, "Format"},
      {"newer version", [](nlohmann::json& j) { j["Version"] = 2; }, "Version"},
      {"missing field", [](nlohmann::json& j) { j.erase("AnimList"); }, "AnimList is missing"},
      {"wrong type", [](nlohmann::json& j) { j["IsHD"] = 1; }, "IsHD"},
      {"empty name", [](nlohmann::json& j) { j["Name"] = ""; }, "Name"},
      {"keyframe names no sprite", [](nlohmann::json& j) { j["AnimList"][0]["KeyFrames"][1]["Index"] = 2; }, "Index"},
      {"negative sprite index", [](nlohmann::json& j) { j["AnimList"][0]["KeyFrames"][1]["Index"] = -1; }, "Index"},
      {"frames do not rise", [](nlohmann::json& j) { j["AnimList"][0]["KeyFrames"][1]["Frame"] = 0; }, "rise"},
      {"first keyframe late", [](nlohmann::json& j) { j["AnimList"][0]["KeyFrames"][0]["Frame"] = 1; }, "frame 0"},
      {"keyframe past the end", [](nlohmann::json& j) { j["AnimList"][0]["KeyFrames"][1]["Frame"] = 8; }, "Frame"},
      {"restart past the end", [](nlohmann::json& j) { j["AnimList"][0]["RestartFrame"] = 8; }, "RestartFrame"},
      {"no keyframes", [](nlohmann::json& j) { j["AnimList"][0]["KeyFrames"] = nlohmann::json::array(); }, "empty"},
      {"zero length", [](nlohmann::json& j) { j["AnimList"][0]["TotalFrameSize"] = 0; }, "TotalFrameSize"},
      {"palette beyond the count", [](nlohmann::json& j) { j["SpriteList"][0]["Parts"][0]["ColorPlteNum"] = 1; },
       "ColorPlteNum"},
      {"huge coordinate", [](nlohmann::json& j) { j["SpriteList"][0]["DestX"] = 1e30; }, "DestX"},
      {"negative width", [](nlohmann::json& j) { j["SpriteList"][0]["Parts"][0]["Width"] = -1; }, "Width"},
      {"attribute beyond 32 bits", [](nlohmann::json& j) { j["AnimList"][0]["KeyFrames"][0]["Attribute"] = 1ll << 33; },
       "Attribute"},
      {"unsigned beyond 64-bit signed", [](nlohmann::json& j) { j["ColorPaletteNum"] = 18446744073709551615ull; },
       "ColorPaletteNum"},
      {"too many parts",
       [](nlohmann::json& j) {
         // Copied by value, because push_back can move the array's elements and leave a reference
         // dangling. The 300 copies join the original, making 301 parts.
         auto part = j["SpriteList"][0]["Parts"][0];
         for (int i = 0; i < 300; ++i) j["SpriteList"][0]["Parts"].push_back(part);
       },
       "more than"},
      {"sprite not an object", [](nlohmann::json& j) { j["SpriteList"][0] = 3; }, "SpriteList[0]"},
  };
  const auto good = nlohmann::json::parse(WriteIpnce(SmallAsset()));
  for (const Case& c : cases) {
    // A fresh copy for each case keeps the damage from piling up.
    auto j = good;
    c.damage(j);
    std::string err;
    EXPECT_FALSE(Parse(j.dump(), &err)) << c.what;
    // Checking the message shows that the asset was refused for the intended field and not for
    // some side effect.
    EXPECT_NE(err.find(c.mentions), std::string::npos) << c.what << ": " << err;
  }
}

TEST(IpnceFormat, RefusesTruncatedJunkAndDeepInputWithoutCrashing) {
  const std::string good = WriteIpnce(SmallAsset());
  std::string err;
  for (size_t cut : {size_t(0), size_t(1), good.size() / 2, good.size() - 3}) {
    EXPECT_FALSE(Parse(good.substr(0, cut), &err)) << cut;
    EXPECT_FALSE(err.empty());
  }
  EXPECT_FALSE(Parse("[1, 2, 3]", &err));
  EXPECT_FALSE(Parse("\x89PNG\r\n\x1a\n", &err));
  // The brackets balance, so this is well-formed JSON and depth is its only fault as JSON; the
  // message must say so.
  EXPECT_FALSE(Parse(std::string(100000, '[') + std::string(100000, ']'), &err));
  EXPECT_NE(err.find("nested"), std::string::npos) << err;
  EXPECT_FALSE(Parse(std::string(TellunTln::Nitro::kIpnceMaxBytes + 1, ' '), &err));
}

class IpnceLoad : public ::testing::Test {
 protected:
  // Writes both files and a manifest that lists the atlas even when neither atlas argument is
  // given. Raw bytes go to the same path as the image and are written later, so they win if both
  // are passed.
  void WritePack(const std::string& cellText, const std::optional<plat::Image>& atlas,
                 const std::optional<std::string>& atlasBytes = std::nullopt) {
    plat::CreateDirectories(dir_ / "ipnce");
    plat::WriteFileAtomic(dir_ / "ipnce/etc0000.json", cellText);
    if (atlas) plat::WritePng(dir_ / "ipnce/etc0000.atlas.png", *atlas);
    if (atlasBytes) plat::WriteFileAtomic(dir_ / "ipnce/etc0000.atlas.png", *atlasBytes);
    plat::WriteFileAtomic(dir_ / "manifest.json", std::string(R"({"version":1,"entries":[
      {"path":"ipnce/etc0000","kind":"cell","file":"ipnce/etc0000.json"},
      {"path":"ipnce/etc0000/atlas","kind":"texture","file":"ipnce/etc0000.atlas.png"}]})"));
  }
  // Opens the pack anew on each call, so a test can rewrite the files and load again.
  std::optional<TellunTln::Nitro::LoadedIpnce> Load(std::string* err) {
    auto pack = plat::AssetPack::Open(dir_.path(), err);
    if (!pack) return std::nullopt;
    return LoadIpnce(*pack, "etc0000", err);
  }
  kxtest::TempDir dir_;
};

TEST_F(IpnceLoad, LoadsTheAssetWithItsAtlas) {
  WritePack(WriteIpnce(SmallAsset()), plat::Image(32, 16, 0xFF0000FF));
  std::string err;
  auto a = Load(&err);
  ASSERT_TRUE(a) << err;
  EXPECT_EQ(a->atlas.width, 32);
  EXPECT_EQ(a->data.SpriteList.size(), 2u);
}

// A 1x1 picture whose header states another size; its pixel data ends after one pixel.
std::string PngClaiming(uint32_t width, uint32_t height) {
  // Starts from a real encoded picture so that everything but the stated size stays valid.
  std::vector<uint8_t> png = plat::EncodePng(plat::Image(1, 1));
  // The IHDR chunk follows the 8-byte signature: length, type, width, height, ..., CRC.
  for (int i = 0; i < 4; ++i) {
    // PNG stores numbers high byte first: 4097 is 0x1001 and becomes 00 00 10 01. Width starts at
    // 16, after the 8-byte signature, 4 bytes of length and 4 of type.
    png[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
  }
  // The CRC covers the 4 type bytes and 13 data bytes from offset 12, but not the length, and is
  // stored right after them at 29. Without the new value, a decoder that checks it would refuse
  // the file as damaged before its size mattered.
  uint32_t crc = static_cast<uint32_t>(::crc32(0, png.data() + 12, 17));
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  return std::string(png.begin(), png.end());
}

TEST_F(IpnceLoad, NamesAMissingDamagedTooSmallOrTooLargeAtlas) {
  struct Case {
    const char* what;
    std::optional<plat::Image> atlas;
    std::optional<std::string> bytes;
    const char* mentions;
  };
  const Case cases[] = {
      {"missing atlas", std::nullopt, std::nullopt, "not in the pack"},
      {"damaged atlas", std::nullopt, "not a png", "damaged"},
      {"atlas smaller than its parts", plat::Image(16, 16), std::nullopt, "outside its atlas"},
      // Refused from the header, before 1 GiB of pixels is allocated.
      {"atlas header claiming 16384x16384", std::nullopt, PngClaiming(16384, 16384), "larger than 4096"},
      {"atlas header claiming 4097x1", std::nullopt, PngClaiming(4097, 1), "larger than 4096"},
  };
  for (const Case& c : cases) {
    WritePack(WriteIpnce(SmallAsset()), c.atlas, c.bytes);
    // The cases share one folder, so an atlas left by an earlier case would otherwise still be
    // found if the table were reordered.
    if (!c.atlas && !c.bytes) std::filesystem::remove(dir_ / "ipnce/etc0000.atlas.png");
    std::string err;
    EXPECT_FALSE(Load(&err)) << c.what;
    EXPECT_NE(err.find(c.mentions), std::string::npos) << c.what << ": " << err;
    EXPECT_NE(err.find("ipnce/etc0000"), std::string::npos) << err;
  }
}

TEST_F(IpnceLoad, AHighDefinitionAtlasHoldsFourTexelsPerPixel) {
  // The factor of four applies to each side: the second part's right edge at pixel 32 falls at
  // texel 128, and the height of 16 becomes 64.
  Ipnce hd = SmallAsset();
  hd.IsHD = true;
  WritePack(WriteIpnce(hd), plat::Image(32, 16));
  std::string err;
  EXPECT_FALSE(Load(&err));  // 32x16 handheld pixels need 128x64 texels
  WritePack(WriteIpnce(hd), plat::Image(128, 64));
  EXPECT_TRUE(Load(&err)) << err;
}

}  // namespace
