#include "cinema/opening_demo_frame.h"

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
  if (!demos_[no]) {
    if (!loggedMissing_[no]) plat::LogError("opening demo " + std::to_string(no) + " has no cuts yet; its cut is skipped");
    loggedMissing_[no] = true;
    EndCut(mess);
    return;
  }
  demos_[no](k_, mess);
}

}  // namespace kx::cinema
