// The worked trial of docs/SCRIPTS.md put into the game as the document says (the asset sources
// copied, the stand-in scenario-3 trial replaced by it, a pack built from the copy with
// kx_assetgen --src) and played by touches from the title to its verdict; the game's event log
// tells the press and the presents as the script player's transcript does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/framework/tln_debug.h"
#include "tests/scenario/trial_run_fixture.h"
#include "tests/support/run_tool.h"
#include "tests/support/guide_scene.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_dirs.h"

namespace kxtest {
namespace {

namespace fs = std::filesystem;
using TellunTln::TlnDebug, TellunTln::TlnTraceChannel;

std::string WorkedTrial() { return GuideScene("<!-- worked trial -->"); }

class WorkedTrialInTheGame : public TrialRunTest {
 protected:
  static inline TempDir* dir = nullptr;
  static void SetUpTestSuite() {
    dir = new TempDir;
    const fs::path src = *dir / "my_src";
    fs::copy(fs::path(KX_TEST_SOURCE_DIR) / "assets" / "src", src, fs::copy_options::recursive);
    std::ofstream(src / "messages" / "trial_3.mes") << WorkedTrial();
    const auto [status, out] =
        RunTool(std::string(KX_ASSETGEN) + " --out " + (*dir / "my_pack").string() + " --src " + src.string());
    ASSERT_EQ(status, 0) << out;
  }
  static void TearDownTestSuite() {
    delete dir;
    dir = nullptr;
  }
  static FrameHost::Options MyPack() {
    FrameHost::Options o = WithGl();
    o.assetsDir = *dir / "my_pack";
    return o;
  }
  WorkedTrialInTheGame() : TrialRunTest(MyPack()) {}

  // The place of a court record entry in the list the present touches.
  std::uint8_t PlaceOf(int entry) {
    const auto& st = engine().St;
    for (int i = 0; i < st.item_page_max; ++i)
      if (st.item_file[static_cast<std::size_t>(i)] == entry) return static_cast<std::uint8_t>(i);
    ADD_FAILURE() << "entry " << entry << " is not in the court record";
    return 0;
  }
};

TEST_F(WorkedTrialInTheGame, PlaysFromTheTitleToItsVerdict) {
  constexpr std::uint16_t kFirst = 129, kSecond = 130, kObjection = 136, kVerdict = 137;
  Korvex& k = engine();
  std::vector<std::string> events;
  TlnDebug::SetTraceListener(TlnTraceChannel::Events, [&](const std::string& l) { events.push_back(l); });
  struct Unlisten {
    ~Unlisten() { TlnDebug::SetTraceListener(TlnTraceChannel::Events, nullptr); }
  } unlisten;
  PlayToTheTrial(false);
  if (HasFatalFailure()) return;

  // The testimony and the clerk's receipt, then the first statement, which is pressed.
  ASSERT_TRUE(NextUntil([&] { return StatementWaits(kFirst); }, 24)) << State();
  ASSERT_TRUE(Until([&] { return QuestionReady() && k.SwWk.Srtn[kPressButton].Rno_0 == 2; })) << State();
  TapButton(kPressButton);
  ASSERT_TRUE(Until([&] { return k.Gwk.Rno_1 == kx::scenario::QUESTIONING_YUSABURI; })) << State();
  ASSERT_TRUE(NextUntil([&] { return StatementWaits(kSecond); })) << State();

  // The clerk's note (entry 21) joined the record; an entry of the record's first page that
  // breaks no statement (53) costs two life points with a reply, and the statement plays again.
  PlaceOf(21);
  const auto hp = k.Gwk.gauge_hp;
  Present(PlaceOf(53));
  ASSERT_TRUE(Until([&] { return k.Mess.now_no >= 33 && k.Mess.now_no <= 36 && PageWaits(); })) << State();
  ASSERT_TRUE(NextUntil([&] { return StatementWaits(kSecond); })) << State();
  EXPECT_EQ(k.Gwk.gauge_hp, hp - 2);
  ASSERT_TRUE(Until([&] { return QuestionReady() && k.SwWk.Srtn[kPressButton].Rno_0 == 2; }, 200)) << State();

  // Entry 7 breaks it: the objection, then the verdict's letters.
  Present(PlaceOf(7));
  ASSERT_TRUE(Until([&] { return k.Mess.now_no == kObjection; })) << State();
  ASSERT_TRUE(NextUntil([&] { return k.Mess.now_no == kVerdict; })) << State();
  ASSERT_TRUE(Until([&] { return k.Gwk.Rno_0 == Korvex::RNO0_DELIVER_JUDGMENT && k.Gwk.Rno_1 == 2; }, 300)) << State();
  EXPECT_EQ(k.Gwk.Rno_3, 1) << "not guilty";

  // The game's own event log, in the script player's words.
  auto at = events.begin();
  for (const std::string want : {"press message 129", "present 53 at message 130", "life 10 -> 8",
                                 "present 7 at message 130", "present message 136", "hand-over judgment JUDGMENT 0"}) {
    at = std::find(at, events.end(), want);
    ASSERT_NE(at, events.end()) << "the event log has no \"" << want << "\" where it was due";
  }
}

}  // namespace
}  // namespace kxtest
