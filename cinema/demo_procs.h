#pragma once
// The script's demo procedures: 128 slots run once a logical frame by op_para while op_workno
// is 98, each ending itself, releasing the script or staying active until the next demo.
#include <array>
#include <cstdint>
#include <functional>

#include "cinema/evidence_demo.h"
#include "display/cell/obj_work.h"
#include "engine/message_wk.h"

class Korvex;

namespace kx::cinema {

using kx::engine::MESSAGE_WK;

class DemoProcs {
 public:
  static constexpr std::size_t SLOTS = 128;
  static constexpr std::uint16_t SIGNAL_CUT_IN_END = 0xFFFC;  // the next message ends the cut-in
  static constexpr std::uint16_t SIGNAL_MALLET = 0xFFFE;
  static constexpr std::uint8_t DONE = 99;

  explicit DemoProcs(Korvex& k);

  // Runs slot op_para.
  void Demo_proc(MESSAGE_WK& pS);
  // End: the procedure's work cleared, nothing runs any more.
  static void op_proc_exit(MESSAGE_WK& pMess);
  // Release the script: it stops waiting and reads past the opcode.
  static void Release(MESSAGE_WK& pS);
  static void MoveNextScript(MESSAGE_WK& scp);

  // The title card's steps on `step` and `timer`; 1 when finished.
  int demo_SetTitle(std::uint8_t WinType, std::uint16_t no, std::uint16_t& step, std::uint16_t& timer,
                    int use_master_fade);
  // The cut-in's object by a1: [35, 35, 37], 35 beyond the table; 50 for 35 when the second
  // lawyer is on.
  static std::uint16_t CutInObjId(std::uint16_t a1, std::uint32_t status_flag0);

  EvidenceDemo evidence;  // slot 5
  std::function<void(MESSAGE_WK&)> ending;  // slot 6; unset, it ends at once

 private:
  using Handler = void (DemoProcs::*)(MESSAGE_WK&);
  Korvex& k_;
  std::array<Handler, SLOTS> tbl_{};

  void demo_dummy(MESSAGE_WK& pS) { op_proc_exit(pS); }
  void demo_stay(MESSAGE_WK&) {}
  void demo_proc01(MESSAGE_WK& pS);
  void demo_proc02(MESSAGE_WK& pS);
  void demo_proc03(MESSAGE_WK& pS);
  void demo_proc04(MESSAGE_WK& pS);
  void demo_proc05(MESSAGE_WK& pS);
  void demo_proc06(MESSAGE_WK& pS) { ending ? ending(pS) : op_proc_exit(pS); }
  void demo_proc07(MESSAGE_WK& pS);
  void demo_proc08(MESSAGE_WK& pS);
  void demo_proc09(MESSAGE_WK& pS);
  void demo_proc0a(MESSAGE_WK& pS);
  void demo_proc0b(MESSAGE_WK& pS);
  void demo_proc0c(MESSAGE_WK& pS);
  void demo_proc0d(MESSAGE_WK& pS) { MoveNextScript(pS); }
  void demo_proc0e(MESSAGE_WK& pS);
  void demo_proc0f(MESSAGE_WK& pS);
  void demo_proc11(MESSAGE_WK& pS);
  void demo_proc12(MESSAGE_WK& pS);
  void demo_proc13(MESSAGE_WK& pS);
  void demo_proc14(MESSAGE_WK& pS);
  void demo_proc3a(MESSAGE_WK& pS);
  void demo_proc3d(MESSAGE_WK& pS);
  void demo_proc3e(MESSAGE_WK& pS);
  void demo_proc43(MESSAGE_WK& pS);
  void demo_proc65(MESSAGE_WK& pS);
  void demo_proc67(MESSAGE_WK& pS);
  void demo_proc68(MESSAGE_WK& pS);
  void demo_proc71(MESSAGE_WK& pS);
  void demo_proc72(MESSAGE_WK& pS);
  void demo_proc73(MESSAGE_WK& pS);
  void demo_proc77(MESSAGE_WK& pS);
  void demo_proc78(MESSAGE_WK& pS);
  void demo_proc79(MESSAGE_WK& pS);
  void demo_proc7a(MESSAGE_WK& pS);

  void Mallet_Init();
  void mallet_sub(MESSAGE_WK& pS);
  static void mallet_finish(MESSAGE_WK& pS);
  // The gavel's first frame; true when this was it.
  bool MalletStart(MESSAGE_WK& pS);
  void MalletFirstStrike(MESSAGE_WK& pS);
  void icon_force_close();
  kx::nitro::OBJ_WORK* FindOrGetObjWork(std::uint32_t objId);
  void CutInCommon(MESSAGE_WK& pS, std::uint16_t id);
};

}  // namespace kx::cinema
