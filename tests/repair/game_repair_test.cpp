// On the booted game: a fast-forwarded page saved, loaded and played on, and the option
// screen's volume dragged by touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/app_core.h"
#include "app/screens/option_template.h"
#include "app/screens/screen_option.h"
#include "platform/ui/slider.h"
#include "platform/ui/widget.h"
#include "tests/app/shell_scene.h"
#include "tests/support/frame_host.h"
#include "tests/support/story_scene.h"
#include "tests/support/test_dirs.h"

namespace kxtest {
namespace {

FrameHost::Options WithThePack() {
  FrameHost::Options o;
  o.assetsDir = std::filesystem::path(KX_TEST_BINARY_DIR) / "pack";  // the scene's script is in the pack
  return o;
}

TEST(FastForwardSaveLoad, TheLoadedGameReadsItsBlockAgainAndSavedNoFastForward) {
  FrameHost fh(WithThePack());
  ASSERT_TRUE(fh.StepUntil([] { return AppCore::IsReady(); }, 200)) << "the game did not boot";
  Korvex& k = *AppCore::SharedInstance()->Korvex();
  StoryScene::Start(k);
  ASSERT_TRUE(fh.StepUntil([&] { return StoryScene::WaitsAtAPage(k); }, 300));

  // B held (the fast-forward) passes the first page by itself.
  bool passed = false;
  for (int f = 0; f < 60 && !passed; ++f) {
    // The bit is set again before each step, so the button counts as held on every frame of the
    // loop, which gives up after 60.
    k.TpWk.fake_flag |= 2;
    fh.Step();
    passed = k.Obj.pPlayerWk != nullptr && k.Obj.pPlayerWk->pCellAnim.seqId == StoryScene::kSecondPageMotion;
  }
  ASSERT_TRUE(passed) << "the first page was not fast-forwarded";
  ASSERT_TRUE(fh.StepUntil([&] { return StoryScene::WaitsAtAPage(k); }, 300)) << "page 2 waits";
  // Only the first work_mess_bytes of the buffer belong to the block. They are copied because the
  // buffer is zeroed further down.
  const std::vector<std::uint8_t> block(k.work_mess_buff.begin(), k.work_mess_buff.begin() + k.work_mess_bytes);

  // Both save works must be filled before SaveCommon writes them. Clearing Swk before LoadCommon
  // makes sure that the values checked next come from the file and not from memory.
  k.CreateSaveWorkMain();
  k.CreateSaveWorkSub();
  ASSERT_TRUE(k.SaveCommon());
  k.Swk.Clear();
  k.LoadCommon();
  EXPECT_EQ(k.Swk.SwWk.real_fast_mes, 0) << "the file keeps no fast-forward of an earlier frame";
  EXPECT_EQ(k.Swk.Mess.now_no, k.Mess.now_no);

  // As a fresh start leaves the buffer: another block's words, or none.
  std::fill(k.work_mess_buff.begin(), k.work_mess_buff.end(), 0);
  k.work_mess_bytes = 0;
  k.RestoreSaveWork();
  // The size is asserted first because std::equal reads block.size() bytes from the buffer without
  // checking its end.
  ASSERT_EQ(k.work_mess_bytes, block.size());
  EXPECT_TRUE(std::equal(block.begin(), block.end(), k.work_mess_buff.begin())) << "the scenario block is read again";

  fh.Step(5);
  EXPECT_TRUE(StoryScene::WaitsAtAPage(k)) << "page 2 still waits";
  fh.TapAt(fh.frame(), StoryScene::kNextX, StoryScene::kNextY);
  EXPECT_TRUE(fh.StepUntil([&] { return StoryScene::Ended(k); }, 300)) << "the last page follows";
  EXPECT_EQ(k.Mess.speaker_id & 0x7f, 2);
}

class OptionVolumeByTouch : public ShellScene {};

TEST_F(OptionVolumeByTouch, TheMusicVolumeGoesInOnceWhenTheDragEnds) {
  kx::engine::SAVE_OPTION record;
  std::vector<float> applied;
  auto& c = ScreenOption::Calls();
  // A reference, so that the hooks set below land in the shared object and not in a copy. It is
  // emptied first to drop hooks left by earlier use.
  c = {};
  c.record = &record;
  c.SetVolumeBGM = [&](float v, float) { applied.push_back(v); };
  c.TargetFrameRate = [] { return 60; };
  auto prototype = kx::BuildScreenOptionTemplate();
  plat::Node* n = host().world().Instantiate(*prototype, root());
  frames().Step();
  ScreenOption* s = n->GetComponent<ScreenOption>();
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->bgmSlider, nullptr);
  const float before = record.bgm_volume;
  const plat::Rect r = s->bgmSlider->node()->GetComponent<plat::ui::Widget>()->WorldRect();
  const float y = LowerY(r.y + r.height / 2);
  const unsigned long long at = frames().frame();
  // The touches fall on frames at, at + 2 and at + 4, so the six steps below pass all of them with
  // the finger still down.
  frames().TouchDownAt(at, LowerX(r.x + r.width * 0.9f), y);
  frames().TouchMoveAt(at + 2, LowerX(r.x + r.width * 0.5f), y);
  frames().TouchMoveAt(at + 4, LowerX(r.x + r.width * 0.2f), y);
  frames().Step(6);
  EXPECT_FLOAT_EQ(record.bgm_volume, before) << "nothing while the drag goes on";
  EXPECT_TRUE(applied.empty());
  frames().TouchUpAt(frames().frame(), LowerX(r.x + r.width * 0.2f), y);
  frames().Step(2);
  ASSERT_EQ(applied.size(), 1u);
  // The finger lifts at 0.2 of the slider's width, so that is the one volume expected. The earlier
  // stops at 0.9 and 0.5 must not appear in applied.
  EXPECT_NEAR(applied[0], 0.2f, 0.02f);
  EXPECT_FLOAT_EQ(record.bgm_volume, applied[0]);
  // The hooks refer to the locals record and applied, so they are dropped before those go out of
  // scope.
  c = {};
}

}  // namespace
}  // namespace kxtest
