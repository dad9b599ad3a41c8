#pragma once
// The opening demos' frame: the script's opcode hands the demo of opdemo_no its cut op_rno_0
// every frame; a cut ends by moving the script past the opcode.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <string>

#include "engine/message_wk.h"
#include "engine/step_table.h"
#include "platform/log.h"

class Korvex;

namespace kx::nitro {
struct OBJ_WORK;
}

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
  // Whether op_rno_1 names a row of the cut's step table; a miss is logged once per table, step
  // and engine for demo `no`, and the caller ends the cut (op_rno_0 unless `cut` names it).
  template <class Steps>
  bool HasStep(const MESSAGE_WK& mess, const Steps& steps, std::uint32_t no, int cut = -1) {
    if (mess.op_rno_1 < std::size(steps) && std::data(steps)[mess.op_rno_1]) return true;
    const int named = cut < 0 ? static_cast<int>(mess.op_rno_0) : cut;
    const std::string what = "opening demo " + std::to_string(no) + " cut " + std::to_string(named) + " step";
    kx::engine::StepRow(Reports(), steps, mess.op_rno_1, {what.c_str(), kx::engine::StepPolicy::End});
    return false;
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
  kx::engine::StepReports& Reports();
  Korvex& k_;
  std::array<Dispatcher, DEMOS + 1> demos_{};  // by opdemo_no, 0 none
  std::array<bool, DEMOS + 1> loggedMissing_{};
  bool loggedBadNo_ = false;
  std::set<std::string> loggedKinds_, loggedObjectKinds_;
};

// The object works a demo takes from the pool and the ones it waits on; a missing one is
// logged once per object for the whole run.
class DemoObjects {
 public:
  DemoObjects(Korvex& k, std::uint32_t no) : k_(k), no_(no) {}
  kx::nitro::OBJ_WORK* Set(std::uint16_t id);
  kx::nitro::OBJ_WORK* Find(std::uint16_t id);

 private:
  Korvex& k_;
  std::uint32_t no_;
  std::set<std::uint16_t> logged_;
};

// A demo whose cuts are tables of steps on its own work record, made by its cut 0, and whose
// empty object pool is logged once a cut.
class RecordDemoBase {
 protected:
  // `poolOutcome` says in the log what becomes of an object the pool could not give.
  RecordDemoBase(Korvex& k, OpeningDemos& frame, std::uint32_t no, const char* poolOutcome)
      : k_(k), frame_(frame), no_(no), poolOutcome_(poolOutcome) {}

  // Ends the cut; the next one logs an empty pool again.
  void Advance(MESSAGE_WK& mess);
  kx::nitro::OBJ_WORK* SetObject(std::uint32_t id);

  Korvex& k_;
  OpeningDemos& frame_;
  const std::uint32_t no_;
  int cut_ = 0;  // set by the demo's dispatch

 private:
  const char* poolOutcome_;
  int poolLoggedCut_ = -1;  // the cut whose full pool was logged
};

// Demo's steps run on its record of kind Record (named `kind` in the log).
template <class Demo, class Record>
class RecordDemo : public RecordDemoBase {
 protected:
  using Step = void (Demo::*)(MESSAGE_WK&, Record&);

  RecordDemo(Korvex& k, OpeningDemos& frame, std::uint32_t no, const char* kind, const char* poolOutcome)
      : RecordDemoBase(k, frame, no, poolOutcome), kind_(kind) {}

  // op_rno_1's step; a missing record or a step past the table ends the cut.
  void RunSteps(MESSAGE_WK& mess, std::span<const Step> steps) {
    Record* w = frame_.CutWork<Record>(mess, kind_);
    if (!w) return;
    if (!frame_.HasStep(mess, steps, no_)) {
      Advance(mess);
      return;
    }
    (static_cast<Demo*>(this)->*steps[mess.op_rno_1])(mess, *w);
  }

 private:
  const char* kind_;
};

}  // namespace kx::cinema
