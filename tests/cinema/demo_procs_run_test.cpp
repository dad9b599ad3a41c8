// The stand-in demo procedures (scenario 16's first trial page in the pack's message file)
// played headless on the booted game through touches on the court window's "next": the gavel,
// the noise, the story fade, the title cards, the lower fades, the three cut-ins, the swirl and
// the procedures that stay until the next demo, to the page's end. The gavel's first strike,
// a title card's hold and the raised cut-in are compared with golden pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/app_core.h"
#include "cinema/demo_procs.h"
#include "script/message_blocks.h"
#include "tests/support/booted_pack.h"
#include "tests/support/story_scene.h"

namespace kxtest {
namespace {

using kx::cinema::DemoProcs;

constexpr std::uint8_t kScenario = 16;
constexpr std::uint16_t kFirstMessage = kx::script::MESSAGE_OFFSET;
constexpr std::uint8_t kGavel = 0x11, kThreeStrikes = 0x13, kNoise = 0x14, kTitle = 0x71, kCutIn = 0x65;
constexpr std::uint16_t kCutInObject = 35, kArrow = 317;

class DemoProcsRun : public BootedPackTest {
 protected:
  void SetUp() override {
    BootedPackTest::SetUp();
    if (HasFatalFailure()) return;
    StoryScene::Start(k(), kScenario);
  }
  Korvex& k() { return engine(); }
  Korvex::MESSAGE_WK& mess() { return k().Mess; }
  bool Until(const std::function<bool()>& pred, unsigned long long frames = 600) { return fh_.StepUntil(pred, frames); }
  bool PageWaits() { return StoryScene::WaitsAtAPage(k()) && !k().Sub_window_busy(); }
  bool Running(std::uint8_t slot) { return mess().op_para == slot && mess().op_workno == 98; }
  void TapNext() { fh_.TapAt(fh_.frame() + 1, StoryScene::kNextX, StoryScene::kNextY); }
  // Touches "next" at each page until the predicate holds.
  bool NextUntil(const std::function<bool()>& pred, int touches = 12) {
    for (int i = 0; i <= touches; ++i) {
      if (!Until([&] { return pred() || PageWaits() || StoryScene::Ended(k()); }, 1200)) return false;
      if (pred()) return true;
      if (StoryScene::Ended(k())) return false;
      TapNext();
      if (!Until([&] { return !StoryScene::WaitsAtAPage(k()); }, 30)) return false;
    }
    return pred();
  }
  std::string State() {
    const auto& m = mess();
    return "message " + std::to_string(m.now_no) + " byte " + std::to_string(m.index.num) + " slot " +
           std::to_string(m.op_para) + " workno " + std::to_string(m.op_workno) + " step " +
           std::to_string(m.op_work[0]) + " flags " + std::to_string(m.op_flg);
  }
};

TEST_F(DemoProcsRun, TheProceduresRunPageByPageToTheEnd) {
  Korvex& g = k();
  ASSERT_TRUE(NextUntil([&] { return mess().op_para == kGavel && (g.Reg.DISPCNT & 0x400) != 0; })) << State();
  EXPECT_EQ(mess().op_work[7], DemoProcs::SIGNAL_MALLET) << "the strike let the script go";
  EXPECT_EQ(g.Reg.BLDCNT, 0x1946);
  EXPECT_TRUE(MatchesGolden("demoproc_gavel_strike", StoryScreen()));
  ASSERT_NE(g.G2S()->BG[3]->Texture(), nullptr);
  const std::string room = g.G2S()->BG[3]->Texture()->name();


  ASSERT_TRUE(NextUntil([&] { return Running(kNoise) && mess().all_work[0] == 1; })) << State();
  const auto noise = g.G2S()->BG[3]->Texture();
  ASSERT_NE(noise, nullptr) << "the noise's picture was loaded";
  EXPECT_NE(noise->name().find("op408_04"), std::string::npos) << noise->name();
  ASSERT_TRUE(NextUntil([&] { return !Running(kNoise) && PageWaits(); })) << State();
  ASSERT_NE(g.G2S()->BG[3]->Texture(), nullptr);
  EXPECT_EQ(g.G2S()->BG[3]->Texture()->name(), room) << "the room's picture came back";

  ASSERT_TRUE(NextUntil([&] { return Running(kTitle) && mess().op_work[0] == 2 && mess().op_work[1] == 45; }))
      << State();
  EXPECT_EQ(mess().all_work[0], 0) << "the first card";
  EXPECT_EQ(mess().op_flg & 0x0F, 1) << "the card holds the script";
  EXPECT_TRUE(MatchesGolden("demoproc_title_hold", fh_.Screenshot()));

  ASSERT_TRUE(NextUntil([&] { return mess().now_no == kFirstMessage && PageWaits() &&
                                     mess().op_work[7] == DemoProcs::SIGNAL_CUT_IN_END; }))
      << State();
  EXPECT_EQ(g.Reg.BG1VOFS, 6);
  const int plateRest = g.Gwk.Language_flag != 0 ? 134 : 148;
  EXPECT_EQ(mess().plate_pos_y, plateRest - 24) << "the text went up with the window";
  ASSERT_NE(g.KX_FindObjWork(kCutInObject), nullptr);
  EXPECT_EQ(g.KX_FindObjWork(kCutInObject)->pos_y, 120 - 24);
  EXPECT_TRUE(MatchesGolden("demoproc_cut_in_raised", fh_.Screenshot()));

  ASSERT_TRUE(NextUntil([&] { return mess().now_no == kFirstMessage + 1 && PageWaits(); })) << State();
  EXPECT_EQ(g.KX_FindObjWork(kCutInObject), nullptr) << "the next message put the first cut-in away";
  ASSERT_TRUE(NextUntil([&] { return Running(0x7A) && g.KX_FindObjWork(kArrow) != nullptr; })) << State();
  EXPECT_EQ(g.Gwk.Status_flag[0] & Korvex::STSF_SAVE_OFF, 0u) << "saving came back";

  ASSERT_TRUE(NextUntil([&] { return StoryScene::Ended(k()); })) << State();
  EXPECT_EQ(mess().op_workno, DemoProcs::DONE) << "the last demo replaced the staying one and ended";
  EXPECT_EQ(g.KX_FindObjWork(kArrow), nullptr);
  EXPECT_EQ(g.GuruGuruWork.status, 0);
  EXPECT_EQ(g.Reg.BG1VOFS, 0);
}

// A touch while the three strikes hold the script passes nothing: the page after them still
// waits for a touch of its own.
TEST_F(DemoProcsRun, ATouchDuringAHoldingDemoChangesNothing) {
  ASSERT_TRUE(NextUntil([&] { return Running(kThreeStrikes) && mess().op_work[1] == 10; })) << State();
  const auto at = mess().index.num;
  TapNext();
  fh_.Step(6);
  EXPECT_TRUE(Running(kThreeStrikes)) << State();
  EXPECT_EQ(mess().index.num, at);
  ASSERT_TRUE(Until([&] { return !Running(kThreeStrikes); }, 120));
  ASSERT_TRUE(Until([&] { return PageWaits(); }, 200)) << State();
  fh_.Step(30);
  EXPECT_TRUE(PageWaits()) << "the touch was not kept for the page";
}

}  // namespace
}  // namespace kxtest
