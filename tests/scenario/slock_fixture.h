#pragma once
// The secret lock on an engine without screens, installed as the shell installs it, with its
// sounds, life-gauge moves and message window types recorded. The lock display is played by
// the test: Display() ends the state the flow asked for as the display would.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "engine/korvex.h"
#include "scenario/secret_lock.h"
#include "tests/support/game_engine.h"

namespace kxtest {

class SlockEngine : public kxtest::BareKorvex {
 public:
  void Se_play(std::uint32_t se_no) override { sounds.push_back(se_no); }
  void lifegauge_set_move(std::uint8_t state, int prm) override {
    gauge.push_back({state, prm});
    Korvex::lifegauge_set_move(state, prm);
  }
  std::vector<std::uint32_t> sounds;
  std::vector<std::pair<std::uint8_t, int>> gauge;
};

class SlockTest : public testing::Test {
 protected:
  void SetUp() override {
    k = std::make_unique<SlockEngine>();
    k->Obj.Obj_init();
    kxtest::InstallLibraries(*k);
    auto& lock = k->Gwk.slock[1];
    lock.status = 1, lock.key_num = lock.level = 3, lock.pl_id = 10, lock.room = 5;
    lock.start_mes = 130, lock.cancel_mes = 131, lock.wrong_mes = 132, lock.die_mes = 133;
    k->Gwk.slock_no = 1;
  }
  void At(int r2, int r3 = 0) {
    Korvex::SET_RNO_0123(k->Gwk, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_SLOCK, static_cast<std::uint8_t>(r2),
                         static_cast<std::uint8_t>(r3));
  }
  void Routine(int n = 1) {
    for (int i = 0; i < n; ++i) k->game_proc_tbl[k->Gwk.Rno_0](k->Gwk);
  }
  // The display's answer to the state the flow set: a broken lock and the state's end.
  void Display() {
    auto& c = *k->Gwk.slockCtrl;
    if (c.status == kx::nitro::KorvexSlock::SLOCK_STAT_LOCK_DESTROY) --Lock().level;
    c.status = 0;
  }
  kx::engine::SlockData& Lock() { return k->Gwk.slock[k->Gwk.slock_no]; }
  kx::nitro::SLOCK_CTRL& Ctrl() { return *k->Gwk.slockCtrl; }
  std::array<std::uint8_t, 4> Rno() const { return {k->Gwk.Rno_0, k->Gwk.Rno_1, k->Gwk.Rno_2, k->Gwk.Rno_3}; }
  static constexpr std::array<std::uint8_t, 4> kTalk{Korvex::RNO0_TANTEI, 8, 3, 0};

  std::unique_ptr<SlockEngine> k;
};

}  // namespace kxtest
