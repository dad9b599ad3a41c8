// The message windows' slide, their picture, the name plate and the "next" arrow.
#include <gtest/gtest.h>

#include "tables/display/object_table.h"
#include "tests/script/window_fixture.h"

namespace kxtest {
namespace {

// Drives the message windows through their registers and state fields and checks what each step
// leaves behind. Mess is shown on the story screen and Mess2, the event window, on the other one,
// while Gwk.Mess_active_win picks which of them the per-frame steps work on. Mess_window_set
// starts or forces a state, Mess_window_main moves the offset one step a frame, and the name plate
// and arrow tests read the same registers and active-window number. The plate is created by the
// first name call, so tests that look at it set a name first. The last test runs whole frames,
// with slide and item window together.
constexpr std::uint32_t BG1_ON = 0x200;

// Runs the window step until the state leaves `from`, at most `limit` frames; the frames run.
int SlideFrames(WindowEngine& k, Korvex::MESSAGE_WK& w, std::uint8_t from, int limit = 200) {
  // The limit ends the loop when a state never changes. The caller then gets the limit back and
  // fails on the count instead of hanging. A window that is not in the given state to begin with
  // gives 0.
  int n = 0;
  while (w.mess_win_rno == from && n < limit) {
    k.Mess_window_main();
    ++n;
  }
  return n;
}

// One slide from a start offset to its rest. The end states are written as numbers: 0 is
// ST_MES_WIN_DISP_IN and 1 is ST_MES_WIN_DISP_OUT.
struct SlideCase {
  const char* name;
  std::uint8_t state;
  std::uint16_t startOfs;
  int frames;  // until the state changes
  std::uint8_t endState;
  std::uint16_t endOfs;
  bool bg1On;
  bool moved;  // Mess_move_flag and Mess_trans_flag set
};

class WindowSlide : public WindowTest, public ::testing::WithParamInterface<SlideCase> {};

// The layer bit is set before every slide, so an opening slide is seen to keep it and a closing
// one to clear it.
TEST_P(WindowSlide, EndsInItsFrameCountAtItsRestOffset) {
  const SlideCase& c = GetParam();
  k->Mess.mess_win_rno = c.state;
  k->Reg.BG1VOFS = c.startOfs;
  k->Reg.DISPCNT = BG1_ON;
  // Cleared first, so that a 1 afterwards can only come from the finished slide.
  k->Gwk.Mess_move_flag = 0;
  EXPECT_EQ(SlideFrames(*k, k->Mess, c.state), c.frames);
  EXPECT_EQ(k->Mess.mess_win_rno, c.endState);
  EXPECT_EQ(k->Reg.BG1VOFS, c.endOfs);
  EXPECT_EQ((k->Reg.DISPCNT & BG1_ON) != 0, c.bg1On);
  EXPECT_EQ(k->Gwk.Mess_move_flag, c.moved ? 1 : 0);
  EXPECT_EQ(k->Mess.Mess_trans_flag, c.moved ? 1 : 0);
}

// Each frame moves the offset by 4 in a range that wraps at 512, with rest at 0 when shown and 447
// when hidden. Closing from 0 gives 508 after one frame and 448 after 16; the 17th would pass 447
// and is held there. From 480 the value 448 comes after 8 frames, so the ninth ends it. Opening
// from 0 has nothing left to travel and ends in its first frame.
INSTANTIATE_TEST_SUITE_P(
    Slides, WindowSlide,
    ::testing::Values(SlideCase{"InFromHidden", Korvex::ST_MES_WIN_IN, 447, 17, 0, 0, true, true},
                      SlideCase{"UpFromHidden", Korvex::ST_MES_WIN_UP, 447, 17, 0, 0, true, true},
                      SlideCase{"InFromShownEndsAtOnce", Korvex::ST_MES_WIN_IN, 0, 1, 0, 0, true, true},
                      SlideCase{"OutFromShown", Korvex::ST_MES_WIN_OUT, 0, 17, 1, 447, false, false},
                      SlideCase{"DownFromShown", Korvex::ST_MES_WIN_DOWN, 0, 17, 1, 447, false, false},
                      SlideCase{"OutHalfway", Korvex::ST_MES_WIN_OUT, 480, 9, 1, 447, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Opening counts upwards: 447 plus 16 steps of 4 is 511, and the next step gives 515, which wraps
// to 3. The slide takes any wrapped value as its end and stores 0, so the window doesn't rest 3
// lines off.
TEST_F(WindowTest, SlideInShowsTheOffsetWrappingPastTheTopOfTheMap) {
  k->Mess.mess_win_rno = Korvex::ST_MES_WIN_IN;
  k->Reg.BG1VOFS = 447;
  std::vector<std::uint16_t> seen;
  for (int i = 0; i < 17; ++i) {
    k->Mess_window_main();
    seen.push_back(k->Reg.BG1VOFS);
  }
  EXPECT_EQ(seen[0], 451);
  EXPECT_EQ(seen[15], 511);
  EXPECT_EQ(seen[16], 0);  // 3 after the wrap ends the slide
}

// Both windows are put in a sliding state, so a step that ignored Mess_active_win would show up as
// a change in Mess.
TEST_F(WindowTest, TheStepSlidesTheActiveWindowOnly) {
  k->Gwk.Mess_active_win = 1;
  k->Mess.mess_win_rno = Korvex::ST_MES_WIN_IN;
  k->Mess2.mess_win_rno = Korvex::ST_MES_WIN_OUT;
  k->Reg.BG1VOFS = 0;
  EXPECT_EQ(SlideFrames(*k, k->Mess2, Korvex::ST_MES_WIN_OUT), 17);
  EXPECT_EQ(k->Mess2.mess_win_rno, Korvex::ST_MES_WIN_DISP_OUT);
  EXPECT_EQ(k->Mess.mess_win_rno, Korvex::ST_MES_WIN_IN);
}

// The open request goes to Mess even though Mess2 is active. Mess2 keeps its state but loses its
// transfer flag, so its text stops being sent. The window starts at the hidden offset 447 with its
// layer already on, ready for the slide to bring it in. The name is set beforehand so that there
// is a visible plate for the request to hide.
TEST_F(WindowTest, OpeningWhileTheEventWindowIsActiveOpensTheMainWindow) {
  k->Gwk.Mess_active_win = 1;
  k->Mess.mess_win_rno = Korvex::ST_MES_WIN_DISP_OUT;
  k->Mess2.mess_win_rno = Korvex::ST_MES_WIN_DISP_IN;
  k->Mess2.Mess_trans_flag = 1;
  k->Gwk.Mess_move_flag = 1;
  k->Mess_win_name_set(k->Mess2, 5, 1);
  k->Mess_window_set(Korvex::ST_MES_WIN_IN);
  EXPECT_EQ(k->Mess.mess_win_rno, Korvex::ST_MES_WIN_IN);
  EXPECT_EQ(k->Mess2.mess_win_rno, Korvex::ST_MES_WIN_DISP_IN);
  EXPECT_EQ(k->Mess2.Mess_trans_flag, 0);
  EXPECT_EQ(k->Gwk.Mess_move_flag, 0);
  EXPECT_NE(k->Reg.DISPCNT & BG1_ON, 0u);
  EXPECT_EQ(k->Reg.BG1VOFS, 447);
  EXPECT_EQ(k->Tantei.menu_rno, 3);
  EXPECT_FALSE(k->namePlate->visible());
  EXPECT_EQ(k->Gwk.win_name_no, 0);
}

// ST_MES_WIN_DOWN has two effects depending on how it arrives. Passed to Mess_window_set it closes
// the window within the call, as here; stored in mess_win_rno it makes Mess_window_main slide the
// window out over 17 frames.
TEST_F(WindowTest, ClosingAtOnceHidesTheActiveWindow) {
  k->Mess.mess_win_rno = Korvex::ST_MES_WIN_DISP_IN;
  k->Reg.DISPCNT = BG1_ON;
  k->Reg.BG1VOFS = 0;
  k->Mess_window_set(Korvex::ST_MES_WIN_DOWN);
  EXPECT_EQ(k->Mess.mess_win_rno, Korvex::ST_MES_WIN_DISP_OUT);
  EXPECT_EQ(k->Reg.DISPCNT & BG1_ON, 0u);
  EXPECT_EQ(k->Reg.BG1VOFS, 447);
}

// The offset 12 is neither rest position, so a type that moved the window to either one would be
// noticed. No name was set before, and the null plate at the end shows that these types don't
// create one.
TEST_F(WindowTest, TypesOutsideTheSlidesOnlyClearTheMoveFlags) {
  for (std::uint32_t type : {0u, 1u, 2u, 7u}) {
    k->Mess.mess_win_rno = Korvex::ST_MES_WIN_DISP_IN;
    k->Mess.Mess_trans_flag = 1;
    k->Gwk.Mess_move_flag = 1;
    k->Reg.BG1VOFS = 12;
    k->Mess_window_set(type);
    EXPECT_EQ(k->Mess.Mess_trans_flag, 0) << type;
    EXPECT_EQ(k->Gwk.Mess_move_flag, 0) << type;
    EXPECT_EQ(k->Mess.mess_win_rno, Korvex::ST_MES_WIN_DISP_IN) << type;
    EXPECT_EQ(k->Reg.BG1VOFS, 12) << type;
  }
  EXPECT_EQ(k->namePlate, nullptr);
}

// The first argument chooses the picture without a name field and adds "NoName_" to the path; the
// second drops the "4_3_" part. Only a changed path causes a load, which the counter for each path
// shows.
TEST_F(WindowTest, TheWindowTextureIsLoadedOnceForTheSamePath) {
  auto first = k->GetMessageWindowTexture(false, false);
  auto again = k->GetMessageWindowTexture(false, false);
  EXPECT_EQ(first, again);
  EXPECT_EQ(k->loads["_Message/4_3_MessageWindow"], 1);
  EXPECT_EQ(k->texPath, "_Message/4_3_MessageWindow");
  k->GetMessageWindowTexture(true, false);
  k->GetMessageWindowTexture(true, true);
  EXPECT_EQ(k->loads["_Message/NoName_4_3_MessageWindow"], 1);
  EXPECT_EQ(k->loads["_Message/NoName_MessageWindow"], 1);
}

// A failed load is not remembered: the second request for the same path tries again, which makes
// the count 2. texPath keeps the last path that was found, so a failure doesn't disturb the record
// of the loaded picture.
TEST_F(WindowTest, AMissingWindowTextureIsAskedForAgain) {
  k->missing.insert("_Message/NoName_4_3_MessageWindow");
  k->GetMessageWindowTexture(false, false);
  EXPECT_EQ(k->GetMessageWindowTexture(true, false), nullptr);
  EXPECT_EQ(k->GetMessageWindowTexture(true, false), nullptr);
  EXPECT_EQ(k->loads["_Message/NoName_4_3_MessageWindow"], 2);
  EXPECT_EQ(k->texPath, "_Message/4_3_MessageWindow");  // the last one found
}

// The flag is checked between the two calls because only the event window's picture sets bit 1 of
// Bg_trans_flag; after the second call the story window's part could no longer be told apart.
TEST_F(WindowTest, SetPutsTheWindowPictureOnTheWindowsScreen) {
  k->Mess_win_set(k->Mess, false);
  ASSERT_NE(StoryWindowTexture(), nullptr);
  EXPECT_EQ(StoryWindowTexture()->name(), "_Message/4_3_MessageWindow");
  EXPECT_EQ(k->Bgwk[1].Bg_trans_flag & 2, 0);
  k->Mess_win_set(k->Mess2, true);
  ASSERT_NE(main.BG[1]->Texture(), nullptr);
  EXPECT_EQ(main.BG[1]->Texture()->name(), "_Message/NoName_4_3_MessageWindow");
  EXPECT_NE(k->Bgwk[1].Bg_trans_flag & 2, 0) << "the event window asks for the touch screen's transfer";
}

// A bare ScriptEngine is used in place of the fixture, so no screens are attached. The picture
// calls must return before asking for a texture, yet the name call still creates the plate and,
// for name 1, leaves it hidden.
TEST(WindowWithoutScreens, ClearAndSetDoNothing) {
  ScriptEngine k;
  k.Mess_win_set(k.Mess, false);
  EXPECT_TRUE(k.texPath.empty());
  k.Mess_win_name_set(k.Mess, 1, 0);  // goes through the clear and set of the plain window
  EXPECT_TRUE(k.texPath.empty());
  ASSERT_NE(k.namePlate, nullptr);
  EXPECT_FALSE(k.namePlate->visible());
}

// Name plate.
struct NameCase {
  const char* name;
  std::uint32_t no, set;
  bool shown;
  const char* sprite;  // "" when the plate keeps its sprite
  const char* windowPicture;  // "" when the window's picture stays
};

class NamePlateSet : public WindowTest, public ::testing::WithParamInterface<NameCase> {};

// The window starts with the picture that has a name field, so the cases without a name prove that
// the name call itself swaps it. The number and set are stored even when the plate stays hidden.
TEST_P(NamePlateSet, ShowsOrHidesThePlate) {
  const NameCase& c = GetParam();
  k->Mess_win_set(k->Mess, false);
  k->Mess_win_name_set(k->Mess, c.no, c.set);
  ASSERT_NE(k->namePlate, nullptr);
  EXPECT_EQ(k->namePlate->visible(), c.shown);
  if (*c.sprite) { EXPECT_EQ(k->namePlate->spriteName(), c.sprite); }
  EXPECT_EQ(k->Gwk.win_name_no, c.no);
  EXPECT_EQ(k->Gwk.win_name_set, c.set);
  EXPECT_EQ(StoryWindowTexture()->name(), c.windowPicture);
}

// Numbers 0 and 1 both mean no name, so the plate starts showing at 2. The sprite is the number in
// hex: 42 gives 0x2a.
INSTANTIATE_TEST_SUITE_P(
    Names, NamePlateSet,
    ::testing::Values(NameCase{"NoName", 0, 0, false, "", "_Message/NoName_4_3_MessageWindow"},
                      NameCase{"NoNameTwo", 1, 0, false, "", "_Message/NoName_4_3_MessageWindow"},
                      NameCase{"FirstName", 2, 0, true, "0x02", "_Message/4_3_MessageWindow"},
                      NameCase{"NameOnTheRight", 42, 1, true, "0x2a", "_Message/4_3_MessageWindow"},
                      NameCase{"LastName", 127, 1, true, "0x7f", "_Message/4_3_MessageWindow"}),
    [](const auto& info) { return std::string(info.param.name); });

// A valid name goes first, so that every value the refused call might overwrite is known. The
// range check has to come before the plate, the stored number and the set are touched.
TEST_F(WindowTest, ANameNumberPastTheAtlasChangesNothingAndIsLogged) {
  k->Mess_win_set(k->Mess, false);
  k->Mess_win_name_set(k->Mess, 5, 1);
  ErrorCount errors;
  k->Mess_win_name_set(k->Mess, 200, 0);
  EXPECT_EQ(errors.count, 1);
  EXPECT_NE(errors.last.find("200"), std::string::npos);
  EXPECT_TRUE(k->namePlate->visible());
  EXPECT_EQ(k->namePlate->spriteName(), "0x05");
  EXPECT_EQ(k->Gwk.win_name_no, 5);
  EXPECT_EQ(k->Gwk.win_name_set, 1);
}

TEST_F(WindowTest, ClearingTheWindowHidesThePlate) {
  k->Mess_win_name_set(k->Mess, 5, 0);
  k->Mess_win_clear(k->Mess);
  EXPECT_FALSE(k->namePlate->visible());
}

// Two digits are a minimum width, not a limit: 5 is padded to 0x05, while 256 grows to 0x100.
TEST(NamePlateName, IsHexWithAtLeastTwoLowerCaseDigits) {
  EXPECT_EQ(kx::script::NamePlate::SpriteName(5), "0x05");
  EXPECT_EQ(kx::script::NamePlate::SpriteName(42), "0x2a");
  EXPECT_EQ(kx::script::NamePlate::SpriteName(255), "0xff");
  EXPECT_EQ(kx::script::NamePlate::SpriteName(256), "0x100");
}

// The material gets the size of the value and, apart from it, an offset that is 0 for a negative
// value and the value itself for a positive one. So -0.5 gives 0.5 and 0, and 0.25 gives an offset
// of 0.25.
TEST(NamePlateBrightness, SetsTheThreeValuesOnItsMaterial) {
  kx::script::NamePlate plate(std::make_shared<plat::ui::Atlas>("names", nullptr));
  plate.SetVisible(true);
  plate.SetBrightnessVal(-0.5f);
  EXPECT_FLOAT_EQ(plate.brightnessVal(), -0.5f);
  EXPECT_FLOAT_EQ(plate.material()->GetFloat("_BrightnessABS"), 0.5f);
  EXPECT_FLOAT_EQ(plate.material()->GetFloat("_BrightnessOffset"), 0.0f);
  plate.SetBrightnessVal(0.25f);
  EXPECT_FLOAT_EQ(plate.material()->GetFloat("_BrightnessOffset"), 0.25f);
  EXPECT_TRUE(plate.visible());
}

struct RestoreCase {
  const char* name;
  std::uint8_t speaker_id;
  bool shown;
  std::uint8_t no, set;
};

// Rebuilds the plate from the one byte kept in the window, without a script call.
class NamePlateRestoreTest : public WindowTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(NamePlateRestoreTest, SetsThePlateFromTheSpeaker) {
  const RestoreCase& c = GetParam();
  k->Mess.speaker_id = c.speaker_id;
  k->NamePlateRestore(k->Mess);
  ASSERT_NE(k->namePlate, nullptr);
  EXPECT_EQ(k->namePlate->visible(), c.shown);
  EXPECT_EQ(k->Gwk.win_name_no, c.no);
  EXPECT_EQ(k->Gwk.win_name_set, c.set);
  if (c.shown) { EXPECT_EQ(k->namePlate->spriteName(), kx::script::NamePlate::SpriteName(c.no)); }
}

// The low seven bits of speaker_id are the name number and the top bit is the set. 0x85 splits
// into name 5 and set 1, 0x81 into name 1, which has no plate, and 0xFF into 127, the highest
// number the byte can carry.
INSTANTIATE_TEST_SUITE_P(Speakers, NamePlateRestoreTest,
                         ::testing::Values(RestoreCase{"NoSpeaker", 0x00, false, 0, 0},
                                           RestoreCase{"NoNameWithTheFlag", 0x81, false, 1, 1},
                                           RestoreCase{"NameWithoutTheFlag", 0x05, true, 5, 0},
                                           RestoreCase{"NameWithTheFlag", 0x85, true, 5, 1},
                                           RestoreCase{"HighestSpeaker", 0xFF, true, 0x7F, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The plate moves four units for each unit of scroll, against the horizontal offset and with the
// vertical one: 2 gives -8 in x and -8 gives -32 in y. The vertical register is unsigned, so it
// must be read as a signed value, or -8 would put the plate far away. Turning the layer back on
// doesn't bring the plate back; that takes a new name call.
TEST_F(WindowTest, ThePlateFollowsTheSlideAndHidesWithTheWindow) {
  k->Mess_win_name_set(k->Mess, 7, 0);
  k->Reg.DISPCNT = BG1_ON;
  k->Reg.BG1HOFS = 2;
  k->Reg.BG1VOFS = static_cast<std::uint16_t>(-8);
  sub.Camera->depth = 3;
  k->NamePlateUpdate();
  const auto& anchor = k->namePlate->defaultPos;
  EXPECT_FLOAT_EQ(k->namePlate->position().x, anchor.x - 8);
  EXPECT_FLOAT_EQ(k->namePlate->position().y, anchor.y - 32);
  EXPECT_EQ(k->namePlate->cameraDepth(), 3);
  EXPECT_TRUE(k->namePlate->visible());
  k->Reg.DISPCNT = 0;
  k->NamePlateUpdate();
  EXPECT_FALSE(k->namePlate->visible());
  k->Reg.DISPCNT = BG1_ON;
  k->NamePlateUpdate();
  EXPECT_FALSE(k->namePlate->visible()) << "the step only hides";
}

// With the event window active the step takes the second set of registers and the main camera's
// depth. An offset of 5 moves the plate by 20.
TEST_F(WindowTest, ThePlateStepReadsTheEventWindowsScreen) {
  k->Gwk.Mess_active_win = 1;
  k->Mess_win_name_set(k->Mess2, 7, 0);
  k->Reg.DISPCNT = 0;  // the story screen's window is off: no matter
  k->Reg.DISPCNT2 = BG1_ON;
  k->Reg.BG1VOFS2 = 5;
  main.Camera->depth = 9;
  k->NamePlateUpdate();
  EXPECT_TRUE(k->namePlate->visible());
  EXPECT_FLOAT_EQ(k->namePlate->position().y, k->namePlate->defaultPos.y + 20);
  EXPECT_EQ(k->namePlate->cameraDepth(), 9);
}

TEST_F(WindowTest, WithoutAPlateThePlateStepDoesNothing) {
  k->NamePlateUpdate();
  EXPECT_EQ(k->namePlate, nullptr);
}

// Either window may be passed in; the flag is cleared in both.
TEST_F(WindowTest, ClearingTheTextPlateClearsBothWindowsFlags) {
  k->Mess.plate_set_flag = 1;
  k->Mess2.plate_set_flag = 1;
  k->Moji_plate_clear(k->Mess2);
  EXPECT_EQ(k->Mess.plate_set_flag, 0);
  EXPECT_EQ(k->Mess2.plate_set_flag, 0);
}

// The "next" arrow.
struct ArrowCase {
  const char* name;
  std::uint32_t type;
  std::uint8_t activeWindow;
  std::uint32_t objDef;
};

class ArrowInit : public WindowTest, public ::testing::WithParamInterface<ArrowCase> {};

// The row is asserted before use because the lookup returns a null pointer for an unknown number.
// 1024 and 768 are the place where the arrow counts as hidden.
TEST_P(ArrowInit, SetsUpTheScreensArrowHidden) {
  const ArrowCase& c = GetParam();
  k->Gwk.Mess_active_win = c.activeWindow;
  k->Mess_yajirusi_init(c.type);
  const auto* row = kx::tables::FindCellAnimInfo(c.objDef);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(k->msgcurCtrl.info.proxyId, row->proxyId);
  EXPECT_EQ(k->msgcurCtrl.info.posX, 1024);
  EXPECT_EQ(k->msgcurCtrl.info.posY, 768);
}

// Type 0 takes object 1 and the nonzero types tried here take object 2. Each is paired with a
// different active window to show that the active window has no say in the choice.
INSTANTIATE_TEST_SUITE_P(Screens, ArrowInit,
                         ::testing::Values(ArrowCase{"UpperWithMainActive", 0, 0, 1},
                                           ArrowCase{"UpperWithEventActive", 0, 1, 1},
                                           ArrowCase{"LowerWithMainActive", 1, 0, 2},
                                           ArrowCase{"LowerWithEventActive", 3, 1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both windows share the single arrow in msgcurCtrl, so a clear from the inactive window would
// take away the arrow the active one is showing.
TEST_F(WindowTest, EachWindowsArrowClearActsOnlyWhileItsWindowIsActive) {
  // Puts the arrow at a visible place again before each half, since the clear before it has moved
  // it away.
  auto shown = [&] {
    k->msgcurCtrl.info.posX = 200;
    k->msgcurCtrl.info.posY = 170;
  };
  k->Gwk.Mess_active_win = 0;
  shown();
  k->Mess2_yajirusi_clear();
  EXPECT_EQ(k->msgcurCtrl.info.posX, 200);
  k->Mess_yajirusi_clear();
  EXPECT_EQ(k->msgcurCtrl.info.posX, 1024);
  k->Gwk.Mess_active_win = 1;
  shown();
  k->Mess_yajirusi_clear();
  EXPECT_EQ(k->msgcurCtrl.info.posY, 170);
  k->Mess2_yajirusi_clear();
  EXPECT_EQ(k->msgcurCtrl.info.posY, 768);
}

// The page wait places the arrow each frame it waits; the place is the cell's and its drawer's.
TEST_F(WindowTest, ThePlacedArrowStandsWhereThePageWaitPutsItUntilCleared) {
  k->Mess_yajirusi_init(0);
  k->Mess_yajirusi_place(k->Mess, 245, 178);
  EXPECT_EQ(k->msgcurCtrl.info.posX, 245);
  EXPECT_EQ(k->msgcurCtrl.info.posY, 178);
  k->Mess_yajirusi_clear();
  EXPECT_EQ(k->msgcurCtrl.info.posX, 1024);
}

}  // namespace
}  // namespace kxtest

namespace kxtest {
namespace {

// The frame runs the window step, the item-window step and, at its flip, the panel drawing.
TEST_F(WindowTest, TheFrameSlidesTheWindowAndDrawsTheItemWindowAtItsFlip) {
  k->MessageConstruction();
  k->Mess.mess_win_rno = Korvex::ST_MES_WIN_IN;
  k->Reg.BG1VOFS = 447;
  k->Mess.Item_rno_0 = Korvex::RNO_ITEM_WIN_DISP_OPEN;
  k->Mess.Item_win_status = Korvex::ITEM_WIN_ST_L_R_OPEN;
  int frames = 0;
  // The cap of 64 frames keeps a window that never arrives from looping forever; the frame count
  // below then fails.
  while (k->Mess.mess_win_rno != Korvex::ST_MES_WIN_DISP_IN && frames < 64) {
    k->NitroMain();
    ++frames;
  }
  EXPECT_EQ(frames, 17);
  EXPECT_EQ(k->Gwk.Mess_move_flag, 1);
  EXPECT_EQ(k->Mess.Item_win_status, Korvex::ITEM_WIN_ST_OPENED);
  EXPECT_EQ(k->panels.size(), 4u * 17) << "four panels in every frame";
  EXPECT_FALSE(k->item_win_draw);
}

}  // namespace
}  // namespace kxtest
