#pragma once
// The character motion queue saved with the global record: a ring of 32 sequence numbers,
// empty when head equals tail, full one short of that (31 usable entries).
#include <array>
#include <cstdint>
#include <string_view>

namespace kx::engine {

struct MotionPlayer {
  static constexpr int QUEUE_NUM = 32;

  std::uint32_t head = 0;  // next motion to play
  std::uint32_t tail = 0;  // where the next motion is queued
  std::array<std::uint16_t, QUEUE_NUM> playSeq{};

  static constexpr std::string_view kSerialName = "Korvex::MotionPlayer";
  template <class V>
  void Visit(V& v) {
    v("head", head);
    v("tail", tail);
    v("playSeq", playSeq);
  }

  void Clear() { *this = MotionPlayer{}; }
  void CopyTo(MotionPlayer& dest) const { dest = *this; }
};

}  // namespace kx::engine
