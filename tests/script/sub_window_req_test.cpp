// The sub-window request router over request and top-window pairs, and the busy state the
// script waits on.
#include <gtest/gtest.h>

#include <vector>

#include "engine/sub_window_req.h"
#include "tests/script/text_fixture.h"

namespace kxtest {
namespace {

using namespace kx::engine;

// One row of the router table: the request, the state it meets and the answer expected. The name
// also becomes the test's name, so it must be unique and hold just letters, digits and
// underscores.
struct RouteCase {
  const char* name;
  std::uint32_t req;
  std::uint8_t top;  // Rno_0 of the top level
  std::uint8_t stack;
  // Signed, since the gauge can be below zero in a row; the two question requests depend on it.
  std::int16_t gauge;
  bool accepted;
};


class SubWindowRouter : public ::testing::TestWithParam<RouteCase> {};

// Each row gets a fresh engine, so no request or stack level carries over from another one.
TEST_P(SubWindowRouter, AcceptsOnlyWhereTheTopWindowAllows) {
  const auto& c = GetParam();
  TextEngine e;
  // The stack comes before the window, because Top() picks the level by it; the other way round
  // the window would be written to level 0.
  e.SwWk.stack = c.stack;
  e.SwWk.Top().Rno_0 = c.top;
  e.Gwk.gauge_hp = c.gauge;
  e.SwWk.req = SW_REQ_RT_TMAIN;  // a pending request: replaced on acceptance, kept on refusal
  EXPECT_EQ(e.Sub_window_req(c.req), c.accepted ? 1u : 0u);
  // The return value alone is not enough: a refusal that still overwrote the pending request would
  // lose it.
  EXPECT_EQ(e.SwWk.req, c.accepted ? c.req : std::uint32_t{SW_REQ_RT_TMAIN});
}

// Most rows pair a request with a window that allows it and one that does not. Idle looks at the
// stack depth instead: it passes at level 0 even on the trial window and fails at level 1 even on
// the idle one. A question needs a gauge above zero, so 1 passes while 0 and -3 fail. The 80
// elsewhere just keeps the gauge out of the decision.
INSTANTIATE_TEST_SUITE_P(
    Pairs, SubWindowRouter,
    ::testing::Values(
        RouteCase{"IdleAtTheBottomLevel", SW_REQ_IDLE, SW_HOUTEI, 0, 80, true},
        RouteCase{"IdleOnceALevelIsPushed", SW_REQ_IDLE, SW_IDLE, 1, 80, false},
        RouteCase{"TitleOnAnyWindow", SW_REQ_TITLE, SW_STATUS_3D, 2, 80, true},
        RouteCase{"TitleExitOnTheTitle", SW_REQ_TITLE_EXIT, SW_TITLE, 0, 80, true},
        RouteCase{"TitleExitElsewhere", SW_REQ_TITLE_EXIT, SW_IDLE, 0, 80, false},
        RouteCase{"TrialOnIdle", SW_REQ_HOUTEI, SW_IDLE, 0, 80, true},
        RouteCase{"TrialOnTheLastListedWindow", SW_REQ_HOUTEI, SW_VERIR, 1, 80, true},
        RouteCase{"InvestigationOnLuminol", SW_REQ_TANTEI, SW_LUMINOL, 1, 80, true},
        RouteCase{"InvestigationOnTheTrialWindow", SW_REQ_TANTEI, SW_HOUTEI, 0, 80, false},
        RouteCase{"ChoiceOnTheTrialWindow", SW_REQ_SELECT, SW_HOUTEI, 0, 80, true},
        RouteCase{"ChoiceOnTalk", SW_REQ_SELECT, SW_KAIWA, 1, 80, true},
        RouteCase{"ChoiceOnIdle", SW_REQ_SELECT, SW_IDLE, 0, 80, false},
        RouteCase{"ChoiceExitOnTheChoiceWindow", SW_REQ_SELECT_EXIT, SW_SELECT, 1, 80, true},
        RouteCase{"ChoiceExitElsewhere", SW_REQ_SELECT_EXIT, SW_HOUTEI, 0, 80, false},
        RouteCase{"QuestionWithLife", SW_REQ_QUEST, SW_HOUTEI, 0, 1, true},
        RouteCase{"QuestionWithAnEmptyGauge", SW_REQ_QUEST, SW_HOUTEI, 0, 0, false},
        RouteCase{"FirstQuestionWithANegativeGauge", SW_REQ_QUEST_FIRST, SW_HOUTEI, 0, -3, false},
        RouteCase{"InspectOnInvestigation", SW_REQ_INSPECT, SW_TANTEI, 0, 80, true},
        RouteCase{"StatusOnTheTrialWindow", SW_REQ_STATUS, SW_HOUTEI, 0, 80, true},
        RouteCase{"StatusOverItself", SW_REQ_STATUS, SW_STATUS, 1, 80, false},
        RouteCase{"StatusExitFromDetail", SW_REQ_STATUS_EXIT, SW_STATUS_DETAIL, 2, 80, true},
        RouteCase{"PointOnPoint", SW_REQ_POINT, SW_POINT, 1, 80, true},
        RouteCase{"MessageExitOnAnyWindow", SW_REQ_MESS_EXIT, SW_QUEST, 1, 80, true},
        RouteCase{"InvestigationExitNever", SW_REQ_TANTEI_EXIT, SW_TANTEI, 0, 80, false},
        RouteCase{"AttackNever", SW_REQ_ATTACK, SW_ATTACK, 0, 80, false},
        RouteCase{"MovieThrustNever", SW_REQ_MOVIE_THRUST, SW_IDLE, 0, 80, false},
        RouteCase{"PerceiveNever", SW_REQ_MINUKU, SW_IDLE, 0, 80, false},
        RouteCase{"MixerExitIsTheLastInRange", SW_REQ_MIXER_EXIT, SW_IDLE, 0, 80, true},
        RouteCase{"NoneIsRefused", SW_REQ_NONE, SW_IDLE, 0, 80, false},
        RouteCase{"BeyondTheRangeIsRefused", SW_REQ_UDEWA_FORCE, SW_IDLE, 0, 80, false},
        RouteCase{"FarOutOfRangeIsRefused", 4000, SW_IDLE, 0, 80, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SubWindowRequests, EveryNumberOutsideTheRouterIsRefusedOnEveryWindow) {
  TextEngine e;
  // 256 + SW_REQ_TITLE has the title request in its low byte, and that one is accepted on any
  // window. It is refused only if the full number is checked before it is stored in a narrower
  // field.
  for (std::uint32_t r : {0u, 89u, 90u, 255u, 256u + SW_REQ_TITLE}) {
    for (std::uint8_t top = 0; top < SW_MAX_STATE; ++top) {
      e.SwWk.Top().Rno_0 = top;
      EXPECT_EQ(e.Sub_window_req(r), 0u) << r << " on " << int(top);
    }
  }
  // Read once after all the pairs: a refused number stored by one of them would remain here.
  EXPECT_EQ(e.SwWk.req, 0);
}

// Three fields can each make the state busy: bar_req, busy and a pending req. Each is put back to
// zero before the next is tried, so every check rests on one field alone.
TEST(SubWindowRequests, BusyWhileARequestWaitsOrAWindowChanges) {
  TextEngine e;
  EXPECT_FALSE(e.Sub_window_busy());
  e.SwWk.bar_req = 1;
  EXPECT_TRUE(e.Sub_window_busy());
  e.SwWk.bar_req = 0;
  e.SwWk.busy = 3;
  EXPECT_TRUE(e.Sub_window_busy());
  e.SwWk.busy = 0;
  // An assertion that stops the test, because without an accepted request the last check would
  // have nothing to be busy with.
  ASSERT_EQ(e.Sub_window_req(SW_REQ_TITLE), 1u);
  EXPECT_TRUE(e.Sub_window_busy());
}

TEST(SubWindowRequests, StandInWindowsConsumeTheirRequests) {
  TextEngine e;
  e.sub_window();
  // The bar's requests are the sub-window frame's (tests/subwindow).
  // Every window is built now: a slot given the stand-in step shows what a stand-in does.
  constexpr std::uint8_t kStandIn = 17;
  // The step captures the engine by reference, which holds because the table it is stored in
  // belongs to that same engine.
  e.sub_window_proc_tbl[kStandIn] = [&e](kx::engine::SUB_WINDOW_WK& sw) { e.SwStandInConsume(sw); };
  for (std::uint8_t top : {kStandIn}) {
    e.SwWk.Top().Rno_0 = top;
    // The request and the busy mark are both set, and one pass of Sub_window_main has to clear
    // both. Were either left, Sub_window_busy would stay true and a script waiting on it would not
    // go on.
    e.SwWk.req = SW_REQ_SELECT;
    e.SwWk.busy = 1;
    e.Sub_window_main();
    EXPECT_EQ(e.SwWk.req, 0) << int(top);
    EXPECT_FALSE(e.Sub_window_busy());
  }
}

}  // namespace
}  // namespace kxtest
