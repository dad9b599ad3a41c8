// The opcode handler table, indexed by the opcode: codes sharing a handler tell themselves apart
// by the code at the cursor.
#include "engine/korvex.h"

namespace {
using MojiCodeProc = std::uint32_t (Korvex::*)(Korvex::MESSAGE_WK&);

constexpr std::array<MojiCodeProc, Korvex::MOJI_CODE_NUM> kMojiCodeProcs{{
    &Korvex::moji_code00, &Korvex::moji_code01, &Korvex::moji_code02, &Korvex::moji_code03, &Korvex::moji_code04, &Korvex::moji_code05,
    &Korvex::moji_code06, &Korvex::moji_code02, &Korvex::moji_code08, &Korvex::moji_code09, &Korvex::moji_code02, &Korvex::moji_code0b,
    &Korvex::moji_code0c, &Korvex::moji_code0d, &Korvex::moji_code0e, &Korvex::moji_code0f, &Korvex::moji_code10, &Korvex::moji_code11,
    &Korvex::moji_code12, &Korvex::moji_code13, &Korvex::moji_code14, &Korvex::moji_code15, &Korvex::moji_code16, &Korvex::moji_code17,
    &Korvex::moji_code18, &Korvex::moji_code19, &Korvex::moji_code1a, &Korvex::moji_code1b, &Korvex::moji_code1c, &Korvex::moji_code1d,
    &Korvex::moji_code1e, &Korvex::moji_code1f, &Korvex::moji_code20, &Korvex::moji_code21, &Korvex::moji_code22, &Korvex::moji_code23,
    &Korvex::moji_code24, &Korvex::moji_code25, &Korvex::moji_code26, &Korvex::moji_code27, &Korvex::moji_code28, &Korvex::moji_code29,
    &Korvex::moji_code2a, &Korvex::moji_code2b, &Korvex::moji_code2c, &Korvex::moji_code02, &Korvex::moji_code2e, &Korvex::moji_code2f,
    &Korvex::moji_code30, &Korvex::moji_code31, &Korvex::moji_code32, &Korvex::moji_code33, &Korvex::moji_code34, &Korvex::moji_code35,
    &Korvex::moji_code36, &Korvex::moji_code37, &Korvex::moji_code38, &Korvex::moji_code39, &Korvex::moji_code3a, &Korvex::moji_code3b,
    &Korvex::moji_code3c, &Korvex::moji_code3d, &Korvex::moji_code3e, &Korvex::moji_code3f, &Korvex::moji_code40, &Korvex::moji_code41,
    &Korvex::moji_code42, &Korvex::moji_code43, &Korvex::moji_code44, &Korvex::moji_code15, &Korvex::moji_code46, &Korvex::moji_code47,
    &Korvex::moji_code48, &Korvex::moji_code49, &Korvex::moji_code4a, &Korvex::moji_code4b, &Korvex::moji_code4c, &Korvex::moji_code4d,
    &Korvex::moji_code4e, &Korvex::moji_code4f, &Korvex::moji_code50, &Korvex::moji_code51, &Korvex::moji_code52, &Korvex::moji_code53,
    &Korvex::moji_code54, &Korvex::moji_code55, &Korvex::moji_code56, &Korvex::moji_code57, &Korvex::moji_code58, &Korvex::moji_code59,
    &Korvex::moji_code5a, &Korvex::moji_code5b, &Korvex::moji_code5c, &Korvex::moji_code5d, &Korvex::moji_code5e, &Korvex::moji_code5f,
    &Korvex::moji_code60, &Korvex::moji_code61, &Korvex::moji_code62, &Korvex::moji_code63, &Korvex::moji_code64, &Korvex::moji_code65,
    &Korvex::moji_code66, &Korvex::moji_code67, &Korvex::moji_code68, &Korvex::moji_code69, &Korvex::moji_code6a, &Korvex::moji_code6b,
    &Korvex::moji_code6c, &Korvex::moji_code6d, &Korvex::moji_code6e, &Korvex::moji_code6f, &Korvex::moji_code70, &Korvex::moji_code71,
    &Korvex::moji_code72, &Korvex::moji_code73, &Korvex::moji_code74, &Korvex::moji_code75, &Korvex::moji_code76, &Korvex::moji_code77,
    &Korvex::moji_code36, &Korvex::moji_code15, &Korvex::moji_code7a, &Korvex::moji_code7b, &Korvex::moji_code2c, &Korvex::moji_code7d,
    &Korvex::moji_code7e, &Korvex::moji_code7f, &Korvex::moji_code80, &Korvex::moji_code81, &Korvex::moji_code82, &Korvex::moji_code83,
    &Korvex::moji_code84, &Korvex::moji_code85, &Korvex::moji_code86, &Korvex::moji_code87, &Korvex::moji_code88, &Korvex::moji_code89,
    &Korvex::moji_code8a, &Korvex::moji_code8b, &Korvex::moji_code8c, &Korvex::moji_code8d, &Korvex::moji_code8e, &Korvex::moji_code8f,
}};
}  // namespace

void Korvex::BuildMojiCodeProcTbl() {
  for (std::size_t i = 0; i < kMojiCodeProcs.size(); ++i) {
    const MojiCodeProc proc = kMojiCodeProcs[i];
    moji_code_proc_tbl[i] = [this, proc](MESSAGE_WK& w) { return (this->*proc)(w); };
  }
}
