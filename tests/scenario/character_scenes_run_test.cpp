// The character scenes' stand-in page (scenario 1's third trial page in the pack's message file)
// played headless on the booted game, page by page through touches on "next", each scene
// compared with its golden picture at a fixed point; and the armband icon made, slid in and
// tapped through the stand-in of the cross-examination window.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/app_core.h"
#include "scenario/character_scenes.h"
#include "tables/generated/cell_objects_data.h"
#include "tests/platform/render/golden.h"
#include "tests/support/cross_examination_stand_in.h"
#include "tests/support/frame_host.h"
#include "tests/support/story_scene.h"
#include "tests/support/test_dirs.h"

namespace kxtest {
namespace {

using kx::nitro::OBJ_WORK;
namespace t = kx::tables;

class CharacterScenesRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // Pages and objects are reached through the running engine, so no test may go on before the
    // boot has finished; the limit is 200 frames.
    ASSERT_TRUE(fh_.StepUntil([] { return AppCore::IsReady(); }, 200)) << "the game did not boot";
  }
  // The scene's page, counted from 0, waiting for its touch.
  void StartAt(int page) {
    Korvex& k = engine();
    StoryScene::Start(k);
    // Each read takes the next page's block.
    k.Message_read(Korvex::MESS_TYPE_HOUTEI);
    k.Message_read(Korvex::MESS_TYPE_HOUTEI);
    k.Message_set(kx::script::MESSAGE_OFFSET);
    // Each earlier page is read to its wait and tapped away. The second wait, for the page wait to
    // end, keeps the next round from taking the same page for a new one. Page 0 skips the loop.
    for (int i = 0; i < page; ++i) {
      ASSERT_TRUE(Until([&] { return StoryScene::WaitsAtAPage(k); }, 800)) << "page " << i;
      TapNext();
      ASSERT_TRUE(Until([&] { return !StoryScene::WaitsAtAPage(k); }, 20));
    }
  }
  // Static, because it runs while fh_ is being initialised, before the fixture is fully
  // constructed.
  static FrameHost::Options WithGl() {
    FrameHost::Options o;
    o.gl = true;
    o.assetsDir = std::filesystem::path(KX_TEST_BINARY_DIR) / "pack";
    return o;
  }
  Korvex& engine() { return *AppCore::SharedInstance()->Korvex(); }
  bool Until(const std::function<bool()>& pred, unsigned long long frames = 400) { return fh_.StepUntil(pred, frames); }
  // The tap is set for the next frame, so nothing happens until the host is stepped.
  void TapNext() { fh_.TapAt(fh_.frame() + 1, StoryScene::kNextX, StoryScene::kNextY); }
  OBJ_WORK* Find(std::uint16_t id) { return engine().KX_FindObjWork(id); }
  OBJ_WORK& Player() { return *engine().Obj.pPlayerWk; }
  // The screenshot stacks both screens, each 1024 x 768: the story screen on top, the touch screen
  // from row 768 down.
  plat::Image StoryScreen() { return Crop(fh_.Screenshot(), 0, 0, 1024, 768); }
  plat::Image TouchScreen() { return Crop(fh_.Screenshot(), 0, 768, 1024, 768); }

  FrameHost fh_{WithGl()};
};

TEST_F(CharacterScenesRun, TheFallingObjectFlashesTheDesk) {
  StartAt(0);
  // The object does not exist at first, so the lookup is tested before its counter is read.
  // Stopping at cnt1 == 1 fixes the frame that the golden picture shows.
  ASSERT_TRUE(Until([&] { return Find(t::OBJID_REZUZU_DMG) && Find(t::OBJID_REZUZU_DMG)->cnt1 == 1; }, 200))
      << "the impact came from the character's sequence";
  OBJ_WORK* desk = Find(t::OBJID_TABLE);
  ASSERT_NE(desk, nullptr);
  EXPECT_EQ(desk->rno0, 2);
  EXPECT_TRUE(MatchesGolden("char_desk_flash", StoryScreen()));
  // rno0 is 2 while the desk flashes; the limit of six leaves one frame beyond the flash.
  ASSERT_TRUE(Until([&] { return desk->rno0 != 2; }, 6)) << "the flash lasts five frames";
  ASSERT_TRUE(Until([&] { return Find(t::OBJID_REZUZU_DMG) == nullptr; }, 200)) << "it falls off the screen";
}

TEST_F(CharacterScenesRun, TheTwoPagesFlipWithTheirFlashes) {
  StartAt(1);
  Korvex& k = engine();
  // Waits for a step of the sequence instead of a frame count, so the time the text takes does not
  // matter.
  ASSERT_TRUE(Until([&] { return Find(t::OBJID_MINAMI_B) && Find(t::OBJID_MINAMI_B)->rno1 >= 7; }, 400));
  EXPECT_NE(Find(t::OBJID_MINAMI_B2), nullptr) << "the first flash";
  EXPECT_TRUE(MatchesGolden("char_shake_flash", StoryScreen()));
  // Both conditions are needed: the step alone could hold while the other page is scrolled in, and
  // the picture shows the page at offset 256.
  ASSERT_TRUE(Until([&] { return Find(t::OBJID_MINAMI_B)->rno1 >= 16 && k.Reg.BG2HOFS == 256; }, 200));
  EXPECT_TRUE(MatchesGolden("char_shake_page1", StoryScreen()));
  ASSERT_TRUE(Until([&] { return Find(t::OBJID_MINAMI_B) == nullptr; }, 300)) << "the rhythm ended";
  // The same bit is expected set while the damage pattern shows; here it must be clear again once
  // the object has gone.
  EXPECT_EQ(k.Reg.DISPCNT & 0x400u, 0u);
}

TEST_F(CharacterScenesRun, TheDamageMotionFlashesTheBackground) {
  StartAt(2);
  Korvex& k = engine();
  // The pattern keeps changing, so the comparison waits for index 3, the one in the golden
  // picture.
  ASSERT_TRUE(Until([&] { return Find(t::OBJID_KASUGA_DMG) && k.BgLayout.BgPtn_Index == 3; }, 200));
  EXPECT_NE(k.Reg.DISPCNT & 0x400u, 0u);
  EXPECT_TRUE(MatchesGolden("char_pattern_row3", StoryScreen()));
}

TEST_F(CharacterScenesRun, ThePictureTokensChainShowsPicture2) {
  StartAt(3);
  Korvex& k = engine();
  ASSERT_TRUE(Until([&] { return StoryScene::WaitsAtAPage(k); }, 800));
  // At the page wait the script leaves the character alone: the token again, with picture 2 as
  // the script's demo procedure 0x08 makes it.
  kx::scenario::demo_proc08(k, 2);
  // Marks the character as shown before the motion is requested.
  Player().be_flag |= OBJ_WORK::BE_TRANS;
  k.Obj.KX_ObjMotionSetEx(&Player(), 0x8001, false);
  ASSERT_EQ(Player().pCellAnim.seqId, 426u);
  // The token begins at 426 and the chain moves on by itself; the long limit covers the sequences
  // up to 429 played in full.
  ASSERT_TRUE(Until([&] { return Player().pCellAnim.seqId == 429; }, 1500)) << "426 to 428 played through";
  // The picture object may exist before it is shown, so the wait asks for its BE_TRANS flag too.
  ASSERT_TRUE(Until([&] { return Find(t::OBJID_DEVEDI_PCT) && (Find(t::OBJID_DEVEDI_PCT)->be_flag & OBJ_WORK::BE_TRANS); }, 4));
  EXPECT_EQ(Find(t::OBJID_DEVEDI_PCT)->pCellAnim.seqId, 436u);
  EXPECT_TRUE(MatchesGolden("char_picture_2", StoryScreen()));
  ASSERT_TRUE(Until([&] { return Player().pCellAnim.seqId == 430; }, 600));
  // The overlay follows the character's motion, 436 during 429 and 437 during 430, and may lag by
  // a few frames.
  EXPECT_TRUE(Until([&] { return Find(t::OBJID_DEVEDI_PCT)->pCellAnim.seqId == 437u; }, 4)) << "the overlay of 430";
}

TEST_F(CharacterScenesRun, TheDamageSceneSendsFourPigeons) {
  StartAt(4);
  // Slot 0 of the object counts the pigeons sent, so 4 means the last is on its way.
  ASSERT_TRUE(Until([&] { return Find(t::OBJID_Y_TESSAI_DMG) && Find(t::OBJID_Y_TESSAI_DMG)->free32().Get(0) == 4; }, 1000));
  EXPECT_EQ(Player().pCellAnim.seqId, 585u);
  EXPECT_NE(Find(t::OBJID_RABBIT2), nullptr);
  EXPECT_TRUE(MatchesGolden("char_pigeons", StoryScreen()));
}

TEST_F(CharacterScenesRun, TheHatAndTheWalkingFigure) {
  StartAt(5);
  ASSERT_TRUE(Until([&] { return Find(t::OBJID_MIHARU_SP) != nullptr; }, 100));
  // At the page wait the character has settled, so position and picture are the same in each run.
  ASSERT_TRUE(Until([&] { return StoryScene::WaitsAtAPage(engine()); }, 200));
  EXPECT_EQ(Player().pos_x, 157);
  EXPECT_TRUE(MatchesGolden("char_hat", StoryScreen()));
  TapNext();
  ASSERT_TRUE(Until([&] { return Find(t::OBJID_PUPPET) != nullptr; }, 100));
  EXPECT_EQ(Find(t::OBJID_MIHARU_SP), nullptr) << "the hat went with its motion";
  // The walk is over by the time the page waits, so the position checked is its end point.
  ASSERT_TRUE(Until([&] { return StoryScene::WaitsAtAPage(engine()); }, 200));
  EXPECT_EQ(Player().pos_x, 157) << "walked from the centre to 157";
  TapNext();
  ASSERT_TRUE(Until([&] { return Find(t::OBJID_PUPPET) == nullptr; }, 100));
  // Removing the figure must not move the character back.
  EXPECT_EQ(Player().pos_x, 157);
}

TEST_F(CharacterScenesRun, TheArmbandIconSlidesInAndIsTapped) {
  StartAt(0);
  Korvex& k = engine();
  k.Gwk.Status_flag[0] |= Korvex::STSF_MINUKU_UI | Korvex::STSF_MINUKU_ENABLE;
  // The booted game does not ask for the icon by itself here; the test calls this window once a
  // frame.
  CrossExaminationStandIn window{k};
  int touched = 0;
  // Asks first and steps afterwards, the same order as in a window's frame followed by the object
  // pass.
  auto frame = [&] {
    touched += window.Frame();
    fh_.Step();
  };
  // The predicate itself asks the window, because the icon is made and slides out only while it is
  // asked for. `touched` should stay 0 during this.
  ASSERT_TRUE(Until([&] {
    touched += window.Frame();
    return Find(t::OBJID_MINUWAKU) && Find(t::OBJID_MINUWAKU)->free32().udewa_y() == 20;
  }, 20));
  OBJ_WORK* icon = Find(t::OBJID_MINUWAKU);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->free32().udewa_y(), 20u);
  EXPECT_TRUE(MatchesGolden("char_armband_out", TouchScreen()));
  // The icon's rectangle, 101..155 x 0..20 in handheld pixels, on the lower screen's 1024 x 768.
  fh_.TapAt(fh_.frame() + 1, 120 * 4, 10 * 4);
  // The tap needs a frame or more to arrive. The loop stops at the first touch reported, and the
  // sum of 1 shows that it was reported once.
  for (int i = 0; i < 4 && touched == 0; ++i) frame();
  EXPECT_EQ(touched, 1);
  EXPECT_EQ(icon->free32().udewa_click(), 1u);
  // Two more frames catch the touched icon on its way back up.
  for (int i = 0; i < 2; ++i) frame();
  EXPECT_TRUE(MatchesGolden("char_armband_tapped", TouchScreen()));
}

}  // namespace
}  // namespace kxtest



