/*
 * Hands the script's opening-demo opcode to the dispatcher registered under opdemo_no and gives
 * the demos shared ways to take objects and end cuts. A number with no dispatcher has its cut
 * ended, which moves the script on. As the same call returns frame after frame, each failure is
 * remembered and logged once per number, object or cut.
 */
#include "cinema/opening_demo_frame.h"

#include "engine/korvex.h"

namespace kx::cinema {

void OpeningDemos::SetDemo(std::uint32_t no, Dispatcher d) {
  if (no == 0 || no > DEMOS) {
    plat::LogError("opening demo " + std::to_string(no) + " does not exist; no dispatcher set");
    return;
  }
  demos_[no] = std::move(d);
}

void OpeningDemos::OpDemoMain(MESSAGE_WK& mess) {
  const std::uint32_t no = mess.opdemo_no;
  if (no == 0 || no > DEMOS) {
    // The opcode would stand on this demo for ever.
    if (!loggedBadNo_) plat::LogError("opening demo " + std::to_string(no) + " does not exist; its cut is skipped");
    loggedBadNo_ = true;
    EndCut(mess);
    return;
  }
  // A std::function that was never assigned tests false, so a demo without SetDemo lands here.
  if (!demos_[no]) {
    if (!loggedMissing_[no]) plat::LogError("opening demo " + std::to_string(no) + " has no cuts yet; its cut is skipped");
    loggedMissing_[no] = true;
    EndCut(mess);
    return;
  }
  demos_[no](k_, mess);
}

kx::engine::StepReports& OpeningDemos::Reports() { return kx::engine::StepReportsOf(k_.libraryStates); }

// Shares logged_ with Find, so an id reported by one is not reported again by the other.
kx::nitro::OBJ_WORK* DemoObjects::Set(std::uint16_t id) {
  kx::nitro::OBJ_WORK* o = k_.Obj.KX_ObjSet(id);
  if (!o && logged_.insert(id).second)
    plat::LogError("opening demo " + std::to_string(no_) + ": no object work for object " + std::to_string(id) +
                   "; left out");
  return o;
}

kx::nitro::OBJ_WORK* DemoObjects::Find(std::uint16_t id) {
  kx::nitro::OBJ_WORK* o = k_.KX_FindObjWork(id);
  if (!o && logged_.insert(id).second)
    plat::LogError("opening demo " + std::to_string(no_) + ": object " + std::to_string(id) +
                   " is missing; its wait ends");
  return o;
}

void RecordDemoBase::Advance(MESSAGE_WK& mess) {
  OpeningDemos::EndCut(mess);
  poolLoggedCut_ = -1;
}

// Names the first object refused in a cut; later refusals in that cut return null silently.
kx::nitro::OBJ_WORK* RecordDemoBase::SetObject(std::uint32_t id) {
  kx::nitro::OBJ_WORK* o = k_.Obj.KX_ObjSet(id);
  if (!o && poolLoggedCut_ != cut_) {
    plat::LogError("opening demo " + std::to_string(no_) + " cut " + std::to_string(cut_) +
                   ": no object work for object " + std::to_string(id) + "; " + poolOutcome_);
    poolLoggedCut_ = cut_;
  }
  return o;
}

}  // namespace kx::cinema
