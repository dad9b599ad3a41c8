#pragma once
// What the 3D examination window asks of the evidence table, its hit test and its close-ups.
// Unset: nothing is examined.
// Provider: scenario/  Callers: subwindow/
#include <cstdint>
#include <functional>

#include "display/graphics/model3d_work.h"
#include "platform/math.h"

namespace kx::engine {

// What the examination reads of the chosen row's working copy (its close-ups may rewrite it).
struct EvidenceEntry {
  plat::Vec3 i_pos{};
  std::uint32_t msgId = 0;
  bool demoFunc = false;  // the row has a demo of its own
};

struct EvidenceLinks {
  std::function<void(std::uint8_t)> Set_evidence_id;
  std::function<std::uint8_t()> Get_evidence_id;
  // The chosen row's copy, its model loaded and put into its first pose; false without one.
  std::function<bool()> Start;
  std::function<std::uint8_t(int, int)> EvidenceHitCheck;
  std::function<void()> EvidenceDemoReset;
  std::function<void()> EvidenceDemoSkipOff;
  std::function<bool()> EvidenceDemoMain;
  // The message the working copy shows after its close-up.
  std::function<std::uint32_t()> MessageId;
  // The model Start loaded (none without one) and the working copy's fields.
  std::function<kx::graphics::OBJ3D_WORK*()> Model;
  std::function<EvidenceEntry()> Entry;
  // The examination is over: its model is released, nothing is examined until the next Start.
  std::function<void()> End;
};

}  // namespace kx::engine
