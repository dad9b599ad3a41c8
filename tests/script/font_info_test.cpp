// The message font's metrics as the pack stores them, and the glyph quads cut from its atlas.
#include <gtest/gtest.h>

#include <string>

#include "script/font_info.h"
#include "script/message_manager.h"
#include "tests/script/glyph_fixture.h"

namespace kxtest {
namespace {

// A round trip through JSON has to keep the order of the entries, since a lookup returns the first
// entry with the code.
TEST(FontInfo, SurvivesItsJsonAndFindsTheFirstEntryOfACode) {
  auto font = TestFont();
  auto dup = font.CharacterDataList[3];
  dup.YOffset = 9;
  font.CharacterDataList.push_back(dup);
  // The count is raised with the list, because FromJson refuses a font whose CharacterNum
  // disagrees with its entries.
  font.CharacterNum += 1;
  std::string error;
  const auto back = kx::script::FontInfo::FromJson(font.ToJson(), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->CharacterDataList.size(), font.CharacterDataList.size());
  EXPECT_EQ(back->GetCharacterData(kLowGlyph)->YOffset, 3);
  EXPECT_EQ(back->GetCharacterData(3)->YOffset, 0);  // the first of the two
  EXPECT_TRUE(back->GetCharacterData(kSpace)->IsSpace);
  EXPECT_EQ(back->GetCharacterData(kAbsent), nullptr);
  EXPECT_EQ(back->ToString(), "TextureSize=(256, 128), CharacterNum=24, CharacterSize=32");
}

// The sizes, the count and the entries are reset together, so the count still agrees with the
// list.
TEST(FontInfo, ClearEmptiesIt) {
  auto font = TestFont();
  font.Clear();
  EXPECT_EQ(font.ToString(), "TextureSize=(0, 0), CharacterNum=0, CharacterSize=0");
  EXPECT_TRUE(font.CharacterDataList.empty());
}

// One text that the parser must refuse. The name becomes part of the test's name, so GoogleTest
// needs it unique and made of letters, digits and underscores.
struct BadFontCase {
  const char* name;
  std::string text;
};

class BadFont : public ::testing::TestWithParam<BadFontCase> {};

// The reason has to mention the message font, so a failed load can be told apart from other JSON
// errors.
TEST_P(BadFont, IsRefusedWithAReason) {
  std::string error;
  EXPECT_FALSE(kx::script::FontInfo::FromJson(GetParam().text, &error));
  EXPECT_NE(error.find("message font"), std::string::npos) << error;
}

// A complete, valid entry. The cases that embed it differ from a good font in one value of the
// header only, so the refusal can't come from the entry.
const std::string kEntry =
    R"({"Code":1,"CharacterRect":[0,0,8,8],"RightMargin":0,"LeftMargin":0,"XOffset":0,"YOffset":0,"IsSpace":false})";

INSTANTIATE_TEST_SUITE_P(
    Texts, BadFont,
    ::testing::Values(BadFontCase{"NotJson", "{"}, BadFontCase{"NotAnObject", "[1,2]"},
                      BadFontCase{"CountDisagreesWithTheList",
                                  R"({"TextureSize":[8,8],"CharacterNum":2,"CharacterSize":8,"CharacterDataList":[)" + kEntry + "]}"},
                      BadFontCase{"NoCellSize",
                                  R"({"TextureSize":[8,8],"CharacterNum":1,"CharacterSize":0,"CharacterDataList":[)" + kEntry + "]}"},
                      BadFontCase{"EntryMissingAField",
                                  R"({"TextureSize":[8,8],"CharacterNum":1,"CharacterSize":8,"CharacterDataList":[{"Code":1}]})"},
                      BadFontCase{"RectOfThreeNumbers",
                                  R"({"TextureSize":[8,8],"CharacterNum":1,"CharacterSize":8,"CharacterDataList":[{"Code":1,"CharacterRect":[0,0,8],"RightMargin":0,"LeftMargin":0,"XOffset":0,"YOffset":0,"IsSpace":false}]})"}),
    [](const auto& info) { return std::string(info.param.name); });

// The vertices run bottom left, top left, bottom right, top right, and the two triangles share the
// edge between vertices 1 and 2. The quad hangs below its origin, from y 0 down to -32.
TEST(CharacterDrawer, TheQuadSpansTheRectangleDownFromItsCornerWithTheAtlasCutOut) {
  const auto font = TestFont();
  kx::script::FontInfo::CharacterData d;
  // The fraction shows the truncation: x 24.9 counts as 24, so with a width of 20 the cut ends at
  // 44.
  d.CharacterRect = {24.9f, 40, 20, 32};
  kx::script::CharacterDrawer q;
  q.Init(font, d, nullptr);
  const auto& m = *q.mesh();
  EXPECT_EQ(m.positions, (std::vector<plat::Vec3>{{0, -32, 0}, {0, 0, 0}, {20, -32, 0}, {20, 0, 0}}));
  EXPECT_EQ(m.indices, (std::vector<std::uint32_t>{0, 1, 2, 1, 3, 2}));
  // The rectangle truncated: x 24 of 256, y 40 to 72 of 128.
  EXPECT_EQ(m.uvs, (std::vector<plat::Vec2>{{24 / 256.f, 40 / 128.f},
                                            {24 / 256.f, 72 / 128.f},
                                            {44 / 256.f, 40 / 128.f},
                                            {44 / 256.f, 72 / 128.f}}));
  EXPECT_FALSE(q.GetColor());
  EXPECT_FALSE(q.assigned());
  q.SetColor({1, 0, 0, 1});
  EXPECT_EQ(q.GetColor(), (plat::Color{1, 0, 0, 1}));
  q.SetPos(2, 3, 1, true);
  // Position 2, 3 becomes 8, -12: both are scaled by 4 and y is turned round, as the quad's y axis
  // points up. The third value passes unchanged.
  EXPECT_EQ(q.localPosition(), (plat::Vec3{8, -12, 1}));
  q.Clear();
  EXPECT_FALSE(q.mesh());
}

// Code 1 is set twice, at x 0 and x 48, so the lookup can show that it returns the first of them.
TEST_F(TextTest, GlyphObjectsAreFoundRecolouredAndClearedByCode) {
  M().InitCharacter(1, 0, 0, {1, 1, 1, 1}, false);
  M().InitCharacter(2, 24, 0, {1, 1, 1, 1}, false);
  M().InitCharacter(1, 48, 0, {1, 1, 1, 1}, false);
  EXPECT_TRUE(M().IsExistCode(1));
  EXPECT_FALSE(M().IsExistCode(kAbsent));
  EXPECT_EQ(M().FindCharacter(1), Glyphs()[0].get());
  EXPECT_EQ(M().FindCharacter(5), nullptr);
  M().SetCharacterColor(2, {0, 1, 0, 1});
  EXPECT_EQ(Glyphs()[1]->Character.GetColor(), (plat::Color{0, 1, 0, 1}));
  // Recolours the glyphs that have the first colour, here the two white ones; glyph 2 is already
  // green.
  M().ChangeCharacterColorAll({1, 1, 1, 1}, {0, 0, 1, 1});
  EXPECT_EQ(Glyphs()[0]->Character.GetColor(), (plat::Color{0, 0, 1, 1}));
  EXPECT_EQ(Glyphs()[2]->Character.GetColor(), (plat::Color{0, 0, 1, 1}));
  // No white glyph is left after the change above, so there is nothing to recolour and the answer
  // is false.
  EXPECT_FALSE(M().ChangeCharactorColor({1, 1, 1, 1}, {0, 0, 0, 1}));
  EXPECT_EQ(M().GetCharacterMaterial(), M().GetMaterial());
  k->bg0mes_plate_clear();
  EXPECT_TRUE(Glyphs().empty());
  // Clearing the plate drops the glyphs, and with none left the character material is null.
  EXPECT_EQ(M().GetCharacterMaterial(), nullptr);
}

// The brightness reaches the material as two values. The absolute value is its size without the
// sign, and the offset follows only a positive brightness: -0.25 gives 0.25 and 0, while 0.5 gives
// an offset of 0.5.
TEST_F(TextTest, BrightnessAndAlphaReachTheMaterial) {
  M().SetBrightnessVal(-0.25f);
  EXPECT_FLOAT_EQ(M().GetMaterial()->GetFloat("_BrightnessABS"), 0.25f);
  EXPECT_FLOAT_EQ(M().GetMaterial()->GetFloat("_BrightnessOffset"), 0);
  M().SetBrightnessVal(0.5f, 1);  // not the current engine's type: unchanged
  EXPECT_FLOAT_EQ(M().GetMaterial()->GetFloat("_BrightnessABS"), 0.25f);
  M().SetBrightnessVal(0.5f, 0);
  EXPECT_FLOAT_EQ(M().GetMaterial()->GetFloat("_BrightnessOffset"), 0.5f);
  M().SetAlphaVal(0.5f);
  EXPECT_FLOAT_EQ(M().GetMaterial()->GetFloat("_AlphaVal"), 0.5f);
}

// The offset is kept apart from the position: GetOffset returns 12, -4 alone, while the local
// position is the base with that added and z unchanged.
TEST_F(TextTest, OffsetsAreFromTheBasePosition) {
  M().SetOffset(12, -4);
  EXPECT_EQ(M().GetOffset(), (plat::Vec2{12, -4}));
  EXPECT_EQ(M().localPosition(), (M().basePos() + plat::Vec3{12, -4, 0}));
}

}  // namespace
}  // namespace kxtest
