// Witness opcodes: the row of the witness table the next 0x5e shows, and the showing, which
// for the special rows from R_M_SET_NO on also runs the window's demo at once.
#include <algorithm>
#include <string>

#include "engine/korvex.h"
#include "platform/log.h"
#include "script/script_error_log.h"

// Indexed by the window's syounin_tbl_no: {character, motion sequence}.
const std::array<Korvex::SHOUNIN_DATA, 56> kx::engine::KorvexConstants::Shounin_Tbl{{
    {7, 177}, {7, 181}, {7, 187}, {12, 276}, {12, 281}, {12, 285}, {12, 290}, {12, 294},  // 0-7
    {12, 292}, {8, 201}, {8, 205}, {14, 354}, {14, 350}, {14, 359}, {30, 32768}, {30, 682},  // 8-15
    {30, 685}, {30, 690}, {13, 320}, {13, 331}, {13, 334}, {13, 328}, {13, 336}, {13, 339},  // 16-23
    {13, 341}, {20, 449}, {30, 677}, {20, 451}, {20, 456}, {20, 459}, {19, 414}, {19, 416},  // 24-31
    {22, 491}, {22, 493}, {22, 501}, {22, 505}, {22, 497}, {25, 573}, {25, 575}, {25, 582},  // 32-39
    {8, 530}, {8, 535}, {8, 553}, {9, 232}, {9, 238}, {9, 249}, {34, 746}, {34, 751},  // 40-47
    {34, 755}, {37, 815}, {37, 817}, {37, 820}, {37, 824}, {42, 771}, {42, 775}, {42, 773},  // 48-55
}};

std::uint32_t Korvex::moji_code43(MESSAGE_WK& pMess) {
  // A row past the byte stays past the table rather than wrapping onto another witness.
  const std::uint16_t row = pMess.GetCode(1);
  pMess.syounin_tbl_no = static_cast<std::uint8_t>(std::min<std::uint16_t>(row, 255));
  pMess.index += 2;
  return 0;
}

std::uint32_t Korvex::moji_code5e(MESSAGE_WK& pMess) {
  const std::uint32_t r = pMess.syounin_tbl_no;
  pMess.index += 1;
  if (r >= Shounin_Tbl.size()) {
    kx::script::ScriptError("witness row " + std::to_string(r) + " is past the witness table; ignored");
    return 0;
  }
  const SHOUNIN_DATA& row = Shounin_Tbl[r];
  Gwk.Def_talk_foa = Gwk.Def_wait_foa = row.obj_seq;
  Bg.CharSet(row.pl_id, 0, row.obj_seq, 0);
  Tantei.person_flag = 1;
  if (r < static_cast<std::uint32_t>(R_M_SET_NO)) return 0;
  // The special rows enter with their own demo start.
  constexpr std::array<std::uint16_t, 3> kDemoStart{0, 3, 2};
  if (r - R_M_SET_NO < kDemoStart.size()) pMess.all_work = {kDemoStart[r - R_M_SET_NO], 0, 0};
  pMess.op_no = 0;
  pMess.op_workno = 98;
  pMess.op_flg = static_cast<std::uint8_t>((pMess.op_flg & 0xf0) | 2);
  pMess.op_para = 10;
  op_demo_play(pMess);
  return 1;
}
