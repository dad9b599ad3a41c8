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

  // head and tail may come from a damaged save: every use masks them into the ring.
  static constexpr std::uint32_t Wrap(std::uint32_t i) { return i & (QUEUE_NUM - 1); }
  bool Empty() const { return Wrap(head) == Wrap(tail); }
  bool Full() const { return Wrap(tail + 1) == Wrap(head); }
  // A full queue drops the motion (false).
  bool Push(std::uint16_t seq) {
    if (Full()) return false;
    playSeq[Wrap(tail)] = seq;
    tail = Wrap(tail + 1);
    return true;
  }
  // The next motion, taken off the queue; the queue must not be empty.
  std::uint16_t Pop() {
    const std::uint16_t seq = playSeq[Wrap(head)];
    head = Wrap(head + 1);
    return seq;
  }
  void Drop() { head = tail; }

  void Clear() { *this = MotionPlayer{}; }
  void CopyTo(MotionPlayer& dest) const { dest = *this; }
};

}  // namespace kx::engine
