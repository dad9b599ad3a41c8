#pragma once
// The opening demos' frame: the script's opcode hands the demo of opdemo_no its cut op_rno_0
// every frame; a cut ends by moving the script past the opcode.
#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "engine/message_wk.h"
#include "platform/log.h"

class Korvex;

namespace kx::cinema {

using kx::engine::MESSAGE_WK;

class OpeningDemos {
 public:
  static constexpr std::uint32_t DEMOS = 4;
  using Dispatcher = std::function<void(Korvex&, MESSAGE_WK&)>;

  explicit OpeningDemos(Korvex& k) : k_(k) {}

  void OpDemoMain(MESSAGE_WK& mess);
  // Demo no (1 to 4) runs its cuts through d; the cut libraries fill these.
  void SetDemo(std::uint32_t no, Dispatcher d);

  // The script reads the opcode after the cut's next frame; the next cut starts at step 0.
  static void EndCut(MESSAGE_WK& mess) {
    mess.index += 3;
    mess.op_rno_1 = 0;
  }

  // The cut's work record of kind T. A missing one or one of another kind (a restored game
  // hands a plain base record) is logged once and ends the cut at once.
  template <class T>
  T* CutWork(MESSAGE_WK& mess, const char* kind) {
    if (auto* w = dynamic_cast<T*>(mess.pOpDemoWk.get())) return w;
    if (loggedKinds_.insert(kind).second)
      plat::LogError(std::string("opening demo cut ") + std::to_string(mess.op_rno_0) + " has no " + kind +
                     " record; the cut ends");
    EndCut(mess);
    return nullptr;
  }
  // The same reach for a scene object that reads a demo's record: none is logged once and
  // leaves the script where it is.
  template <class T>
  T* ObjectWork(MESSAGE_WK& mess, const char* kind) {
    if (auto* w = dynamic_cast<T*>(mess.pOpDemoWk.get())) return w;
    if (loggedObjectKinds_.insert(kind).second)
      plat::LogError(std::string("opening demo object finds no ") + kind + " record; it does nothing");
    return nullptr;
  }

 private:
  Korvex& k_;
  std::array<Dispatcher, DEMOS + 1> demos_{};  // by opdemo_no, 0 none
  std::array<bool, DEMOS + 1> loggedMissing_{};
  bool loggedBadNo_ = false;
  std::set<std::string> loggedKinds_, loggedObjectKinds_;
};

}  // namespace kx::cinema
