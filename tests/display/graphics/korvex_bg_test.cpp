// The engine backgrounds: the control presets, attribute words, the set-background sequence
// and the deferred set with its busy state.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/render/shader.h"
#include "tests/display/graphics/bg_fixture.h"

namespace {

using kx::nitro::BG_WK;
using kx::nitro::KorvexBg;
using kx::nitro::REG_WK;

// --- presets --------------------------------------------------------------------------------

std::string ControlWrites(const REG_WK& r) {
  // The order of this list is the order of the names in the result, so expected strings must
  // follow it: BG0CNT to BG3CNT, then the same four ending in 2.
  const std::pair<const char*, std::uint16_t> regs[] = {
      {"BG0CNT", r.BG0CNT},   {"BG1CNT", r.BG1CNT},   {"BG2CNT", r.BG2CNT},   {"BG3CNT", r.BG3CNT},
      {"BG0CNT2", r.BG0CNT2}, {"BG1CNT2", r.BG1CNT2}, {"BG2CNT2", r.BG2CNT2}, {"BG3CNT2", r.BG3CNT2}};
  std::string s;
  char buf[32];
  for (auto [name, v] : regs)
    if (v != 0xBEEF) {
      // The space is put in front of every entry but the first. The longest piece, such as "
      // BG0CNT2=1A0E", is 13 characters, well within the buffer.
      std::snprintf(buf, sizeof buf, "%s%s=%04X", s.empty() ? "" : " ", name, v);
      s += buf;
    }
  return s;
}

struct PresetCase {
  int preset;
  // Register names with four hex digits, as ControlWrites prints them. Empty means that the preset
  // touches none of the eight registers.
  std::string writes;
};
// GoogleTest finds this by argument lookup and prints it on a failure instead of the raw bytes.
void PrintTo(const PresetCase& c, std::ostream* os) { *os << "preset " << c.preset; }

class BgcntPreset : public testing::TestWithParam<PresetCase> {};

TEST_P(BgcntPreset, WritesExactlyItsControlRegisters) {
  kxtest::BgWorld w;
  REG_WK& r = w.layer.Reg;
  // Marks every register first. One that the preset leaves alone keeps 0xBEEF and is left out of
  // the text, so an unexpected write fails the test just as a missing one does.
  r.BG0CNT = r.BG1CNT = r.BG2CNT = r.BG3CNT = r.BG0CNT2 = r.BG1CNT2 = r.BG2CNT2 = r.BG3CNT2 = 0xBEEF;
  w.bg->Bgcnt_set(GetParam().preset);
  EXPECT_EQ(ControlWrites(r), GetParam().writes);
}

// Numbers with no writes are listed too, among them 0, 54 and -1, so a preset number without an
// entry must leave the registers as they were.
INSTANTIATE_TEST_SUITE_P(
    Presets, BgcntPreset,
    testing::Values(
        PresetCase{0, ""}, PresetCase{1, "BG0CNT=0004"}, PresetCase{2, "BG1CNT=4205"}, PresetCase{3, "BG2CNT=4404"},
        PresetCase{4, "BG3CNT=46CB"}, PresetCase{5, "BG0CNT=408A"}, PresetCase{6, "BG0CNT=0007"},
        PresetCase{7, "BG2CNT=4417"}, PresetCase{8, "BG2CNT=4414"}, PresetCase{9, "BG2CNT=468B BG3CNT=4497"},
        PresetCase{10, "BG2CNT=840A BG1CNT2=9B02"}, PresetCase{11, "BG1CNT=8205"},
        PresetCase{12, "BG2CNT=840A BG3CNT=4697 BG1CNT2=9B02"}, PresetCase{13, "BG2CNT=4405"},
        PresetCase{14, "BG2CNT=441B"}, PresetCase{15, "BG2CNT=4417"}, PresetCase{16, "BG3CNT=46CB"},
        PresetCase{17, "BG3CNT=66CB"}, PresetCase{18, "BG2CNT=641B BG3CNT=660B"}, PresetCase{19, "BG2CNT=8488"},
        PresetCase{20, "BG2CNT=4415 BG3CNT=460B"}, PresetCase{21, "BG2CNT=4497"},
        PresetCase{22, "BG2CNT=4409 BG3CNT=4615"}, PresetCase{23, "BG0CNT=004A BG3CNT=064B"},
        PresetCase{24, "BG0CNT2=1A0E"}, PresetCase{25, "BG1CNT2=1B0C"}, PresetCase{26, "BG2CNT2=3D0D"},
        PresetCase{27, "BG3CNT2=5E03"}, PresetCase{28, "BG3CNT2=5E83"}, PresetCase{29, "BG0CNT2=1A0E BG2CNT2=3D0E"},
        PresetCase{30, "BG1CNT2=421D"}, PresetCase{31, "BG1CNT2=5B0D"}, PresetCase{32, "BG2CNT2=1D0A"},
        PresetCase{33, "BG0CNT2=0006 BG1CNT2=4216 BG2CNT2=440E BG3CNT2=4607"}, PresetCase{34, "BG3CNT2=1E01"},
        PresetCase{35, "BG3CNT2=1E03"}, PresetCase{36, "BG3CNT2=4687"}, PresetCase{37, "BG3CNT2=9E03"},
        PresetCase{38, "BG0CNT2=1A0C BG2CNT2=3D09"}, PresetCase{39, "BG2CNT2=3D09 BG3CNT2=5E03"},
        PresetCase{40, ""}, PresetCase{41, "BG3CNT=46C4"}, PresetCase{42, "BG2CNT=4485 BG3CNT=46D3"},
        PresetCase{43, "BG3CNT=44D3"}, PresetCase{44, ""}, PresetCase{45, ""}, PresetCase{46, ""},
        PresetCase{47, "BG3CNT=464B"}, PresetCase{48, "BG0CNT2=1A0D BG1CNT2=3B18 BG2CNT2=7D11 BG3CNT2=9E03"},
        PresetCase{49, "BG2CNT2=3D11 BG3CNT2=5E03"}, PresetCase{50, ""}, PresetCase{51, "BG2CNT=241A BG3CNT=A60B"},
        PresetCase{52, "BG1CNT2=02B0"}, PresetCase{53, "BG3CNT=0648 BG3CNT2=1E00"}, PresetCase{54, ""},
        PresetCase{-1, ""}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so the minus sign of -1 has to
      // be spelled out.
      return info.param.preset < 0 ? std::string("Minus1") : "Preset" + std::to_string(info.param.preset);
    });

// The result equals presets 1 to 4 and 24 to 27 taken together. The registers are not marked
// beforehand, so all eight are printed whether they were written or not.
TEST(BgcntDefaults, LaysOutAllEightLayers) {
  kxtest::BgWorld w;
  w.bg->Bgcnt_set_cnt_bg_def_all();
  EXPECT_EQ(ControlWrites(w.layer.Reg),
            "BG0CNT=0004 BG1CNT=4205 BG2CNT=4404 BG3CNT=46CB BG0CNT2=1A0E BG1CNT2=1B0C BG2CNT2=3D0D BG3CNT2=5E03");
}

// --- attributes -----------------------------------------------------------------------------

struct AttrCase {
  std::string name;
  std::uint32_t no;
  std::uint16_t width, height;
  // Expected both in the work and in the cached row for the number.
  std::uint32_t attr;
};
void PrintTo(const AttrCase& c, std::ostream* os) { *os << c.name; }

class AttributeDerivation : public testing::TestWithParam<AttrCase> {};

TEST_P(AttributeDerivation, AddsSizeAndDefaultDirection) {
  const AttrCase& c = GetParam();
  kxtest::BgWorld w;
  BG_WK& p = w.story();
  // The size has to be in place before the load, because the attribute is derived from it.
  p.width = c.width;
  p.height = c.height;
  w.bg->LoadBGDataFromPackage(p, c.no);
  EXPECT_EQ(p.attr, c.attr);
  // The table has rows 0 to 294. A number past it is treated as row 0, so 300 changes and reports
  // row 0.
  const std::uint32_t row = c.no < 295 ? c.no : 0;
  EXPECT_EQ(KorvexBg::BG256_info(row), c.attr);
  EXPECT_EQ(KorvexBg::bgLoadedNo(), row);
}

// Size bits are added to what the row holds. Row 40 gives 0 at 256 wide; at 512 it gets 1 for the
// size and 0x20 for the default direction, so 0x21. Row 93 already has 0x10 as its direction and
// ends as 0x11. A width of 320 scrolls but has no size bit, which leaves 0x20 alone.
INSTANTIATE_TEST_SUITE_P(
    Attributes, AttributeDerivation,
    testing::Values(AttrCase{"ScreenSizeHasNoBits", 4, 256, 192, 0},
                    AttrCase{"WideStartsLeftByDefault", 40, 512, 192, 0x21},
                    AttrCase{"WideKeepsItsRightStart", 93, 512, 192, 0x11},
                    AttrCase{"Wide384", 41, 384, 192, 0x22},
                    AttrCase{"OtherWidthAbove256ScrollsWithoutSize", 4, 320, 192, 0x20},
                    AttrCase{"TallScrollsDownByDefault", 240, 256, 384, 0x85},
                    AttrCase{"TallKeepsItsBottomStart", 199, 256, 384, 0x44},
                    AttrCase{"TallerThan256ButNot384", 4, 256, 288, 0x80},
                    AttrCase{"EpisodeRowKeepsItsBits", 15, 0, 0, 0x4000044},
                    AttrCase{"NumberPastTheTableIsRowZero", 300, 512, 192, 0x21}),
    [](const auto& info) { return info.param.name; });

TEST(Attributes, InitRebuildsTheCacheFromTheTable) {
  kxtest::BgWorld w;
  EXPECT_EQ(KorvexBg::BG256_info(15), 0x4000044u);
  EXPECT_EQ(KorvexBg::BG256_info(22), 0x1000000u);
  EXPECT_EQ(KorvexBg::BG256_info(233), 0x11u);
  // One past the last row reads as 0 rather than reaching outside the table.
  EXPECT_EQ(KorvexBg::BG256_info(295), 0u);
  // No picture has this number, so the first expansion is not mistaken for a repeat.
  EXPECT_EQ(KorvexBg::bgLoadedNo(), 0xFFFFFFFFu);
  // 8 is the resting offset. The scroll cases further down add the picture position to it, as in
  // 256 + 8 = 264.
  EXPECT_EQ(w.layer.Reg.BG3HOFS, 8);
  EXPECT_EQ(w.layer.Reg.BG2HOFS, 8);
  EXPECT_EQ(w.bg->Bg3_buff2[5], 0x2005);
}

// The skip compares numbers without the 0x8000 bit, so 0x8000 | 40 counts as 40 again and the new
// width goes unseen: the row stays 0x21. The forced call derives it anew, and 256 wide gives 0.
TEST(Attributes, ExpansionSkipsTheNumberLastLoadedUnlessForced) {
  kxtest::BgWorld w;
  BG_WK& p = w.story();
  p.width = 512;
  p.height = 192;
  w.bg->Bg256_expansion_all(p, 40);
  EXPECT_EQ(KorvexBg::BG256_info(40), 0x21u);
  p.width = 256;
  w.bg->Bg256_expansion_all(p, 0x8000 | 40);
  EXPECT_EQ(KorvexBg::BG256_info(40), 0x21u);
  w.bg->Bg256_expansion_force(p, 0x8000 | 40);
  EXPECT_EQ(KorvexBg::BG256_info(40), 0u);
}

TEST(Attributes, UpdatingPastTheTableIsRefused) {
  kxtest::BgWorld w;
  BG_WK& p = w.story();
  // A value that the table could not have put there by chance of being empty, so an unwanted
  // update would show.
  p.attr = 7;
  w.bg->Bg256_UpdateAttribute(p, 295);
  EXPECT_EQ(p.attr, 7u);
}

// --- the set sequence -----------------------------------------------------------------------

struct SetCase {
  std::string name;
  // With 0x8000 added the picture is mirrored, which swaps the end it starts from.
  std::uint32_t no;
  std::int16_t posX, posY, dir;
  // For a start at the right end, next is the position in steps of 8 pixels less 2, and stop is 32
  // more. Position 256 gives 32 - 2 = 30 and 62; position 128 gives 14 and 46.
  std::int8_t next, stop;
  // Usually the position plus 8. The row for picture 15 differs: it sits at y 384 while its
  // vertical offset stays 8.
  std::uint16_t hofs, vofs;
};
void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

class SetSequence : public testing::TestWithParam<SetCase> {};

TEST_P(SetSequence, StartsThePictureAtItsEnd) {
  const SetCase& c = GetParam();
  kxtest::BgWorld w;
  BG_WK& p = w.story();
  // Leftovers of an earlier scroll are planted here, so the set has to overwrite them and cannot
  // pass on default values.
  p.Bg256_scroll_flag = 1;
  p.Bg256_pos_x = 77;
  w.bg->Bg256_set(p, c.no);
  // The mirror bit steers the start but is not kept in the stored number.
  EXPECT_EQ(p.Bg256_no, c.no & 0x7FFF);
  EXPECT_EQ(p.Bg256_scroll_flag, 0);
  EXPECT_EQ(p.Bg256_pos_x, c.posX);
  EXPECT_EQ(p.Bg256_pos_y, c.posY);
  EXPECT_EQ(p.Bg256_dir, c.dir);
  EXPECT_EQ(p.Bg256_next_line, c.next);
  EXPECT_EQ(p.Bg256_stop_line, c.stop);
  EXPECT_EQ(w.layer.Reg.BG3HOFS, c.hofs);
  EXPECT_EQ(w.layer.Reg.BG3VOFS, c.vofs);
  // One bit per layer: 8 is 1 << 3 for BG3, as 1 stands for BG0 in the overlay test below.
  EXPECT_EQ(p.Bg_trans_flag & 8, 8);
}

// Picture 93 starts right, at x 256 with direction 0x11. Mirrored it starts left, at x 0 with
// 0x21. Tall pictures swap in the same way: 240 goes from y 0 with 0x85 to y 192 with 0x45.
INSTANTIATE_TEST_SUITE_P(
    Sets, SetSequence,
    testing::Values(SetCase{"ScreenSize", 4, 0, 0, 0, 0, 0, 8, 8},
                    SetCase{"Wide512RightStart", 93, 256, 0, 0x11, 30, 62, 264, 8},
                    SetCase{"Wide512MirroredStartsLeft", 0x8000 | 93, 0, 0, 0x21, 33, 1, 8, 8},
                    SetCase{"Wide384RightStart", 211, 128, 0, 0x12, 14, 46, 136, 8},
                    SetCase{"WideDefaultLeftStart", 40, 0, 0, 0x21, 33, 1, 8, 8},
                    SetCase{"WideDefaultMirroredStartsRight", 0x8000 | 40, 256, 0, 0x11, 30, 62, 264, 8},
                    SetCase{"TallBottomStart", 199, 0, 192, 0x44, 22, 42, 8, 200},
                    SetCase{"TallTopStart", 240, 0, 0, 0x85, 25, 1, 8, 8},
                    SetCase{"TallMirroredStartsAtTheBottom", 0x8000 | 240, 0, 192, 0x45, 22, 42, 8, 200},
                    SetCase{"TwoScreensTallKeepsItsOffsets", 15, 0, 384, 0x44, 46, 46, 8, 8},
                    SetCase{"Black", 4095, 0, 0, 0, 0, 0, 8, 8}),
    [](const auto& info) { return info.param.name; });

TEST(SetSequence, BlackFillsTheLayerAndReappliesNoEffect) {
  kxtest::BgWorld w;
  // The same state makes an ordinary picture ask for monochrome, so an empty call list shows that
  // black is left out.
  w.g.SpEf_status = 0xFFFD;
  w.bg->Bg256_set(w.story(), 4095);
  auto t = w.sub.BG[3]->Texture();
  ASSERT_TRUE(t);
  EXPECT_EQ(t, kx::nitro::KorvexSystemLayer::m_blackTexture());
  EXPECT_TRUE(w.color.calls.empty());
}

TEST(SetSequence, ReappliesTheSteadyEffectToEachNewStoryPicture) {
  struct Case {
    std::uint16_t state;
    std::vector<std::string> calls;
  };
  // Four states ask for an effect at full level 32: 0xFFFB negative, 0xFFFC sepia, 0xFFFD
  // monochrome and 0xFFFE monochrome with m 1. 0xFFFF and a ramp state such as 3 ask for nothing.
  for (const Case& c : {Case{0xFFFB, {"bgnega 32 93"}}, Case{0xFFFC, {"bgsepia 93 32 0 0", "tablesepia 32 0"}},
                        Case{0xFFFD, {"bgmono 93 32 0 0", "tablemono 32 0"}},
                        Case{0xFFFE, {"bgmono 93 32 1 0", "tablemono 32 1"}}, Case{0xFFFF, {}}, Case{3, {}}}) {
    // A fresh world for each state, as the recorded calls and the last loaded number would
    // otherwise carry over.
    kxtest::BgWorld w;
    w.g.SpEf_status = c.state;
    w.bg->Bg256_set(w.story(), 93);
    EXPECT_EQ(w.color.calls, c.calls) << c.state;
    w.color.calls.clear();
    w.bg->Bg256_set(w.touch(), 93);  // the touch screen keeps its colours
    EXPECT_TRUE(w.color.calls.empty());
  }
}

// The touch work writes the registers ending in 2 and draws on main, while the story work uses the
// plain ones and sub. The right start of picture 93 gives 256 + 8 = 264 here too.
TEST(SetSequence, TouchWorkUsesTheTouchScreenRegistersAndLayer) {
  kxtest::BgWorld w;
  w.bg->Bg256_set(w.touch(), 93);
  EXPECT_EQ(w.layer.Reg.BG3HOFS2, 264);
  EXPECT_EQ(w.layer.Reg.BG3VOFS2, 8);
  EXPECT_EQ(w.layer.Reg.BG3CNT2 & 0x80, 0x80);
  ASSERT_TRUE(w.main.BG[3]->Texture());
  EXPECT_EQ(w.main.BG[3]->Texture()->width(), 512);
  EXPECT_TRUE(w.links.calls.empty());  // no secret lock pause for the touch screen
}

TEST(SetSequence, SubWindowFlagClearsTheTouchPictureAndCopiesTheOffsets) {
  kxtest::BgWorld w;
  // Puts a picture on the touch layer first, so that its later absence proves the clearing.
  w.bg->Bg256_set(w.touch(), 4);
  ASSERT_TRUE(w.main.BG[3]->Texture());
  w.story().Bg256_subwin_flag = 1;
  w.bg->Bg256_set(w.story(), 93);
  EXPECT_FALSE(w.main.BG[3]->Texture());
  EXPECT_EQ(w.layer.Reg.BG3HOFS2, 264);
  EXPECT_EQ(w.layer.Reg.BG3VOFS2, 8);
}

TEST(SetSequence, ScriptSetInMonochromeLeavesTheSteadyStateAndAFullEffect) {
  kxtest::BgWorld w;
  // Bit 1 asks for the monochrome set and is used up by it. Bit 4 is there to show that the other
  // bits survive.
  w.links.status2 = 1 | 4;
  w.bg->Bg256_set3(w.story(), 93, 1);
  EXPECT_EQ(w.g.SpEf_status, 0xFFFD);
  EXPECT_EQ(w.links.status2, 4u);
  const auto& m = *w.sub.BG[3]->Material();
  EXPECT_EQ(m.shader()->name, "Custom/Monoclome");
  // The material counts from 0 to 1, so the full level of 32 in the calls below appears as 1 here.
  EXPECT_FLOAT_EQ(w.sub.BG[3]->params().blend, 1.0f);
  EXPECT_EQ(w.color.calls, (std::vector<std::string>{"bgmono 93 32 0 0", "tablemono 32 0"}));
}

// The last argument tells a script set from others. With 0 the request bit is neither obeyed nor
// cleared, so a later script set can still find it.
TEST(SetSequence, ANonScriptSetIgnoresTheMonochromeBit) {
  kxtest::BgWorld w;
  w.links.status2 = 1;
  w.bg->Bg256_set3(w.story(), 93, 0);
  EXPECT_EQ(w.g.SpEf_status, 0);
  EXPECT_EQ(w.links.status2, 1u);
}

TEST(SetSequence, DuringAQuakeTheNewOffsetsAreKeptForItsEnd) {
  kxtest::BgWorld w;
  // Marks the quake as running. The offsets handed to the keep are those of a right start, 256 + 8
  // and 0 + 8.
  w.g.Status_flag0 = 1;
  w.bg->Bg256_set(w.story(), 93);
  EXPECT_EQ(w.links.calls, (std::vector<std::string>{"slock pause", "keep 264 8"}));
}

TEST(SetSequence, UpCutPictureOnTheCloseUpPathScrollsAtOnce) {
  kxtest::BgWorld w;
  BG_WK& p = w.story();
  p.Bg256_SP_Flag = BG_WK::BG_FLAG_UP_CUT;
  // Picture 22 carries the row bit 0x1000000 seen in the cache test. Together with the up-cut flag
  // it starts the scroll here, where an ordinary set clears the scroll flag.
  w.bg->Bg256_set(p, 22);
  EXPECT_EQ(p.Bg256_scroll_flag, 1);
  EXPECT_EQ(p.Bg256_dir, 0);  // left as it was
  EXPECT_EQ(w.layer.Reg.BG3HOFS, 8);
}

TEST(SetSequence, DetentionRoomGetsItsGlassOverlay) {
  kxtest::BgWorld w;
  w.bg->Bg256_set(w.story(), 37);
  EXPECT_EQ(w.layer.Reg.DISPCNT & 0x100, 0x100u);
  // The control word of preset 5. The next ordinary picture brings back 0x0004, that of preset 1.
  EXPECT_EQ(w.layer.Reg.BG0CNT, 0x408A);
  EXPECT_EQ(w.g.Debug_flag & 4, 4u);
  EXPECT_EQ(w.story().Bg_trans_flag & 1, 1);
  auto t = w.sub.BG[0]->Texture();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width(), 256);
  EXPECT_EQ(t->height(), 256);
  auto px = [&](int x, int y) {
    const auto& p = t->pixels();
    // Four bytes a pixel in rows of 256, packed with red on top, so 0x808080FF is opaque grey and
    // 0 is fully clear.
    const std::size_t o = (std::size_t(y) * 256 + std::size_t(x)) * 4;
    return std::uint32_t(p[o]) << 24 | std::uint32_t(p[o + 1]) << 16 | std::uint32_t(p[o + 2]) << 8 | p[o + 3];
  };
  EXPECT_EQ(px(100, 50), 0u);           // the glass
  EXPECT_EQ(px(8, 50), 0x808080FFu);    // left of it
  EXPECT_EQ(px(100, 160), 0x808080FFu); // below it
  EXPECT_EQ(px(100, 200), 0x000000FFu); // rows added to reach 256

  // An ordinary picture has to undo the overlay completely: display bit, control word and texture.
  // Otherwise the glass frame would stay over every later picture.
  w.bg->Bg256_set(w.story(), 4);
  EXPECT_EQ(w.layer.Reg.DISPCNT & 0x100, 0u);
  EXPECT_EQ(w.layer.Reg.BG0CNT, 0x0004);
  EXPECT_FALSE(w.sub.BG[0]->Texture());

  // With this flag set, picture 38 is shown without the BG0 overlay.
  w.story().Bg256_SP_Flag = BG_WK::BG_FLAG_SP_RYUCHIJO;
  w.bg->Bg256_set(w.story(), 38);
  EXPECT_EQ(w.layer.Reg.DISPCNT & 0x100, 0u);
}

TEST(SetSequence, SetExPutsAPictureBackAtTheEndItWasLeftAt) {
  kxtest::BgWorld w;
  BG_WK& p = w.story();
  w.bg->Bg256_set(p, 40);  // starts left, dir 0x21
  // An unrelated old number, planted to show that a restore does not replace it with the current
  // one.
  p.Bg256_no_old = 5;
  w.bg->Bg256_restore(40);  // not scrolled yet: the left end again
  EXPECT_EQ(p.Bg256_pos_x, 0);
  // The restore picks the end by the stored direction: 0x21 gives x 0 and 0x11 gives x 256 for a
  // picture 512 wide.
  p.Bg256_dir = 0x11;  // as a scroll to the right end leaves it
  w.bg->Bg256_restore(40);
  EXPECT_EQ(p.Bg256_pos_x, 256);
  EXPECT_EQ(p.Bg256_no_old, 5);
  // With 0 as the last argument the picture is at x 0 again, the start that 40 has by default.
  w.bg->Bg256_set_ex(p, 40, 0);
  EXPECT_EQ(p.Bg256_pos_x, 0);
}

TEST(SetSequence, Color256ModeFollowsTheBgMode) {
  kxtest::BgWorld w;
  // Goes through all eight values of the low three bits. BG3 gets 128 in modes 0 to 2, BG2 in
  // modes 0 to 4, and BG1 in none.
  for (std::uint32_t mode = 0; mode < 8; ++mode) {
    w.layer.Reg.DISPCNT = mode;
    EXPECT_EQ(w.bg->Set_color256_mode(w.story(), 3), mode <= 2 ? 128 : 0) << mode;
    EXPECT_EQ(w.bg->Set_color256_mode(w.story(), 2), mode <= 4 ? 128 : 0) << mode;
    EXPECT_EQ(w.bg->Set_color256_mode(w.story(), 1), 0) << mode;
  }
}

// --- the deferred set -----------------------------------------------------------------------

TEST(DeferredSet, IsBusyFromTheRequestUntilTheNextFramesControl) {
  kxtest::BgWorld w;
  BG_WK& p = w.story();
  w.bg->Bg256_set(p, 4);
  // A request is made by hand: the old number, the new number and state 1. From here the work
  // counts as busy.
  p.Bg256_no_old = p.Bg256_no;
  p.Bg256_no = 93;
  p.Bg256_rno_0 = 1;
  EXPECT_EQ(w.bg->isBusyBG_ID(0), 1);
  // Control does nothing in state 1. The expansion must come between, since it derives the
  // attributes that the set needs and moves the state to 7; the next control then sets the picture
  // and returns to 0.
  w.bg->BGControlSP();  // not expanded yet
  EXPECT_EQ(p.Bg256_rno_0, 1);
  w.bg->Bg256_expansion(p, p.Bg256_no);
  EXPECT_EQ(p.Bg256_rno_0, 7);
  EXPECT_EQ(w.layer.Reg.BG3HOFS, 8);  // nothing set yet
  w.bg->BGControlSP();
  EXPECT_EQ(p.Bg256_rno_0, 0);
  EXPECT_EQ(w.bg->isBusyBG_ID(0), 0);
  EXPECT_EQ(p.Bg256_pos_x, 256);
  EXPECT_EQ(w.layer.Reg.BG3HOFS, 264);
}

TEST(DeferredSet, BlackIsRequestedAsState11) {
  kxtest::BgWorld w;
  BG_WK& p = w.story();
  p.Bg256_no = 4095;
  p.Bg256_rno_0 = 1;
  w.bg->Bg256_expansion(p, 4095);
  // Black goes to 11 where an ordinary picture goes to 7, and the next control ends both at 0.
  EXPECT_EQ(p.Bg256_rno_0, 11);
  w.bg->BGControlSP();
  EXPECT_EQ(p.Bg256_rno_0, 0);
  EXPECT_EQ(w.sub.BG[3]->Texture(), kx::nitro::KorvexSystemLayer::m_blackTexture());
}

TEST(DeferredSet, PaletteEscapes) {
  struct Case {
    std::uint8_t esc;
    std::vector<std::string> calls;
    bool set;
  };
  // Code 5 saves, escapes and sets the old picture 40 again. Codes 6 and 7 go back to number 40
  // without setting it. Code 9 only saves and keeps 93.
  for (const Case& c : {Case{5, {"save 93", "escape 93", "slock pause"}, true},
                        Case{6, {"save 93", "escape 93"}, false}, Case{7, {"save 93", "escape 93"}, false},
                        Case{9, {"save 93"}, false}}) {
    kxtest::BgWorld w;
    BG_WK& p = w.story();
    p.Bg256_no_old = 40;
    p.Bg256_no = 93;
    p.Bg256_rno_0 = 7;
    p.u_work[0] = c.esc;
    w.bg->BGControlSP();
    EXPECT_EQ(w.links.calls, c.calls) << int(c.esc);
    EXPECT_EQ(p.u_work[0], 0);
    EXPECT_EQ(p.Bg256_no, c.esc == 9 ? 93 : 40);
    // Position 0 and offset 8 are also what an untouched world shows, so the transfer bit is what
    // really tells a set from none.
    EXPECT_EQ(p.Bg256_pos_x == 0 && w.layer.Reg.BG3HOFS == 8 && (p.Bg_trans_flag & 8), c.set) << int(c.esc);
  }
}

TEST(DeferredSet, EndOfAMonochromeSceneTakesTheCharacterAlongAndClearsTheState) {
  kxtest::BgWorld w;
  kx::nitro::OBJ_WORK player;
  player.be_flag = 0x10000000;
  w.g.pPlayerWk = &player;
  w.g.SpEf_status = 0xFFFD;
  // Becomes the level in the expected call, "charmono 12 0".
  w.g.SpEf_speed = 12;
  BG_WK& p = w.story();
  p.Bg256_no = 93;
  p.Bg256_rno_0 = 7;
  // Matches the effect state above, which marks the end of the scene. The state is gone by the
  // time of the set, so no "bgmono" line appears for picture 93.
  w.links.opWork7 = 0xFFFD;
  w.bg->BGControlSP();
  EXPECT_EQ(w.color.calls, (std::vector<std::string>{"charmono 12 0"}));
  EXPECT_EQ(w.g.SpEf_status, 0);
  EXPECT_EQ(w.links.opWork7, 0);
  EXPECT_EQ(p.Bg256_pos_x, 256);
}

TEST(DeferredSet, DemoProcedureRunsBeforeTheSet) {
  kxtest::BgWorld w;
  BG_WK& p = w.story();
  p.Bg256_no = 4;
  p.Bg256_rno_0 = 7;
  w.links.opWork7 = 0xFFFE;
  w.bg->BGControlSP();
  // The order of the two lines is the point: the pause comes from the set itself, so the demo has
  // to be called before it.
  EXPECT_EQ(w.links.calls, (std::vector<std::string>{"demo 18", "slock pause"}));
  EXPECT_EQ(w.links.opWork7, 0);
}

TEST(BgWork, ClearKeepsNothingAndCopiesAreIndependent) {
  BG_WK a;
  a.Bg256_no = 9;
  a.u_work[0] = 5;
  a.Bg256_offset[6] = 3;
  BG_WK b = a.Clone();
  // Changing the source after the copy shows that the clone has its own work array.
  a.u_work[0] = 0;
  EXPECT_EQ(b.u_work[0], 5);
  EXPECT_EQ(b.Bg256_offset[6], 3u);
  b.Clear();
  EXPECT_EQ(b.Bg256_no, 0);
  EXPECT_EQ(b.Bg256_offset[6], 0u);
}

TEST(BgFieldsBinding, AnUnboundFieldIsRefused) {
  kxtest::BgWorld w;
  auto f = w.g.Bind();
  // One missing pointer among otherwise good ones is enough for the constructor to throw.
  f.Debug_flag = nullptr;
  EXPECT_THROW(KorvexBg(w.layer, w.links, w.color, f), std::invalid_argument);
}

}  // namespace

namespace {

// Records a placement as one line and hands back its own object, so a test can check that CharSet
// passes on the pointer it gets.
struct CharSetLinks : kxtest::RecordingBgLinks {
  kx::nitro::OBJ_WORK placed;
  kx::nitro::OBJ_WORK* CharSetPos(std::uint32_t charNo, std::uint32_t seq, std::int16_t x, std::int16_t y,
                                  std::uint32_t be) override {
    // Only the low 12 bits are the character number, so 0xC003 and 0xE003 both print as 3.
    calls.push_back("char " + std::to_string(charNo & 0xFFF) + " seq " + std::to_string(seq) + " at " +
                    std::to_string(x) + "," + std::to_string(y) + " be " + std::to_string(be));
    return &placed;
  }
};

TEST(CharSet, PlacesByThePictureEndTheNumberAsksFor) {
  struct Case {
    std::uint32_t charNo;
    std::int16_t dir;
    std::string call;
  };
  // The base is x 128. With 0x8000 a right-hand start, 0x11, moves it 256 left to -128, while 0x21
  // leaves it. Adding 0x4000 to a left-hand start moves it 256 right to 384. Bit 0x2000 is passed
  // on in the flags, so 1 becomes 8193.
  for (const Case& c : {Case{3, 0x10, "char 3 seq 7 at 128,96 be 1"}, Case{0x8003, 0x11, "char 3 seq 7 at -128,96 be 1"},
                        Case{0x8003, 0x21, "char 3 seq 7 at 128,96 be 1"},
                        Case{0xC003, 0x21, "char 3 seq 7 at 384,96 be 1"},
                        Case{0xE003, 0x11, "char 3 seq 7 at -128,96 be 8193"}}) {
    kxtest::BgWorld w;
    CharSetLinks links;
    // A second background over the same world, since the one in w reports to other links.
    kx::nitro::KorvexBg bg(w.layer, links, w.color, w.g.Bind());
    bg.Bgwk[0].Bg256_dir = c.dir;
    EXPECT_EQ(bg.CharSet(c.charNo, 1, 7, 0), &links.placed);
    EXPECT_EQ(links.calls, std::vector<std::string>{c.call});
  }
}

TEST(BgRecords, HitCircleReadsAsARectangle) {
  kx::nitro::HIT_TBL hit(10, 20, 0xFFFF, 4);
  // The rectangle holds signed values, so 0xFFFF is read as -1.
  EXPECT_EQ(hit.rect(), (kx::nitro::RECT{10, 20, -1, 4}));
  EXPECT_EQ(kx::nitro::BG_SCROLL_WK{}.CharBuf.size(), 1u);
}

}  // namespace
