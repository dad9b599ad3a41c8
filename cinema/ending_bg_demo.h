#pragma once
// Demo procedure 6: step 0 darkens and ends the story movie; step 3 plays an ending set on the
// upper screen (a base background, pictures cross-faded over it, the character sliding in with
// its background, which stays as the story background). Words 0 to 2 of all_work are the step,
// the set and the picture; all_work3 counts frames.
#include <array>
#include <cstdint>

#include "cinema/vx_ctrl.h"
#include "cinema/vx_movie.h"
#include "engine/message_wk.h"
#include "tables/engine/demo_tables.h"

class Korvex;

namespace kx::cinema {

class EndingBgDemo {
 public:
  static constexpr std::uint16_t STEPS = 14;

  EndingBgDemo(Korvex& k, VxCtrl& ctrl, VxMovie& vxm) : k_(k), ctrl_(ctrl), vxm_(vxm) {}
  void demo_proc06(kx::engine::MESSAGE_WK& pS);

 private:
  using Row = kx::tables::ENDING_BG_SET_TBL;
  using Handler = void (EndingBgDemo::*)(kx::engine::MESSAGE_WK&, const Row&);
  static const std::array<Handler, STEPS> kStepTbl;

  void End(kx::engine::MESSAGE_WK& pS);
  void step00(kx::engine::MESSAGE_WK& pS, const Row& row);
  void step01(kx::engine::MESSAGE_WK& pS, const Row& row);
  void step02(kx::engine::MESSAGE_WK&, const Row&) {}
  void step03(kx::engine::MESSAGE_WK& pS, const Row& row);
  void step04(kx::engine::MESSAGE_WK& pS, const Row& row);
  void step05(kx::engine::MESSAGE_WK& pS, const Row& row);
  void step06(kx::engine::MESSAGE_WK& pS, const Row& row);
  void step07(kx::engine::MESSAGE_WK& pS, const Row& row);
  void step08(kx::engine::MESSAGE_WK& pS, const Row& row);
  void step09(kx::engine::MESSAGE_WK& pS, const Row& row);
  void step10(kx::engine::MESSAGE_WK& pS, const Row& row);
  void step11(kx::engine::MESSAGE_WK& pS, const Row& row);
  void step12(kx::engine::MESSAGE_WK& pS, const Row& row);
  void step13(kx::engine::MESSAGE_WK& pS, const Row&) { End(pS); }

  Korvex& k_;
  VxCtrl& ctrl_;
  VxMovie& vxm_;
};

}  // namespace kx::cinema
