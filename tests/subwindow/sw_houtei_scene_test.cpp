// The court window on the booted game: scenario 6's stand-in trial page, led page by page by
// real touches on the next button to its last page, which leaves for the blank window; run
// again from there, a held touch charges the arrow and fast-forwards the read pages. The
// window appearing, at rest, pressed and charged is compared with golden pictures.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_core.h"
#include "engine/sub_window_req.h"
#include "subwindow/sw_houtei.h"
#include "subwindow/sw_next_button.h"
#include "subwindow/sw_obj_info.h"
#include "tests/platform/render/golden.h"
#include "tests/support/booted_pack.h"
#include "tests/support/frame_host.h"
#include "tests/support/story_scene.h"

namespace kxtest {
namespace {

using namespace kx::engine;
using namespace kx::subwindow;

constexpr std::uint8_t kScenario = 6;
constexpr int kPageWaits = 3;

class CourtWindowScene : public BootedPackTest {
 protected:
  Korvex& k() { return engine(); }
  SUB_WINDOW_WK& sw() { return k().SwWk; }
  RTN_3D& next() { return sw().Rtn[0].rtn3d[SW_HOUTEI_NEXT_PANEL]; }
  bool WaitForPage(int maxFrames = 400) {
    return fh_.StepUntil([this] { return StoryScene::WaitsAtAPage(k()) && !k().Sub_window_busy(); }, maxFrames);
  }
  bool AtRest() {
    const auto& court = sw().Srtn[SW_OBJ_BTN05];
    const auto& save = sw().Srtn[SW_OBJ_BTN31];
    return sw().Rtn[0].Rno_0 == SW_HOUTEI && sw().Rtn[0].Rno_1 == SW_HOUTEI_MAIN && court.Rno_0 == 2 &&
           save.Rno_0 == 2;
  }
  // Taps the next button; answers whether the page passed.
  bool TapNext() {
    fh_.TapAt(fh_.frame(), StoryScene::kNextX, StoryScene::kNextY);
    return fh_.StepUntil([this] { return !StoryScene::WaitsAtAPage(k()); }, 4);
  }
  // Leads the scene through its next page waits by taps; answers the waits met.
  int TapThrough(int waits) {
    int pages = 0;
    while (pages < waits && WaitForPage()) {
      ++pages;
      if (!TapNext()) break;
    }
    return pages;
  }
  bool EndsInTheBlankWindow() {
    return fh_.StepUntil([this] { return StoryScene::Ended(k()) && sw().Rtn[0].Rno_0 == SW_BLANK; }, 300);
  }

};

TEST_F(CourtWindowScene, TouchesOnTheNextButtonLeadThePagesAndTheLastLeavesForTheBlankWindow) {
  StoryScene::Start(k(), kScenario);
  // Three frames before the buttons arrive from above.
  const auto& courtRecord = sw().Srtn[SW_OBJ_BTN05];
  ASSERT_TRUE(fh_.StepUntil([&] { return courtRecord.Rno_0 == 1 && courtRecord.Rno_1 == 3; }, 30))
      << "its buttons slide in";
  EXPECT_EQ(sw().Rtn[0].Rno_0, SW_HOUTEI) << "the trial part asked for the court window";
  EXPECT_TRUE(MatchesGolden("court_window_appearing", fh_.Screenshot()));

  ASSERT_TRUE(WaitForPage());
  ASSERT_TRUE(AtRest());
  EXPECT_EQ(next().Rno_0, BASE_BUTTON_MAIN);
  EXPECT_TRUE(MatchesGolden("court_window_at_rest", fh_.Screenshot()));

  fh_.TapAt(fh_.frame(), StoryScene::kNextX, StoryScene::kNextY);
  fh_.Step(3);
  EXPECT_FALSE(StoryScene::WaitsAtAPage(k())) << "the tap pressed A";
  EXPECT_EQ(next().Rno_0, BASE_BUTTON_PRESS);
  EXPECT_LT(next().scale, BASE_BUTTON_SCALE);
  EXPECT_TRUE(MatchesGolden("court_window_next_pressed", fh_.Screenshot()));

  EXPECT_EQ(TapThrough(kPageWaits - 1), kPageWaits - 1) << "every later page waited for its tap";
  EXPECT_TRUE(EndsInTheBlankWindow()) << "the last page asked for the blank window";
  EXPECT_EQ(sw().stack, 0);
  EXPECT_FALSE(k().Sub_window_busy());
}

TEST_F(CourtWindowScene, ASecondRunFastForwardsItsReadPagesUnderAHeldTouch) {
  StoryScene::Start(k(), kScenario);
  ASSERT_EQ(TapThrough(kPageWaits), kPageWaits);
  ASSERT_TRUE(EndsInTheBlankWindow());

  // Again from the blank window: it asks for the court window itself.
  k().Message_set(kx::script::MESSAGE_OFFSET);
  ASSERT_TRUE(WaitForPage());
  ASSERT_TRUE(AtRest());
  ASSERT_NE(k().Mess.status & Korvex::MES_ST_READ_MESSAGE, 0u) << "the pages were read";
  const auto start = fh_.frame();
  fh_.TouchDownAt(fh_.frame(), StoryScene::kNextX, StoryScene::kNextY);
  ASSERT_TRUE(fh_.StepUntil([this] { return next().flag == BASE_BUTTON_CHARGED; }, 60)) << "the arrow charges";
  EXPECT_TRUE(MatchesGolden("court_window_arrow_charged", fh_.Screenshot()));
  EXPECT_TRUE(EndsInTheBlankWindow()) << "the held touch fast-forwarded to the end";
  EXPECT_LT(fh_.frame() - start, 200u);
  fh_.TouchUpAt(fh_.frame(), StoryScene::kNextX, StoryScene::kNextY);
  fh_.Step(2);
}

}  // namespace
}  // namespace kxtest
