#pragma once
// The secret lock flow: step 11 of the investigation routine, from the chains' appearance over
// the locked person through the presents that break the locks to the unlock, the giving up or
// the life running out, each back to the talk step. The chains themselves are the engine's
// lock display, driven through SLOCK_CTRL.status.
#include <cstdint>
#include <vector>

#include "engine/global_wk.h"
#include "scenario/routine_table.h"

class Korvex;

namespace kx::scenario {

// Rno_2 of the lock step.
inline constexpr std::uint8_t SLOCK_RNO_INIT = 0, SLOCK_RNO_APPEAR = 1, SLOCK_RNO_MAIN = 2,
                              SLOCK_RNO_ANSWER_CORRECT = 3, SLOCK_RNO_ANSWER_WRONG = 4,
                              SLOCK_RNO_ANSWER_CANCEL = 5, SLOCK_RNO_UNLOCK_ALL = 6, SLOCK_RNO_CANCEL = 7,
                              SLOCK_RNO_APPEAR_ONLY = 8, SLOCK_RNO_DIE = 9;

class SecretLock {
 public:
  explicit SecretLock(Korvex& k) : k_(k) {}

  void tantei_slock(kx::engine::GLOBAL_WK& g);

  void slock_init(kx::engine::GLOBAL_WK& g);
  void slock_appear(kx::engine::GLOBAL_WK& g);
  void slock_main(kx::engine::GLOBAL_WK& g);
  void slock_answer_correct(kx::engine::GLOBAL_WK& g);
  void slock_answer_wrong(kx::engine::GLOBAL_WK&) {}
  void slock_answer_cancel(kx::engine::GLOBAL_WK&) {}
  void slock_unlock_all(kx::engine::GLOBAL_WK& g);
  void slock_cancel(kx::engine::GLOBAL_WK& g);
  void slock_appear_only(kx::engine::GLOBAL_WK& g);
  void slock_die(kx::engine::GLOBAL_WK& g);

 private:
  using Step = void (SecretLock::*)(kx::engine::GLOBAL_WK&);
  // R opens the court record while the lock waits for a present.
  void NoteKey(kx::engine::GLOBAL_WK& g);
  // The giving up's and the life's end: from the last message's end, the screens fade out,
  // the lock display leaves, they fade in again and the talk step resumes. `from` is the
  // sub-step the shared part starts at; `time` the fades' frame interval.
  bool LeaveSteps(kx::engine::GLOBAL_WK& g, std::uint8_t from, std::uint32_t time);
  static void ToTalk(kx::engine::GLOBAL_WK& g);

  Korvex& k_;
  std::vector<Step> tantei_slock_tbl;  // built on first use
  RoutineGuard guard_{"secret lock step"};
};

}  // namespace kx::scenario
