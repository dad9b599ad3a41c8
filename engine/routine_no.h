/*
 * Base for records that carry routine numbers: it visits, clears and copies the current set and
 * the backup together, and derived records extend Clear and CopyTo for their own fields.
 */
#pragma once
// The four routine numbers that select a game routine and its steps, with one backup set.
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace kx::engine {

struct RoutineNo {
  std::uint8_t Rno_0 = 0, Rno_1 = 0, Rno_2 = 0, Rno_3 = 0;
  std::uint8_t Rno_0_bk = 0, Rno_1_bk = 0, Rno_2_bk = 0, Rno_3_bk = 0;

  static constexpr std::string_view kSerialName = "RoutineNo";
  template <class V>
  void Visit(V& v) {
    v("Rno_0", Rno_0);
    v("Rno_1", Rno_1);
    v("Rno_2", Rno_2);
    v("Rno_3", Rno_3);
    v("Rno_0_bk", Rno_0_bk);
    v("Rno_1_bk", Rno_1_bk);
    v("Rno_2_bk", Rno_2_bk);
    v("Rno_3_bk", Rno_3_bk);
  }

  virtual ~RoutineNo() = default;
  virtual void Clear() {
    Rno_0 = Rno_1 = Rno_2 = Rno_3 = 0;
    Rno_0_bk = Rno_1_bk = Rno_2_bk = Rno_3_bk = 0;
  }
  virtual void CopyTo(RoutineNo& dest) const { CopyRoutineTo(dest); }

 protected:
  // Protected, so a plain RoutineNo can't be created or assigned from outside, which would slice a
  // derived record.
  RoutineNo() = default;
  RoutineNo(const RoutineNo&) = default;
  RoutineNo& operator=(const RoutineNo&) = default;
  // Copies just these eight numbers; whatever else a derived dest holds stays as it was.
  void CopyRoutineTo(RoutineNo& dest) const {
    dest.Rno_0 = Rno_0, dest.Rno_1 = Rno_1, dest.Rno_2 = Rno_2, dest.Rno_3 = Rno_3;
    dest.Rno_0_bk = Rno_0_bk, dest.Rno_1_bk = Rno_1_bk, dest.Rno_2_bk = Rno_2_bk, dest.Rno_3_bk = Rno_3_bk;
  }
};

}  // namespace kx::engine
