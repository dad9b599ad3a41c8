// Sprites in immediate mode: lifetimes from frame to frame, keys of the pressed look, the
// scaled draw, placement, the lower screen's blend registers, the cross-hair and the cursor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tables/engine/display_tables.h"
#include "tests/display/graphics/sprite_fixture.h"

namespace {

using kx::graphics::SpriteDrawer;
using kxtest::SpritePicture;
using kxtest::SpriteWorld;

// Each Flip ends the logical frame with SpriteUpdate before it collects items. The first keeps the
// drawer because it was requested, and only clears that mark. The second finds no new request, so
// it drops the drawer before anything is submitted.
TEST(SpriteLifetime, ARequestShowsForItsFrameAndGoesAfterTheNextFlipWithoutOne) {
  SpriteWorld w;
  w.sprites.sprite_disp(0, 10, 20, 0, 1, false);
  auto items = w.Flip();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_NE(items[0].label.find("sprite " + SpritePicture(0)), std::string::npos) << items[0].label;
  EXPECT_EQ(w.sprites.m_rendererList.size(), 1u);
  EXPECT_TRUE(w.Flip().empty()) << "not asked for in the second frame";
  EXPECT_TRUE(w.sprites.m_rendererList.empty());
}

// Identity is checked through the raw pointer: the second request has to take over the surviving
// drawer and move it, not replace it.
TEST(SpriteLifetime, AShownSpriteKeepsItsDrawerAndLoadsNothingAgain) {
  SpriteWorld w;
  w.sprites.sprite_disp(0, 10, 20, 0, 1, false);
  w.Flip();
  const SpriteDrawer* first = w.sprites.m_rendererList.at(0).get();
  w.sprites.sprite_disp(0, 30, 20, 0, 1, false);
  w.Flip();
  ASSERT_EQ(w.sprites.m_rendererList.size(), 1u);
  EXPECT_EQ(w.sprites.m_rendererList[0].get(), first);
  EXPECT_FLOAT_EQ(first->LocalPosition().x, 4 * 30 + 64);  // moved: 32 pixels drawn 4x as large
}

// A drawer already taken this frame cannot serve a second request of the same key, so the second
// call appends one. When the next frame asks once, the first in list order is reused and the other
// dropped.
TEST(SpriteLifetime, TwoRequestsGiveTwoDrawersAndOneRequestKeepsTheFirst) {
  SpriteWorld w;
  w.sprites.sprite_disp(1, 0, 0, 0, 1, false);
  w.sprites.sprite_disp(1, 100, 0, 0, 1, false);
  EXPECT_EQ(w.Flip().size(), 2u);
  const SpriteDrawer* first = w.sprites.m_rendererList.at(0).get();
  w.sprites.sprite_disp(1, 50, 0, 0, 1, false);
  EXPECT_EQ(w.Flip().size(), 1u);
  ASSERT_EQ(w.sprites.m_rendererList.size(), 1u);
  EXPECT_EQ(w.sprites.m_rendererList[0].get(), first);
}

TEST(SpriteLifetime, AMissingPictureShowsNothingAndItsDrawerGoesAtTheFrameEnd) {
  SpriteWorld w;
  w.sprites.sprite_disp(2, 0, 0, 0, 1, false);  // "bar02" is not in the pack
  EXPECT_TRUE(w.Flip().empty());
  EXPECT_TRUE(w.sprites.m_rendererList.empty());
}

// The list is checked without a Flip, so a number out of range must not append even a temporary
// drawer, unlike a missing picture, whose drawer stays until the frame's end. Sprite 92 is still
// valid, which makes 93 the first number past the end.
TEST(SpriteLifetime, ASpriteNumberPastTheTableDrawsNothing) {
  SpriteWorld w;
  w.sprites.DispSprite(93, 0, 0, 0, false, false, 100, 100, 0, false);
  w.sprites.DispSprite(-1, 0, 0, 0, false, false, 100, 100, 0, false);
  EXPECT_TRUE(w.sprites.m_rendererList.empty());
}

// Clear also drops drawers already requested in the running frame, so the Flip that follows has
// nothing to submit.
TEST(SpriteLifetime, ClearDropsEveryDrawer) {
  SpriteWorld w;
  w.sprites.sprite_disp(0, 0, 0, 0, 1, false);
  w.sprites.sprite_disp(1, 0, 0, 0, 1, false);
  w.sprites.Clear();
  EXPECT_TRUE(w.Flip().empty());
}

// The pressed look of sprite 0 gets its depth from the number 92, which is also a real sprite id.
// Drawers must therefore be told apart by id and pressed flag together, or these two would share
// one.
TEST(SpritePressed, ThePressedLookOfSpriteZeroAndSprite92KeepDrawersOfTheirOwn) {
  SpriteWorld w;
  w.sprites.sprite_disp(0, 0, 0, 0, 1, true);
  w.sprites.sprite_disp(92, 0, 0, 0, 1, false);
  w.Flip();
  ASSERT_EQ(w.sprites.m_rendererList.size(), 2u);
  EXPECT_EQ(w.sprites.m_rendererList[0]->Image()->name(), SpritePicture(0, true));
  EXPECT_EQ(w.sprites.m_rendererList[1]->Image()->name(), SpritePicture(92));
  // Only sprite 92 next: its drawer stays, the pressed look goes.
  w.sprites.sprite_disp(92, 0, 0, 0, 1, false);
  w.Flip();
  ASSERT_EQ(w.sprites.m_rendererList.size(), 1u);
  EXPECT_EQ(w.sprites.m_rendererList[0]->Image()->name(), SpritePicture(92));
  EXPECT_EQ(w.Count(0, true), 0);
}

// Asking for the pressed look does not keep the plain drawer alive: the second Flip drops it as
// unrequested, even though the sprite id is the same.
TEST(SpritePressed, PlainAndPressedOfOneSpriteAreTwoKeys) {
  SpriteWorld w;
  w.sprites.sprite_disp(0, 0, 0, 0, 1, false);
  w.Flip();
  w.sprites.sprite_disp(0, 0, 0, 0, 1, true);
  w.Flip();
  EXPECT_EQ(w.Count(0, false), 0);
  EXPECT_EQ(w.Count(0, true), 1);
}

// The fallback changes the image and not the key: the drawer still counts as pressed, so a later
// plain request of sprite 1 would not take it.
TEST(SpritePressed, AMissingPressedLookFallsBackToThePlainPictureUnderThePressedKey) {
  SpriteWorld w;
  w.sprites.sprite_disp(1, 0, 0, 0, 1, true);
  w.Flip();
  ASSERT_EQ(w.Count(1, true), 1);
  EXPECT_EQ(w.sprites.m_rendererList[0]->Image()->name(), SpritePicture(1));
}

// Depth is 100 per priority, plus 10, plus 0.1 per key. The pressed look of sprite 0 counts as key
// 92, giving 200 + 10 + 9.2 = 219.2, behind the plain look at 210.
TEST(SpritePressed, ThePressedLookLiesBehindAsUnderItsOldKey) {
  SpriteWorld w;
  w.sprites.sprite_disp(0, 0, 0, 0, 2, true);
  w.Flip();
  EXPECT_FLOAT_EQ(w.sprites.m_rendererList.at(0)->LocalPosition().z, 200 + 10 + 92 * 0.1f);
}

// Positions are centres in 1024 x 768 units with y pointing up, so half the drawn size is added
// and y is negated. Sprite 1 is standard definition: its point (10, 20) and its size are
// multiplied by 4, giving x 40 + 64 and y -(80 + 32). Sprite 47 is high definition, and its point
// and size are taken as they are.
TEST(SpritePlacement, TopLeftCornerAtTheRequestedPointWithDepthByPriorityAndKey) {
  SpriteWorld w;
  w.sprites.sprite_disp(1, 10, 20, 0, 3, false);  // 32 x 16 pixels, standard definition
  w.sprites.sprite_disp(47, 100, 200, 0, 3, false);  // 64 x 64 texels, high definition
  w.Flip();
  const auto& sd = *w.sprites.m_rendererList.at(0);
  EXPECT_EQ(sd.DrawnSize(), (plat::Vec2{128, 64}));
  EXPECT_FLOAT_EQ(sd.LocalPosition().x, 40 + 64);
  EXPECT_FLOAT_EQ(sd.LocalPosition().y, -(80 + 32));
  EXPECT_FLOAT_EQ(sd.LocalPosition().z, 310.1f);
  const auto& hd = *w.sprites.m_rendererList.at(1);
  EXPECT_EQ(hd.LocalScale(), (plat::Vec3{100, 100, 1}));
  EXPECT_FLOAT_EQ(hd.LocalPosition().x, 100 + 32);
  EXPECT_FLOAT_EQ(hd.LocalPosition().y, -(200 + 32));
  EXPECT_FLOAT_EQ(hd.LocalPosition().z, 314.7f) << "0.1 further back per key";
}

// The two flip arguments are 1 and 2. Only the 1 mirrors, which shows as a negative x scale; the 2
// leaves y at +400, so the arguments are not tested for being merely non-zero.
TEST(SpritePlacement, AFlipIsTakenOnlyWhenItsArgumentIsOne) {
  SpriteWorld w;
  w.sprites.sprite_disp_flip(1, 0, 0, 0, 0, 1, 2, 0, false);
  w.Flip();
  const auto& s = w.sprites.m_rendererList.at(0)->LocalScale();
  EXPECT_FLOAT_EQ(s.x, -400);
  EXPECT_FLOAT_EQ(s.y, 400);
}

// sprite_disp takes a high definition sprite's point in screen units, while this call takes it in
// handheld units: (10, 20) becomes (40, 80) before the half size of 32 is added.
TEST(SpritePlacement, TheHandheldUnitRequestsOfHighDefinitionSpritesMultiplyByFour) {
  SpriteWorld w;
  w.sprites.sprite_disp_SD(47, 10, 20, 0, 0, false);
  w.Flip();
  EXPECT_EQ(w.sprites.m_rendererList.at(0)->LocalPosition().x, 40 + 32);
  EXPECT_EQ(w.sprites.m_rendererList.at(0)->LocalPosition().y, -(80 + 32));
}

// Hiding the layer holds back the items but does not end the drawer's life: it was requested this
// frame, so it survives the update and stays in the list.
TEST(SpritePlacement, AHiddenObjectLayerShowsNoSprite) {
  SpriteWorld w;
  w.main.ObjRoot.active = false;
  w.sprites.sprite_disp(0, 0, 0, 0, 1, false);
  EXPECT_TRUE(w.Flip().empty());
  EXPECT_EQ(w.sprites.m_rendererList.size(), 1u);
}

// One scaled request, with scales in percent; draws tells whether a drawer is expected to exist
// after the flip.
struct ScaleCase {
  const char* name;
  int sprite, priority, scaleW, scaleH;
  bool draws;
};

class SpriteScale : public testing::TestWithParam<ScaleCase> {};

// In these cases full size draws at priority 5 and scaled sprites draw up to priority 3, while
// from priority 4 on a scale other than 100 on either axis leaves no drawer at all.
TEST_P(SpriteScale, DrawsAsTheScaleAndPriorityAllow) {
  const ScaleCase& c = GetParam();
  SpriteWorld w;
  w.sprites.sprite_disp_scale(static_cast<std::uint8_t>(c.sprite), 0, 0, 0, static_cast<std::uint8_t>(c.priority),
                              c.scaleW, c.scaleH, false);
  w.Flip();
  ASSERT_EQ(w.sprites.m_rendererList.size(), c.draws ? 1u : 0u);
  if (!c.draws) return;
  const auto& d = *w.sprites.m_rendererList[0];
  EXPECT_EQ(d.Image()->name(), SpritePicture(c.sprite)) << "the row of the sprite id";
  // The local scale is the percentage times the definition factor: a standard definition sprite at
  // 50 ends at 200, a high definition one at 50.
  const float k = kx::tables::SpriteRow(static_cast<std::size_t>(c.sprite))->IsHD ? 1.0f : 4.0f;
  EXPECT_FLOAT_EQ(d.LocalScale().x, k * static_cast<float>(c.scaleW));
}

// The last argument turns each case's name into the test's name, so names must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteScale,
    testing::Values(ScaleCase{"Full_size_at_priority_5_draws", 1, 5, 100, 100, true},
                    ScaleCase{"Half_size_at_priority_3_draws", 1, 3, 50, 50, true},
                    ScaleCase{"Half_size_at_priority_4_draws_nothing", 1, 4, 50, 50, false},
                    ScaleCase{"One_axis_scaled_at_priority_7_draws_nothing", 1, 7, 100, 50, false},
                    ScaleCase{"Sprite_11_scaled_draws_its_own_row", 11, 0, 150, 150, true},
                    ScaleCase{"Sprite_12_scaled_draws_its_own_row", 12, 1, 80, 120, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Register values for the lower screen and the colour mode of the request, with the brightness and
// alpha they must produce.
struct BlendCase {
  const char* name;
  std::uint16_t bldcnt, bldalpha, bldy;
  int colorMode;
  float brightness, alpha;
};

class SpriteBlend : public testing::TestWithParam<BlendCase> {};

// Brightness is bldy / 16, negative when darkening and not clamped, so 24 gives 1.5. It applies
// only when 0x10 targets the sprites and the colour mode is not 1. Alpha is eva / 16 with eva
// capped at 16, so 20 gives 1. It applies when alpha blending targets the sprites, or in colour
// mode 1 whatever the effect; otherwise alpha is 1.
TEST_P(SpriteBlend, TheLowerScreensRegistersSetBrightnessAndAlpha) {
  const BlendCase& c = GetParam();
  SpriteWorld w;
  w.layer.Reg.BLDCNT2 = c.bldcnt;
  w.layer.Reg.BLDALPHA2 = c.bldalpha;
  w.layer.Reg.BLDY2 = c.bldy;
  w.sprites.sprite_disp_flip(0, 0, 0, 0, 0, 0, 0, static_cast<std::int8_t>(c.colorMode), false);
  w.Flip();
  const auto& d = *w.sprites.m_rendererList.at(0);
  EXPECT_FLOAT_EQ(d.Brightness(), c.brightness);
  EXPECT_FLOAT_EQ(d.Alpha(), c.alpha);
  // The material holds size and sign apart: -0.5 is stored as 0.5 with offset 0, while 1.5 is
  // stored as 1.5 with offset 1.5.
  EXPECT_FLOAT_EQ(d.Material()->GetFloat("_BrightnessABS"), std::fabs(c.brightness));
  EXPECT_FLOAT_EQ(d.Material()->GetFloat("_BrightnessOffset"), std::max(c.brightness, 0.0f));
  EXPECT_FLOAT_EQ(d.Material()->GetFloat("_AlphaVal"), c.alpha);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteBlend,
    testing::Values(BlendCase{"Darken_mode_0", 0xD0, 0, 8, 0, -0.5f, 1},
                    BlendCase{"Darken_mode_1_takes_no_brightness", 0xD0, 0, 8, 1, 0, 0},
                    BlendCase{"Brighten_not_clamped", 0x90, 0, 24, 0, 1.5f, 1},
                    BlendCase{"Brighten_without_sprites_targeted", 0x80, 0, 8, 0, 0, 1},
                    BlendCase{"Alpha_eva_20_clamps_to_16", 0x50, 20, 0, 0, 0, 1},
                    BlendCase{"Alpha_eva_8", 0x50, 8, 0, 0, 0, 0.5f},
                    BlendCase{"Alpha_not_targeted_mode_0", 0x40, 8, 0, 0, 0, 1},
                    BlendCase{"Alpha_not_targeted_mode_1", 0x40, 8, 0, 1, 0, 0.5f},
                    BlendCase{"Alpha_not_targeted_mode_2", 0x40, 8, 0, 2, 0, 1},
                    BlendCase{"No_effect_mode_1_still_takes_eva", 0x00, 4, 8, 1, 0, 0.25f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpriteBlend, BrightnessIsRecomputedEveryPass) {
  SpriteWorld w;
  w.layer.Reg.BLDCNT2 = 0xD0;
  w.layer.Reg.BLDY2 = 8;
  w.sprites.sprite_disp(0, 0, 0, 0, 0, false);
  w.Flip();
  w.layer.Reg.BLDCNT2 = 0;
  w.sprites.sprite_disp(0, 0, 0, 0, 0, false);
  w.Flip();
  EXPECT_FLOAT_EQ(w.sprites.m_rendererList.at(0)->Brightness(), 0);
}

// Values that repeat from frame to frame are not written again: the material must still hold
// each frame's values, whatever came before.
TEST(SpriteBlend, TheMaterialHoldsEachFramesValuesAsTheRegistersComeAndGo) {
  struct Frame {
    std::uint16_t bldcnt, bldalpha, bldy;
    float brightness, alpha;
  };
  // Repeated rows exercise the skipped writes and changed rows the real ones. Row 5 gives -0.0
  // straight after 0, two values that compare equal. The last row has eva 4 but brightens, so its
  // alpha must return to 1.
  const std::vector<Frame> frames{{0xD0, 0, 8, -0.5f, 1},  {0xD0, 0, 8, -0.5f, 1}, {0x00, 0, 8, 0, 1},
                                  {0x00, 0, 8, 0, 1},      {0x90, 0, 0, 0, 1},     {0xD0, 0, 0, -0.0f, 1},
                                  {0x50, 8, 0, 0, 0.5f},   {0x50, 8, 0, 0, 0.5f},  {0x90, 4, 16, 1, 1}};
  SpriteWorld w;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const Frame& f = frames[i];
    w.layer.Reg.BLDCNT2 = f.bldcnt, w.layer.Reg.BLDALPHA2 = f.bldalpha, w.layer.Reg.BLDY2 = f.bldy;
    w.sprites.sprite_disp(0, 0, 0, 0, 0, false);
    // The tint is white on frames 0, 3 and 6 and half red otherwise, a different rhythm from the
    // registers. Frame 1 repeats the registers while the tint changes, and frame 2 does the
    // reverse, so skipping one write must not skip the other.
    w.sprites.SetSpriteTintColor(0, {i % 3 == 0 ? 1.0f : 0.5f, 1, 1, 1});
    w.Flip();
    const SpriteDrawer& d = *w.sprites.m_rendererList.at(0);
    const auto& m = *d.Material();
    SCOPED_TRACE("frame " + std::to_string(i));
    // The float comparison below treats 0 and -0 as equal, so the sign has to be checked by
    // itself.
    EXPECT_EQ(std::signbit(d.Brightness()), std::signbit(f.brightness));
    EXPECT_FLOAT_EQ(d.Brightness(), f.brightness);
    EXPECT_FLOAT_EQ(m.GetFloat("_BrightnessABS"), std::fabs(f.brightness));
    EXPECT_FLOAT_EQ(m.GetFloat("_BrightnessOffset"), std::max(f.brightness, 0.0f));
    EXPECT_FLOAT_EQ(m.GetFloat("_AlphaVal"), f.alpha);
    EXPECT_EQ(m.GetColor("_Color"), (plat::Color{i % 3 == 0 ? 1.0f : 0.5f, 1, 1, 1}));
  }
}

// A drawer reduced to what the layout tests compare. Equality is exact, which works because the
// expected coordinates are whole numbers.
struct Piece {
  int id;
  float x, y;  // top-left corner, 1024 x 768 units
  bool flipH, flipV;
  friend bool operator==(const Piece&, const Piece&) = default;
};

// Turns the drawers back into corner coordinates in list order, which is the order of the requests
// when the list started empty. Tests rely on that order when they index the result.
std::vector<Piece> Pieces(const SpriteWorld& w) {
  std::vector<Piece> out;
  for (const auto& d : w.sprites.m_rendererList) {
    const auto p = d->LocalPosition();
    const auto s = d->DrawnSize();
    // Undoes the placement: the position is the centre with y pointing up, so y is negated and
    // half the drawn size taken off. A mirrored piece is recognised by its negative scale.
    out.push_back({d->SpriteID, p.x - s.x / 2, -p.y - s.y / 2, d->LocalScale().x < 0, d->LocalScale().y < 0});
  }
  return out;
}

// One corner picture is mirrored into all four corners. It is 64 units or 16 handheld units wide,
// so the right-hand corners start at 4 * (20 + 41 - 16) = 180. The centre uses the halved size, 41
// / 2 = 20, less 4, giving 4 * 36 = 144.
TEST(SpriteCursor, TheNormalCursorHasFourCornersAndACentre) {
  SpriteWorld w;
  w.sprites.sprite_disp_cursor({20, 30, 41, 50}, 0, 1);
  w.Flip();
  const std::vector<Piece> want{{55, 80, 120, false, false},
                                {55, 4 * (20 + 41 - 16), 120, true, false},
                                {55, 80, 4 * (30 + 50 - 16), false, true},
                                {55, 4 * (20 + 41 - 16), 4 * (30 + 50 - 16), true, true},
                                {56, 4 * (20 + 20 - 4), 4 * (30 + 25 - 4), false, false}};
  EXPECT_EQ(Pieces(w), want);
}

TEST(SpriteCursor, KindsTwoAndThreeHaveFourCornersOnly) {
  for (auto [kind, corner] : {std::pair{2, 74}, std::pair{3, 79}}) {
    SpriteWorld w;
    w.sprites.sprite_disp_cursor({0, 0, 32, 32}, kind, 1);
    w.Flip();
    auto pieces = Pieces(w);
    ASSERT_EQ(pieces.size(), 4u) << "kind " << kind;
    for (const auto& p : pieces) EXPECT_EQ(p.id, corner) << "kind " << kind;
  }
}

// Integer division gives -3 / 2 = -1 and a centre at 4 * (-1 - 4) = -20. A shift or a floor would
// give -2 and put it at -24.
TEST(SpriteCursor, ACentreOfAnOddNegativeHalfIsTruncatedTowardZero) {
  SpriteWorld w;
  w.sprites.sprite_disp_cursor({0, 0, -3, -3}, 1, 1);  // halves -1.5 -> -1
  w.Flip();
  auto pieces = Pieces(w);
  ASSERT_EQ(pieces.size(), 5u);
  EXPECT_EQ(pieces[4], (Piece{56, 4 * (-1 - 4), 4 * (-1 - 4), false, false}));
}

// Requests come in the order centre, vertical line, horizontal line. The lines span the screen in
// pieces of 64: 12 * 64 = 768 and 16 * 64 = 1024, so the last ones start at 704 and 960. The point
// (100, 50) is the pieces' centre, hence 4 * 100 - 32 = 368 and 4 * 50 - 32 = 168.
TEST(SpriteCrossHair, TheFullScreenCrossHairHasTwelveVerticalAndSixteenHorizontalPieces) {
  SpriteWorld w;
  w.timer = 25 * 3 + 6;  // halfway from white to blue
  w.sprites.sprite_disp_line(100, 50, 0, 2);
  w.Flip();
  EXPECT_EQ(w.Count(49), 1);
  EXPECT_EQ(w.Count(48), 12);
  EXPECT_EQ(w.Count(47), 16);
  auto pieces = Pieces(w);
  EXPECT_EQ(pieces[0], (Piece{49, 368, 168, false, false}));
  EXPECT_EQ(pieces[12], (Piece{48, 368, 704, false, false}));
  EXPECT_EQ(pieces.back(), (Piece{47, 960, 168, false, false}));
  for (const auto& d : w.sprites.m_rendererList) EXPECT_EQ(d->Color(), (plat::Color{0.6f, 0.6f, 1, 1}));
}

// Red falls from 1 to 0.2 at frame 12, is back to 0.6 at 18 and starts over at 25. The colour is
// set by the request itself, so no Flip is needed before reading it.
TEST(SpriteCrossHair, TheTintPulsesOverTwentyFiveFrames) {
  for (auto [timer, c] : {std::pair{0u, 1.0f}, std::pair{12u, 0.2f}, std::pair{18u, 0.6f}, std::pair{25u, 1.0f}}) {
    SpriteWorld w;
    w.timer = timer;
    w.sprites.sprite_disp_line(0, 0, 0, 0);
    EXPECT_FLOAT_EQ(w.sprites.m_rendererList.at(0)->Color().r, c) << "frame " << timer;
  }
}

// Counts round up: 65 * 4 = 260 units need five pieces, since four cover 256. The last starts at
// 272 and runs past the rectangle's bottom edge at 276. The vertical line is centred on x 12, so
// it starts at 48 - 32 = 16; the horizontal one is centred on y 30, at 120 - 32 = 88.
TEST(SpriteCrossHair, TheRectangleCrossHairCoversTheRectangleInPiecesOf64) {
  SpriteWorld w;
  w.sprites.sprite_disp_line2({8, 4, 10, 65}, 12, 30, 1);
  w.Flip();
  EXPECT_EQ(w.Count(49), 1);
  EXPECT_EQ(w.Count(48), 5);  // 260 units high
  EXPECT_EQ(w.Count(47), 1);  // 40 units wide
  auto pieces = Pieces(w);
  EXPECT_EQ(pieces[1], (Piece{48, 16, 16, false, false}));
  EXPECT_EQ(pieces[5], (Piece{48, 16, 16 + 4 * 64, false, false}));
  EXPECT_EQ(pieces[6], (Piece{47, 32, 88, false, false}));
}

// The tint is set before this frame's requests and must survive them: taking over a drawer does
// not reset its colour.
TEST(SpriteTint, ATintReachesEveryLiveDrawerOfTheKeyAndLastsWhileItLives) {
  SpriteWorld w;
  w.sprites.sprite_disp(0, 0, 0, 0, 0, false);
  w.sprites.sprite_disp(0, 0, 0, 0, 0, true);
  w.Flip();  // both live, neither requested yet this frame
  w.sprites.SetSpriteTintColor(0, {1, 0, 0, 1});
  w.sprites.sprite_disp(0, 0, 0, 0, 0, false);
  w.sprites.sprite_disp(0, 0, 0, 0, 0, true);
  w.Flip();
  EXPECT_EQ(w.sprites.m_rendererList.at(0)->Color(), (plat::Color{1, 0, 0, 1}));
  EXPECT_EQ(w.sprites.m_rendererList.at(1)->Color(), (plat::Color{1, 1, 1, 1})) << "the pressed key is another";
}

// The fourth argument is the frame. A single picture has only frame 0, so the second request
// leaves no drawer after the flip. The scale of 200 percent becomes 800 for a standard definition
// sprite.
TEST(SpriteSliced, FrameZeroOfASinglePictureDrawsTurnedAndAFrameBeyondDrawsNothing) {
  SpriteWorld w;
  w.sprites.sprite_disp_anm(1, 0, 0, 0, 0, 1, 200, 1, 0, 0, 30.0f);
  w.sprites.sprite_disp_anm(1, 0, 0, 1, 0, 1, 100, 0, 0, 0, 0.0f);
  w.Flip();
  ASSERT_EQ(w.sprites.m_rendererList.size(), 1u);
  const auto& d = *w.sprites.m_rendererList[0];
  EXPECT_FLOAT_EQ(d.RotationZ(), 30);
  EXPECT_FLOAT_EQ(d.LocalScale().x, 800);
  EXPECT_EQ(d.ColorMode, 1);
}

}  // namespace

namespace {

// The drawers a request takes and keeps, checked against the list scan they stand for: a
// request takes the first drawer of its key not yet requested this frame, or appends one;
// the frame's end drops the drawers not requested. Ops: "N" sprite N, "N+" its pressed look,
// "|" the frame's end, "c" Clear, "tN" a tint of sprite N.
struct ReuseCase {
  const char* name;
  std::vector<std::string> ops;
};

// The expected state of one drawer. id indexes byId and is never given out twice, key is -1 for a
// missing picture, and x is the step of the last request that took it.
struct ModelDrawer {
  int id, key;
  bool pressed, used;
  float x;
  plat::Color color{1, 1, 1, 1};
};

class SpriteReuse : public testing::TestWithParam<ReuseCase> {};

// Each op is applied to the service and to the model, and the two lists are compared after every
// op, not just at the frame's end, so a wrong choice shows at the request that made it.
TEST_P(SpriteReuse, EveryRequestTakesTheDrawerTheListScanWouldTake) {
  SpriteWorld w;
  std::vector<ModelDrawer> model;
  std::vector<const SpriteDrawer*> byId;  // the real drawer each model drawer stands for
  int step = 0;
  for (const std::string& op : GetParam().ops) {
    ++step;
    // The step number serves as the x position, so no two requests share one and a drawer's place
    // tells which request took it last.
    const float x = static_cast<float>(step);
    if (op == "|") {
      // The survivors must keep their order, because the next request takes the first free drawer
      // in the list.
      w.sprites.SpriteUpdate();
      std::erase_if(model, [](const ModelDrawer& d) { return !d.used; });
      for (auto& d : model) d.used = false;
    } else if (op == "c") {
      // byId keeps its old entries here, so drawers made after a Clear get fresh ids and are not
      // compared with the dropped ones.
      w.sprites.Clear();
      model.clear();
    } else if (op[0] == 't') {
      const int key = std::stoi(op.substr(1));
      const plat::Color c{x / 100, 0, 0, 1};
      w.sprites.SetSpriteTintColor(key, c);
      for (auto& d : model)
        if (d.key == key && !d.pressed) d.color = c;
    } else {
      const bool pressed = op.back() == '+';
      // stoi stops at the plus sign, so "0+" gives sprite 0.
      const int key = std::stoi(op);
      w.sprites.DispSprite(key, x, 0, 0, false, false, 100, 100, 0, pressed);
      auto it = std::find_if(model.begin(), model.end(),
                             [&](const ModelDrawer& d) { return d.key == key && d.pressed == pressed && !d.used; });
      if (it != model.end()) {
        it->used = true, it->x = x;
      } else {
        // Sprite 2's picture is missing: its new drawer stays unrequested under no key.
        const bool shown = key != 2;
        // A missing picture is stored under key -1, which no later request matches. Each request
        // for sprite 2 therefore adds another drawer, and the next frame end removes it.
        model.push_back({static_cast<int>(byId.size()), shown ? key : -1, shown && pressed, shown, x});
        byId.push_back(nullptr);
      }
    }
    const auto& list = w.sprites.m_rendererList;
    ASSERT_EQ(list.size(), model.size()) << "after op " << step << " \"" << op << "\"";
    for (std::size_t i = 0; i < list.size(); ++i) {
      const ModelDrawer& m = model[i];
      const SpriteDrawer* d = list[i].get();
      // The first sight of a new drawer records its address; from then on the same model drawer
      // must stay at that address.
      if (!byId[static_cast<std::size_t>(m.id)]) byId[static_cast<std::size_t>(m.id)] = d;
      SCOPED_TRACE("op " + std::to_string(step) + " \"" + op + "\", drawer " + std::to_string(i));
      EXPECT_EQ(d, byId[static_cast<std::size_t>(m.id)]) << "another drawer than the scan's";
      EXPECT_EQ(d->SpriteID, m.key);
      EXPECT_EQ(d->Pressed, m.pressed);
      EXPECT_EQ(d->IsUsed, m.used);
      // A drawer without a picture has no tint or placement to check.
      if (m.key >= 0) {
        EXPECT_EQ(d->Color(), m.color);
        // The 64 is half the drawn width of a 32 pixel standard definition sprite, so the ops can
        // use only sprites of that size, such as 0 and 1, besides the missing 2.
        EXPECT_FLOAT_EQ(d->LocalPosition().x, 4 * m.x + 64) << "placed by its last request";
      }
    }
  }
}

// In the first case three requests make drawers A, B and C. The next frame asks once and takes A,
// so its end drops B and C. The two requests after that must give A and then a new drawer behind
// it. The last case asks again right after a Clear within one frame, when a drawer dropped by it
// must not be handed out.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteReuse,
    testing::Values(
        ReuseCase{"Freed_and_reused_the_survivor_first_then_a_new_one_last", {"0", "0", "0", "|", "0", "|", "0", "0", "|"}},
        ReuseCase{"Hand_out_order_after_frees_across_keys",
                  {"1", "0", "1", "0", "1", "|", "1", "0", "|", "0", "1", "1", "0", "|", "1", "1", "1", "0", "0", "|"}},
        ReuseCase{"Freed_twice_by_two_passes_then_asked_again", {"0", "1", "|", "|", "|", "0", "1", "1", "|"}},
        ReuseCase{"A_pass_while_drawn_keeps_the_taken_and_frees_them_for_the_rest_of_the_frame",
                  {"0", "0", "|", "0", "|", "0", "0", "|"}},
        ReuseCase{"A_missing_picture_between_requests_takes_no_drawer_of_a_key",
                  {"0", "2", "0", "2", "|", "2", "0", "0", "|", "0", "|"}},
        ReuseCase{"Plain_and_pressed_of_one_number_are_taken_apart",
                  {"0+", "0", "0+", "|", "0", "0+", "0", "|", "0+", "|"}},
        ReuseCase{"A_tint_reaches_the_live_drawers_of_its_key_only",
                  {"1", "1", "0", "t1", "|", "1", "t1", "0", "|", "1", "1", "1", "t1", "t0", "|"}},
        ReuseCase{"Cleared_in_a_frame_then_asked_again", {"0", "1", "|", "0", "c", "0", "1", "|", "1", "|"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
