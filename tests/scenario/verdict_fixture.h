/*
 * Steps the engine's game routines one call at a time and keeps what they ask for in plain vectors
 * and counters. A test places the routine numbers with At, runs Routine, then compares Rno, the
 * records and the reported errors. The error reporter outlives a fixture, so the constructor
 * installs it and the destructor takes it away.
 */
#pragma once
// The game-over, verdict and scenario-end routines on an engine without screens, with its
// sounds, music requests and sub-window requests recorded and the save folder in a temp dir.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "app/framework/app_error.h"
#include "engine/korvex.h"
#include "tests/support/frame_host.h"
#include "tests/support/game_engine.h"

namespace kxtest {

class VerdictEngine : public kxtest::BareKorvex {
 public:
  void Se_play(std::uint32_t se_no) override { sounds.push_back(se_no); }
  void BgmRequest(std::uint32_t tune, std::uint32_t time, std::uint32_t vol) override {
    music.push_back({tune, time, vol});
  }
  // BgmRequest does not change this answer; a test that needs a tune playing sets the value
  // itself.
  std::uint32_t BgmStatus() const override { return playing; }
  void BgmPause(std::uint32_t time) override { pauses.push_back(time); }
  void lifegauge_end() override { ++gaugeEnds; }
  void lifegauge_set_move(std::uint8_t state, int prm) override { gaugeMoves.push_back(state), (void)prm; }
  void RequestUnloadAssets() override { ++unloads; }
  std::vector<std::uint32_t> sounds, pauses;
  std::vector<std::array<std::uint32_t, 3>> music;
  std::vector<std::uint8_t> gaugeMoves;
  std::uint32_t playing = 0;
  int gaugeEnds = 0, unloads = 0;
};

inline FrameHost::Options VerdictHost() {
  FrameHost::Options o;
  o.installGame = false;
  return o;
}

class VerdictTest : public testing::Test {
 protected:
  VerdictTest() : fh(VerdictHost()) {
    k = std::make_unique<VerdictEngine>();
    k->Obj.Obj_init();
    kxtest::InstallLibraries(*k);
    k->CreateDirectory();
    SetAppErrorReporter([this](AppErrorType t) { reported.push_back(t); });
  }
  // The reporter captured this fixture and would write into a dead vector if it stayed.
  ~VerdictTest() override { SetAppErrorReporter(nullptr); }
  void At(int r0, int r1, int r2 = 0, int r3 = 0) {
    Korvex::SET_RNO_0123(k->Gwk, static_cast<std::uint8_t>(r0), static_cast<std::uint8_t>(r1),
                         static_cast<std::uint8_t>(r2), static_cast<std::uint8_t>(r3));
  }
  void Routine(int n = 1) {
    // Rno_0 is read again on each pass, so a routine that changes it sends the next pass to
    // another entry.
    for (int i = 0; i < n; ++i) k->game_proc_tbl[k->Gwk.Rno_0](k->Gwk);
  }
  std::array<std::uint8_t, 4> Rno() const { return {k->Gwk.Rno_0, k->Gwk.Rno_1, k->Gwk.Rno_2, k->Gwk.Rno_3}; }

  FrameHost fh;
  std::unique_ptr<VerdictEngine> k;
  std::vector<AppErrorType> reported;  // a failed save write
};

}  // namespace kxtest
