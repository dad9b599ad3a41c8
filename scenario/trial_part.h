#pragma once
// The courtroom half of a scenario: the trial routine (3), the testimony (5) and the
// cross-examination (6), with the player's keys while the script waits, the two banners and the
// press and present cut-ins.
#include <cstdint>
#include <memory>

#include "engine/global_wk.h"

class Korvex;

namespace kx::scenario {

using kx::engine::GLOBAL_WK;

// Trial routine steps (Rno_1 of routine 3), testimony steps (of 5), cross-examination steps (of 6).
inline constexpr std::uint8_t SAIBAN_INIT = 0, SAIBAN_MAIN = 1, SAIBAN_EXIT = 2, SAIBAN_WAIT = 3;
inline constexpr std::uint8_t TESTIMONY_INIT = 0, TESTIMONY_MAIN = 1, TESTIMONY_EXIT = 2, TESTIMONY_OBJ_SET = 3,
                              TESTIMONY_WAIT = 4;
inline constexpr std::uint8_t QUESTIONING_INIT = 0, QUESTIONING_MAIN = 1, QUESTIONING_EXIT = 2,
                              QUESTIONING_OBJ_SET = 3, QUESTIONING_YUSABURI = 4, QUESTIONING_TUKITUKERU = 5;

// One per engine; the installed routines hold it.
class TrialPart {
 public:
  explicit TrialPart(Korvex& k) : k_(k) {}

  void Saiban_part(GLOBAL_WK& g);
  void Testimony(GLOBAL_WK& g);
  void Questioning(GLOBAL_WK& g);

  // The steps, by table.
  void saiban_init(GLOBAL_WK& g);
  void saiban_main(GLOBAL_WK& g);
  // The scenario's end (scenario_end.cpp).
  void saiban_exit(GLOBAL_WK& g);
  void testimony_init(GLOBAL_WK& g);
  void testimony_main(GLOBAL_WK& g);
  void testimony_exit(GLOBAL_WK& g);
  void testimony_obj_set(GLOBAL_WK& g);
  void questioning_init(GLOBAL_WK& g);
  void questioning_main(GLOBAL_WK& g);
  void questioning_obj_set(GLOBAL_WK& g);
  void questioning_yusaburi(GLOBAL_WK& g);
  void questioning_tukitukeru(GLOBAL_WK& g);
  // The waits: the routine rests until the script changes the routine numbers.
  void idle(GLOBAL_WK&) {}
  // The testimony's rest, which a testimony without its banner leaves at its first page.
  void testimony_wait(GLOBAL_WK& g);

 private:
  Korvex& k_;
};

// The testimony mark: 0 shows it, 1 lets it leave, 2 removes it.
void Disp_testimony(Korvex& k, std::uint32_t flag);
void questioning_hyde_arrow(Korvex& k);
// The court-record key is refused by the status flag or a scroll that does not allow it.
bool CheckNoteKey(const Korvex& k);
// Puts the trial routines into the engine's table.
void InstallTrial(Korvex& k, std::shared_ptr<TrialPart> trial);

}  // namespace kx::scenario
