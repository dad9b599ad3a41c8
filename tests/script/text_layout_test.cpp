// Text layout: glyph widths, the width scan, centring and right alignment, lines and the
// 32-glyph limit, the page record and its redraw, colours, shadows and the brightness.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/nitro/nitro_graphic_2d.h"
#include "tests/script/glyph_fixture.h"

namespace kxtest {
namespace {

// Checks how the text engine turns codes into placed, coloured glyphs, from the width of one code
// up to the draws handed to the renderer. Tests either set fields of the window W() and call one
// engine step directly, or load a script, start it with Message_set(128) and let Frame() type it.
// Results are read in two places: the page record smoji, 32 slots a line with 0x8000 marking a
// slot in use, and the list Glyphs(), which holds no spaces. The expected numbers rest on the test
// font, whose ordinary glyph is 24 units wide in a 32-unit cell.
constexpr std::uint16_t NEWLINE = 0x01, COLOR = 0x03, CHOICE2 = 0x08, SE = 0x06, END_TEXT = 0x15, NEW_PAGE = 0x2e,
                        FLAG_BRANCH = 0x2a;

// ---- glyph widths ----

struct WidthCase {
  const char* name;
  std::uint16_t code;
  std::int16_t width;
};

class GlyphWidth : public TextTest, public ::testing::WithParamInterface<WidthCase> {};

// The gap of 4 is part of the width: a full cell gives 32 + 4 = 36, an ordinary glyph 20 + 4 = 24.
// Margins that leave no ink stop at the gap instead of going negative, and a code the font lacks
// gives 0, without even the gap.
TEST_P(GlyphWidth, IsTheInkBetweenTheMarginsPlusTheGap) {
  EXPECT_EQ(k->GetCharacterWidth(GetParam().code), GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(Codes, GlyphWidth,
                         ::testing::Values(WidthCase{"Ordinary", 5, kGlyphW}, WidthCase{"SpaceTakesHalfACell", kSpace, 16},
                                           WidthCase{"FullCell", kLowGlyph, 36},
                                           WidthCase{"MarginsWiderThanTheCellLeaveTheGap", kWideMargins, 4},
                                           WidthCase{"CodeOutsideTheFontIsZero", kAbsent, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, WithoutARendererEveryWidthIsZero) {
  k->messageManager.reset();
  EXPECT_EQ(k->GetCharacterWidth(5), 0);
}

TEST_F(TextTest, ASpaceDrawsNothingAndStillTakesHalfACell) {
  W().write_x = 100;
  W().code = kSpace;
  k->character_set(W());
  // The page record takes the space although no glyph is made for it.
  EXPECT_TRUE(Glyphs().empty());
  EXPECT_EQ(W().write_x, 116);
  EXPECT_EQ(W().smoji[0].code, 0x8000 | kSpace);
}

// ---- width scan ----

struct ScanCase {
  const char* name;
  std::vector<std::uint16_t> words;
  std::int16_t width;
  // Index, from 0, of the word the scan stops on; arguments it stepped over are counted.
  int stopsAtWord;
};

class WidthScan : public TextTest, public ::testing::WithParamInterface<ScanCase> {};

// Calc_LineWidth moves the window's own cursor and leaves it on the word that ended the line, so a
// caller that wants to type the line has to put it back. index.num counts bytes, two to a word.
TEST_P(WidthScan, SumsTheGlyphsUpToTheLineEnd) {
  const auto& c = GetParam();
  LoadScenario({c.words});
  k->Message_set(128);
  const auto start = W().index;
  EXPECT_EQ(k->Calc_LineWidth(W()), c.width);
  EXPECT_EQ((W().index.num - start.num) / 2, c.stopsAtWord);
}

// Arguments must not be measured as glyphs: G(4) and G(5) after SE are its data, so only G(1)
// counts and the scan ends at word 4. A flag branch in first place gives width 0 and no step.
INSTANTIATE_TEST_SUITE_P(
    Lines, WidthScan,
    ::testing::Values(ScanCase{"NewLineEndsIt", {G(1), G(2), NEWLINE, G(3)}, 2 * kGlyphW, 2},
                      ScanCase{"ColourChangeIsSteppedOverAsTwoWords", {G(1), COLOR, 2, G(2), END_TEXT}, 2 * kGlyphW, 4},
                      ScanCase{"ChoiceEndsIt", {G(1), CHOICE2, G(2), G(3), G(4)}, kGlyphW, 1},
                      ScanCase{"SoundStepsOverItsTwoArguments", {SE, G(4), G(5), G(1), END_TEXT}, kGlyphW, 4},
                      ScanCase{"NewPageEndsIt", {G(1), kSpace + 144, NEW_PAGE, G(1)}, kGlyphW + 16, 2},
                      ScanCase{"FlagBranchEndsIt", {FLAG_BRANCH, G(1)}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The buffer is six bytes: glyphs at 0 and 2, COLOR at 4, its argument would be at 6. The scan
// still takes the full two-word step to 8, finds itself past the end and returns 48.
TEST_F(TextTest, TheWidthScanStopsAtTheBufferEndOfALineWithoutAnEnding) {
  // Two glyphs and a colour change cut off before its argument, and nothing after them.
  const std::vector<std::uint8_t> bytes{G(1) & 0xff, G(1) >> 8, G(2) & 0xff, G(2) >> 8, COLOR, 0};
  W().mes_buf = bytes;
  W().index = 0;
  EXPECT_EQ(k->Calc_LineWidth(W()), 2 * kGlyphW);
  EXPECT_EQ(W().index.num, 8);  // past the cut-off colour change
  W().index = 0;
  k->centering_adjust(W());
  EXPECT_EQ(W().index.num, 0);
}

// ---- alignment ----

struct AlignCase {
  const char* name;
  int glyphs;
  std::int16_t platePosX;
  std::int16_t writeXBefore;
  std::int16_t centred;
  std::int16_t right;
};

class Alignment : public TextTest, public ::testing::WithParamInterface<AlignCase> {
 protected:
  // The case's plate offset and start are written after Message_set, because starting a message
  // gives the window a plate offset of its own.
  void Load(int glyphs) {
    std::vector<std::uint16_t> words(static_cast<std::size_t>(glyphs), G(1));
    words.push_back(END_TEXT);
    LoadScenario({words});
    k->Message_set(128);
    W().plate_pos_x = GetParam().platePosX;
    W().write_x = GetParam().writeXBefore;
  }
};

// The start is (700 - width - 2 * plate) / 2, but not below 0: three glyphs on a plate at 9 give
// (700 - 72 - 18) / 2 = 305. The width scan runs the cursor to the line end, so it must come back
// or typing would begin behind the text.
TEST_P(Alignment, CentringHalvesWhatIsLeftAndPutsTheCursorBack) {
  Load(GetParam().glyphs);
  const auto at = W().index;
  k->centering_adjust(W());
  EXPECT_EQ(W().write_x, GetParam().centred);
  EXPECT_EQ(W().index, at);
}

// The start is 700 - width and ignores the plate offset, so both short lines give 628. With 30
// glyphs the line is 720 wide and write_x keeps its 40, where centring would set 0.
TEST_P(Alignment, RightAlignmentTakesWhatIsLeftOrKeepsTheStart) {
  Load(GetParam().glyphs);
  const auto at = W().index;
  k->right_adjust(W());
  EXPECT_EQ(W().write_x, GetParam().right);
  EXPECT_EQ(W().index, at);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Alignment,
    ::testing::Values(AlignCase{"ShortLine", 3, 0, 0, (700 - 72) / 2, 700 - 72},
                      AlignCase{"ShortLineOnAPlateOffset", 3, 9, 0, (700 - 72 - 18) / 2, 700 - 72},
                      // 29 glyphs: 696 units, past 700 - 18 but inside 700.
                      AlignCase{"WiderThanThePlateCentresAtZero", 29, 9, 40, 0, 4},
                      AlignCase{"WiderThanTheMessageKeepsTheStart", 30, 0, 40, 0, 40}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, ACentredLineIsTypedFromItsCentredStart) {
  LoadScenario({{G(1), G(2), G(3), END_TEXT}});
  k->Message_set(128);
  // Speed 0 types the whole line in one Frame(). The engine itself has to centre the line before
  // its first glyph, since the test only sets moji.
  W().time = 0;
  W().moji = Korvex::MOJI_POSITION_CENTER;
  Frame();
  ASSERT_EQ(Glyphs().size(), 3u);
  // The message start puts the plate 9 in from the side.
  ASSERT_EQ(W().plate_pos_x, 9);
  EXPECT_EQ(W().smoji[0].write_x, 305);
  EXPECT_EQ(W().smoji[2].write_x, 305 + 2 * kGlyphW);
  EXPECT_EQ(Glyphs()[2]->Character.localPosition().x, 305 + 2 * kGlyphW);
}

// ---- lines and the page record ----

struct LineCase {
  const char* name;
  std::uint16_t line;
  std::uint8_t moji;
  std::uint16_t code;
  float y;
};

class GlyphLine : public TextTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(GlyphLine, PlacesTheGlyphAtItsLineAndRecordsIt) {
  const auto& c = GetParam();
  W().line = c.line;
  W().moji = c.moji;
  W().chara = 4;
  W().write_x = 96;
  W().color = 2;
  W().code = c.code;
  k->character_set(W());
  ASSERT_EQ(Glyphs().size(), 1u);
  const auto& q = Glyphs()[0]->Character;
  EXPECT_EQ(q.localPosition().x, 96);
  EXPECT_EQ(q.localPosition().y, -c.y);
  EXPECT_EQ(q.localPosition().z, 0);
  const auto& rec = W().smoji[c.line * 32u + 4u];
  EXPECT_EQ(rec.code, 0x8000 | c.code);
  EXPECT_EQ(rec.color, 2);
  EXPECT_EQ(rec.write_x, 96);
}

INSTANTIATE_TEST_SUITE_P(Lines, GlyphLine,
                         ::testing::Values(LineCase{"FirstLine", 0, 0, 5, 0}, LineCase{"ThirdLine", 2, 0, 5, 76},
                                           LineCase{"FontOffsetIsAdded", 1, 0, kLowGlyph, 41},
                                           LineCase{"CentredUpIsAlways32", 2, Korvex::MOJI_POSITION_CENTER_UP, 5, 32}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, TheThirtyThirdGlyphOfALineIsNeitherDrawnNorRecorded) {
  std::vector<std::uint16_t> words(34, G(1));
  words.push_back(END_TEXT);
  LoadScenario({words});
  k->Message_set(128);
  W().time = 0;
  Frame();
  EXPECT_EQ(Glyphs().size(), 32u);
  EXPECT_EQ(k->glyphs(), 32);
  EXPECT_EQ(W().write_x, 32 * kGlyphW);  // stays past the limit
  EXPECT_EQ(W().chara, 34);              // the cursor passes
  EXPECT_EQ(W().smoji[32].code & 0x8000, 0);  // the next line's first slot is untouched
}

// ---- glyph timing meets the layout ----

struct TimingCase {
  const char* name;
  std::uint8_t speed;
  int frames;
  int glyphs;
};

class TypedLayout : public TextTest, public ::testing::WithParamInterface<TimingCase> {};

// The third glyph is the space, 16 wide, so the starts are 0, 24, 48, 64 and 88 and the cursor
// ends at 112.
TEST_P(TypedLayout, EachTypedGlyphStartsWhereTheLastEnded) {
  LoadScenario({{G(1), G(2), kSpace + 144, G(3), G(4), END_TEXT}});
  k->Message_set(128);
  W().time = GetParam().speed;
  Frames(GetParam().frames);
  const int n = GetParam().glyphs;
  EXPECT_EQ(k->glyphs(), n);
  std::int16_t x = 0;
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(W().smoji[static_cast<std::size_t>(i)].write_x, x) << "glyph " << i;
    x = static_cast<std::int16_t>(x + (i == 2 ? 16 : kGlyphW));
  }
  EXPECT_EQ(W().write_x, x);
  EXPECT_EQ(Glyphs().size(), static_cast<std::size_t>(n > 2 ? n - 1 : n));  // the space draws nothing
}

// The speed is the number of frames per glyph, so the count is frames / speed rounded down: 9 / 3
// = 3 and 13 / 6 = 2.
INSTANTIATE_TEST_SUITE_P(Speeds, TypedLayout,
                         ::testing::Values(TimingCase{"Speed0AllInOneFrame", 0, 1, 5},
                                           TimingCase{"Speed1OneAFrame", 1, 3, 3},
                                           TimingCase{"Speed3OneEveryThirdFrame", 3, 9, 3},
                                           TimingCase{"Speed6", 6, 13, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- colours ----

struct ColourCase {
  const char* name;
  bool perceive;
  std::uint8_t color;
  plat::Color expected;
};

class GlyphColour : public TextTest, public ::testing::WithParamInterface<ColourCase> {};

// The same color number gives another colour once minuku_mode_on is set: entry 1 is red in one
// table and grey in the other.
TEST_P(GlyphColour, TakesItsEntryOfTheTableInUse) {
  k->Gwk.minuku_mode_on = GetParam().perceive ? 1 : 0;
  W().status |= Korvex::MES_ST_KARAOKE;  // typed glyphs are made even in the perceive mode
  W().color = GetParam().color;
  W().code = 3;
  k->character_set(W());
  ASSERT_EQ(Glyphs().size(), 1u);
  EXPECT_EQ(Glyphs()[0]->Character.GetColor(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, GlyphColour,
    ::testing::Values(ColourCase{"NormalWhite", false, 0, {0.941177f, 0.941177f, 0.941177f, 1}},
                      ColourCase{"NormalRed", false, 1, {0.952941f, 0.356863f, 0.137255f, 1}},
                      ColourCase{"NormalBlue", false, 2, {0.356863f, 0.698039f, 0.937255f, 1}},
                      ColourCase{"NormalGreen", false, 3, {0.047059f, 0.92549f, 0, 1}},
                      ColourCase{"PerceiveRedIsGrey", true, 1, {0.5f, 0.5f, 0.5f, 1}},
                      ColourCase{"PerceiveBlueIsRed", true, 2, {0.952941f, 0.356863f, 0.137255f, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, AColourPastTheTableDrawsNothingAndLogs) {
  ErrorCount errors;
  W().color = Korvex::MOJI_COL_BLACK;
  W().code = 3;
  k->character_set(W());
  EXPECT_TRUE(Glyphs().empty());
  EXPECT_EQ(errors.count, 1);
  // The page and the cursor go on as for any glyph.
  EXPECT_EQ(W().smoji[0].code, 0x8000 | 3);
  EXPECT_EQ(W().write_x, kGlyphW);
}

// Without MES_ST_KARAOKE, typing in this mode makes no glyph but recolours one already there.
// Grey, entry 1, marks a glyph as still to be typed: the first call turns glyph 0, the second
// glyph 1, and the third finds none.
TEST_F(TextTest, InThePerceiveModeEachTypedGlyphTurnsTheFirstGreyOne) {
  const plat::Color grey = k->FontColorMinuku[1];
  M().InitCharacter(1, 0, 0, grey, false);
  M().InitCharacter(2, 24, 0, grey, false);
  k->Gwk.minuku_mode_on = 1;
  W().color = 3;
  W().code = 1;
  k->character_set(W());
  ASSERT_EQ(Glyphs().size(), 2u);  // no new glyph
  EXPECT_EQ(Glyphs()[0]->Character.GetColor(), k->FontColorMinuku[3]);
  EXPECT_EQ(Glyphs()[1]->Character.GetColor(), grey);
  k->character_set(W());
  k->character_set(W());  // nothing grey is left: nothing changes
  EXPECT_EQ(Glyphs()[1]->Character.GetColor(), k->FontColorMinuku[3]);
  EXPECT_EQ(Glyphs().size(), 2u);
}

// ---- shadows ----

struct ShadowCase {
  const char* name;
  bool secondWindow;
  bool bg0Text;
  bool bg1On;
  bool shadow;
};

class GlyphShadow : public TextTest, public ::testing::WithParamInterface<ShadowCase> {};

// A shadow needs MES_ST_BG0MESS on the window and bit 0x200 clear in the register of that window's
// screen, DISPCNT for Mess and DISPCNT2 for Mess2. Reading the wrong register would lose the
// shadow in both cases that expect one.
TEST_P(GlyphShadow, OnlyForTextOnBackground0WhileBackground1IsOff) {
  const auto& c = GetParam();
  auto& w = c.secondWindow ? k->Mess2 : k->Mess;
  if (c.bg0Text) w.status |= Korvex::MES_ST_BG0MESS;
  // Background 1 of the other screen is always on, so only the window's own screen counts.
  k->Reg.DISPCNT = c.secondWindow ? 0x200 : (c.bg1On ? 0x200 : 0);
  k->Reg.DISPCNT2 = c.secondWindow ? (c.bg1On ? 0x200 : 0) : 0x200;
  w.code = 4;
  w.write_x = 50;
  w.line = 1;
  k->character_set(w);
  ASSERT_EQ(Glyphs().size(), 1u);
  const auto& g = *Glyphs()[0];
  ASSERT_EQ(g.Shadow.has_value(), c.shadow);
  EXPECT_EQ(g.bWithShadow(), c.shadow);
  // Without a shadow the optional is empty and must not be read through below.
  if (!c.shadow) return;
  EXPECT_EQ(g.Shadow->GetColor(), (plat::Color{0, 0, 0, 1}));
  // One twentieth of the 20 x 32 rectangle, truncated, and behind the glyph.
  EXPECT_EQ(g.Shadow->localPosition().x, 51);
  EXPECT_EQ(g.Shadow->localPosition().y, -(38 + 1));
  EXPECT_EQ(g.Shadow->localPosition().z, 5);
}

INSTANTIATE_TEST_SUITE_P(Windows, GlyphShadow,
                         ::testing::Values(ShadowCase{"MainOnBg0Bg1Off", false, true, false, true},
                                           ShadowCase{"MainOnBg0Bg1On", false, true, true, false},
                                           ShadowCase{"MainAsObjectsBg1Off", false, false, false, false},
                                           ShadowCase{"SecondOnBg0Bg1Off", true, true, false, true},
                                           ShadowCase{"SecondOnBg0Bg1On", true, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- page redraw ----

TEST_F(TextTest, ARestoreRedrawsThePageFromItsRecord) {
  auto put = [&](int at, std::uint16_t code, std::uint8_t color, std::int16_t x) {
    auto& m = W().smoji[static_cast<std::size_t>(at)];
    m.code = static_cast<std::uint16_t>(code | 0x8000);
    m.color = color;
    m.write_x = x;
  };
  put(0, 1, 0, 0);
  put(1, 2, 1, 24);
  put(33, 3, 2, 24);
  put(64, kLowGlyph, 3, 0);
  W().smoji[70].code = 5;  // not on the page
  W().smoji[70].write_x = 99;
  M().InitCharacter(9, 0, 0, {1, 1, 1, 1}, false);  // last page's glyph
  // 0xfffe has to be read as signed, -2. One scroll step is four text units and the vertical sign
  // stays, so -2 and 3 become -8 and 12.
  k->Reg.BG1HOFS = 0xfffe;
  k->Reg.BG1VOFS = 3;
  k->Moji_restore_vram(W());
  // Only the four slots with 0x8000 come back; slot 70 is passed over and glyph 9 has to go first.
  ASSERT_EQ(Glyphs().size(), 4u);
  EXPECT_EQ(Glyphs()[1]->Character.GetColor(), k->FontColorNormal[1]);
  EXPECT_EQ(Glyphs()[2]->Character.localPosition().x, 24);
  EXPECT_EQ(Glyphs()[2]->Character.localPosition().y, -38);
  EXPECT_EQ(Glyphs()[3]->Character.localPosition().y, -(76 + 3));
  EXPECT_EQ(W().plate_set_flag & 7, 7);
  const auto offset = k->GetOffsetMessageManager();
  EXPECT_EQ(offset[0], -8);
  EXPECT_EQ(offset[1], 12);
  EXPECT_EQ(W().smoji[70].write_x, 99);
  k->Moji_restore_vram(W());  // again: the same page, not twice
  EXPECT_EQ(Glyphs().size(), 4u);
}

// The scroll is the plate position negated. Mess_active_win picks both the window and the
// registers written, and the second screen adds 16 vertically: 16 - 20 = -4.
TEST_F(TextTest, TheTextPlateScrollsBackground0OfTheActiveWindowsScreen) {
  k->Mess.plate_pos_x = 9;
  k->Mess.plate_pos_y = 148;
  k->Mess2.plate_pos_x = 4;
  k->Mess2.plate_pos_y = 20;
  const kx::engine::SUB_WINDOW_WK& sw = k->SwWk;
  k->MessageSetup_forBG0(sw);
  EXPECT_EQ(static_cast<std::int16_t>(k->Reg.BG0HOFS), -9);
  EXPECT_EQ(static_cast<std::int16_t>(k->Reg.BG0VOFS), -148);
  k->Gwk.Mess_active_win = 1;
  k->MessageSetup_forBG0(sw);
  EXPECT_EQ(static_cast<std::int16_t>(k->Reg.BG0HOFS2), -4);
  EXPECT_EQ(static_cast<std::int16_t>(k->Reg.BG0VOFS2), 16 - 20);
}

// ---- screens: placement, submission and brightness ----

class TextOnScreens : public TextTest {
 protected:
  // The base step creates k, so it has to run before the screens are handed over. The story screen
  // goes in first, the touch screen second, as engines 0 and 1.
  void SetUp() override {
    TextTest::SetUp();
    k->messageManager->Init(&upper, &lower, false);
    k->messageManager->InitPosition();
  }
  // Members are built in declaration order, so renderer must stay above the two screens that take
  // it.
  plat::render::Renderer renderer;
  kx::nitro::NitroGraphic2D lower{renderer, kx::nitro::NitroGraphic2D::EngineType::A};
  kx::nitro::NitroGraphic2D upper{renderer, kx::nitro::NitroGraphic2D::EngineType::B};
  float Abs() { return M().GetMaterial()->GetFloat("_BrightnessABS"); }
  float Offset() { return M().GetMaterial()->GetFloat("_BrightnessOffset"); }
};

// One glyph with a shadow gives two draws, the shadow first. The sort key adds the text's base
// depth of -5 to that of background 0, and a larger key lies further back.
TEST_F(TextOnScreens, TextSitsInTheLowerPartOfTheStoryScreenUnderBackground0) {
  EXPECT_EQ(M().basePos(), (plat::Vec3{162, -(768 - 176), -5}));
  EXPECT_EQ(M().currentEngine(), &upper);
  M().InitCharacter(1, 10, 38, {1, 1, 1, 1}, true);
  upper.BG[0]->SetActive(true);
  renderer.BeginFrame();
  k->SubmitMessage(renderer);
  ASSERT_EQ(renderer.submitted().size(), 2u);
  const auto& shadow = renderer.submitted()[0];
  const auto& glyph = renderer.submitted()[1];
  EXPECT_EQ(glyph.camera, upper.Camera);
  const plat::Vec3 bg = upper.BG[0]->localPosition();
  EXPECT_EQ(glyph.sortKey, bg.z - 5);
  EXPECT_GT(shadow.sortKey, glyph.sortKey);  // drawn behind
  // Hidden glyphs and a hidden background draw nothing.
  M().MessageDisp(false);
  renderer.BeginFrame();
  k->SubmitMessage(renderer);
  EXPECT_TRUE(renderer.submitted().empty());
  // The glyphs are shown again first, so the next empty list can only come from the hidden
  // background.
  M().MessageDisp(true);
  upper.BG[0]->SetActive(false);
  renderer.BeginFrame();
  k->SubmitMessage(renderer);
  EXPECT_TRUE(renderer.submitted().empty());
}

// _BrightnessABS is the size of the value and _BrightnessOffset its positive part, so -0.5 gives
// 0.5 and 0. Taking the object brightness by mistake would give 0.25 twice.
TEST_F(TextOnScreens, OnBackground0TheTextTakesTheBackgroundsBrightness) {
  upper.BG[0]->SetBrightnessVal(-0.5f);
  upper.ObjBrightnessValue = 0.25f;
  k->UpdateMessageBrightness();
  EXPECT_FLOAT_EQ(Abs(), 0.5f);
  EXPECT_FLOAT_EQ(Offset(), 0);
}

struct ObjBrightCase {
  const char* name;
  int engine;  // the window's text engine: 0 story screen, 1 touch screen
  float abs, offset;
};

class ObjectTextBrightness : public TextOnScreens, public ::testing::WithParamInterface<ObjBrightCase> {};

// SetObjRoot takes the text off background 0, after which the engine number picks the screen. The
// two values differ in size and sign, so a swap of the screens shows in both results.
TEST_P(ObjectTextBrightness, AsObjectsTheTextTakesItsOwnScreensObjectBrightness) {
  upper.ObjBrightnessValue = 0.25f;
  lower.ObjBrightnessValue = -0.75f;
  M().SetEngine(GetParam().engine);
  M().SetObjRoot();
  k->UpdateMessageBrightness();
  EXPECT_FLOAT_EQ(Abs(), GetParam().abs);
  EXPECT_FLOAT_EQ(Offset(), GetParam().offset);
}

INSTANTIATE_TEST_SUITE_P(Screens, ObjectTextBrightness,
                         ::testing::Values(ObjBrightCase{"StoryScreen", 0, 0.25f, 0.25f},
                                           ObjBrightCase{"TouchScreen", 1, 0.75f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextOnScreens, WithoutARendererTheBrightnessStepDoesNothing) {
  k->messageManager.reset();
  EXPECT_NO_THROW(k->UpdateMessageBrightness());
  EXPECT_EQ(k->GetOffsetMessageManager(), (std::array<float, 2>{0, 0}));
}

}  // namespace
}  // namespace kxtest
