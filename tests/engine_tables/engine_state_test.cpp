/*
 * Checks the tables that change during play and the reset that restores them. All tests work on
 * the one state returned by EngineTables, so a change made through a lookup is visible in every
 * other.
 */
#include <gtest/gtest.h>

#include "tables/engine/engine_state.h"
#include "tests/support/log_capture.h"

namespace kx::tables {
namespace {

// Resets after each test, even a failed one, so that no change reaches the next test.
class EngineState : public testing::Test {
 protected:
  void TearDown() override { ResetEngineTableState(); }
};

TEST_F(EngineState, BuiltState) {
  // Tests outside this fixture may have changed the shared state earlier, so the start values are
  // restored first.
  ResetEngineTableState();
  const EngineTableState& s = EngineTables();
  EXPECT_EQ(s.bgAttrBuff.size(), 295u);
  for (auto w : s.bgAttrBuff) EXPECT_EQ(w, 0u);
  EXPECT_EQ(s.sp_tbl_state, kSpTblInitialState);
  EXPECT_EQ(s.bar_info_tbl[0], (BAR_INFO{0, -32, 0}));
  EXPECT_EQ(s.bar_info_tbl[1], (BAR_INFO{0, 256, 0}));
  EXPECT_EQ(s.tp_fast_mes_timer, 0);
  for (std::size_t t = 0; t < s.callBacks.size(); ++t) {
    EXPECT_EQ(s.callBacks[t].size(), kCinemaCallBackTables[t].length);
    for (const auto& r : s.callBacks[t]) {
      EXPECT_EQ(r.FreamNo, 0u);
      EXPECT_FALSE(r.func);
    }
  }
}

// A reboot puts every field back, and the rows keep their addresses for the records holding them.
TEST_F(EngineState, ResetRestoresWhatTheGameChanged) {
  EngineTableState& s = EngineTables();
  const auto* bar = &s.bar_info_tbl[0];
  const auto* row = CinemaCallBacks(CinemaCallBackId::Op1Mov12).data();
  s.bgAttrBuff[12] = 0x80000021;
  s.sp_tbl_state[5].scale = 50;
  s.sp_tbl_state[5].timer = 9;
  s.bar_info_tbl[0].base_h = 10;
  int fired = 0;
  // The callback refers to the local counter, so it must be gone before this test returns; the
  // reset below removes it.
  CinemaCallBacks(CinemaCallBackId::Op1Mov12)[0] = {1, [&](std::uint32_t) { ++fired; }};
  s.tp_fast_mes_timer = 30;
  EXPECT_EQ(BgAttrWord(12), 0x80000021u);

  ResetEngineTableState();
  EXPECT_EQ(BgAttrWord(12), 0u);
  EXPECT_EQ(s.sp_tbl_state[5], kSpTblInitialState[5]);
  EXPECT_EQ(s.bar_info_tbl[0].base_h, -32);
  EXPECT_FALSE(CinemaCallBacks(CinemaCallBackId::Op1Mov12)[0].func);
  EXPECT_EQ(s.tp_fast_mes_timer, 0);
  EXPECT_EQ(&s.bar_info_tbl[0], bar);
  // The reset must refill rows in place, because a new allocation would leave pointers held
  // elsewhere dangling.
  EXPECT_EQ(CinemaCallBacks(CinemaCallBackId::Op1Mov12).data(), row);
  // Clearing a row must not call its callback.
  EXPECT_EQ(fired, 0);
}

TEST_F(EngineState, FilmsReachTheirLiveCallbackRows) {
  auto rows = FilmCallBacks(0);
  ASSERT_TRUE(rows.has_value());
  EXPECT_EQ(rows->data(), CinemaCallBacks(CinemaCallBackId::Op1Mov00).data());
  EXPECT_EQ(rows->size(), 5u);
  // Film 1 has no callback table, which gives an empty optional and not an empty list.
  EXPECT_FALSE(FilmCallBacks(1).has_value());
  EXPECT_EQ(FilmCallBacks(13)->data(), CinemaCallBacks(CinemaCallBackId::Op1Mov00_m).data());
}

TEST_F(EngineState, BackgroundPastTheCacheIsNoneAndLogged) {
  kxtest::ErrorLogCapture log;
  EXPECT_EQ(BgAttrWord(295), std::nullopt);
  EXPECT_EQ(log.errors.size(), 1u);
}

}  // namespace
}  // namespace kx::tables
