// The opcode handler table, indexed by the opcode: codes sharing a handler tell themselves apart
// by the code at the cursor.
#include "engine/korvex.h"
#include "platform/log.h"
#include "script/opcode_info.h"

namespace {
using MojiCodeProc = std::uint32_t (Korvex::*)(Korvex::MESSAGE_WK&);
struct MojiCodeRow {
  std::uint16_t code;
  MojiCodeProc proc;
};

constexpr std::array<MojiCodeRow, Korvex::MOJI_CODE_NUM> kMojiCodeProcs{{
    {0x00, &Korvex::moji_code00},  // NOP
    {0x01, &Korvex::moji_code01},  // NEWLINE
    {0x02, &Korvex::moji_code02},  // PAGE_WAIT
    {0x03, &Korvex::moji_code03},  // COLOR
    {0x04, &Korvex::moji_code04},  // KEY_WAIT
    {0x05, &Korvex::moji_code05},  // BGM_FADE_IN
    {0x06, &Korvex::moji_code06},  // SE
    {0x07, &Korvex::moji_code02},  // CHOICE_OPEN
    {0x08, &Korvex::moji_code08},  // CHOICE2
    {0x09, &Korvex::moji_code09},  // CHOICE3
    {0x0a, &Korvex::moji_code02},  // PAGE_WAIT_JUMP
    {0x0b, &Korvex::moji_code0b},  // SPEED
    {0x0c, &Korvex::moji_code0c},  // WAIT
    {0x0d, &Korvex::moji_code0d},  // NEXT_MESSAGE
    {0x0e, &Korvex::moji_code0e},  // SPEAKER
    {0x0f, &Korvex::moji_code0f},  // TUKKOMI
    {0x10, &Korvex::moji_code10},  // FLAG
    {0x11, &Korvex::moji_code11},  // DEATH_CHECK
    {0x12, &Korvex::moji_code12},  // FADE
    {0x13, &Korvex::moji_code13},  // ITEM_SHOW
    {0x14, &Korvex::moji_code14},  // ITEM_HIDE
    {0x15, &Korvex::moji_code15},  // END
    {0x16, &Korvex::moji_code16},  // TRIAL_SECTION_END
    {0x17, &Korvex::moji_code17},  // NOTE_ADD
    {0x18, &Korvex::moji_code18},  // NOTE_REMOVE
    {0x19, &Korvex::moji_code19},  // NOTE_REPLACE
    {0x1a, &Korvex::moji_code1a},  // CHARA_MOVIE
    {0x1b, &Korvex::moji_code1b},  // BG
    {0x1c, &Korvex::moji_code1c},  // WINDOW
    {0x1d, &Korvex::moji_code1d},  // BG_SCROLL_SPEED
    {0x1e, &Korvex::moji_code1e},  // PERSON
    {0x1f, &Korvex::moji_code1f},  // CLOSEUP_END
    {0x20, &Korvex::moji_code20},  // SET_NEXT
    {0x21, &Korvex::moji_code21},  // PRESENT_REQUEST
    {0x22, &Korvex::moji_code22},  // BGM_FADE_OUT
    {0x23, &Korvex::moji_code23},  // BGM_CONTINUE
    {0x24, &Korvex::moji_code24},  // GAME_OVER
    {0x25, &Korvex::moji_code25},  // TRIAL_STATUS
    {0x26, &Korvex::moji_code26},  // NOTE_OFF
    {0x27, &Korvex::moji_code27},  // QUAKE
    {0x28, &Korvex::moji_code28},  // TESTIMONY
    {0x29, &Korvex::moji_code29},  // TRIAL_WINDOW
    {0x2a, &Korvex::moji_code2a},  // FLAG_BRANCH
    {0x2b, &Korvex::moji_code2b},  // DAMAGE
    {0x2c, &Korvex::moji_code2c},  // NEW_PAGE_NEXT
    {0x2d, &Korvex::moji_code02},  // PAGE_WAIT_STILL
    {0x2e, &Korvex::moji_code2e},  // NEW_PAGE
    {0x2f, &Korvex::moji_code2f},  // OBJECT
    {0x30, &Korvex::moji_code30},  // MOJI_SE
    {0x31, &Korvex::moji_code31},  // PERSON_FADE
    {0x32, &Korvex::moji_code32},  // MAP_ROOM_BG
    {0x33, &Korvex::moji_code33},  // MAP_MOVE
    {0x34, &Korvex::moji_code34},  // MOVE_WINDOW
    {0x35, &Korvex::moji_code35},  // FLAG_JUMP
    {0x36, &Korvex::moji_code36},  // CALL
    {0x37, &Korvex::moji_code37},  // TALK_SW
    {0x38, &Korvex::moji_code38},  // PERSON_SHOW
    {0x39, &Korvex::moji_code39},  // EXPL_ON
    {0x3a, &Korvex::moji_code3a},  // EXPL_POS
    {0x3b, &Korvex::moji_code3b},  // EXPL_MOVE
    {0x3c, &Korvex::moji_code3c},  // EXPL_BLINK
    {0x3d, &Korvex::moji_code3d},  // EXPL_WAIT
    {0x3e, &Korvex::moji_code3e},  // POINT_OPEN
    {0x3f, &Korvex::moji_code3f},  // POINT_WAIT
    {0x40, &Korvex::moji_code40},  // POINT_END
    {0x41, &Korvex::moji_code41},  // TANTEI_MENU
    {0x42, &Korvex::moji_code42},  // TYPING_SOUND
    {0x43, &Korvex::moji_code43},  // WITNESS_ROW
    {0x44, &Korvex::moji_code44},  // JUDGMENT
    {0x45, &Korvex::moji_code15},  // END_STILL
    {0x46, &Korvex::moji_code46},  // CLOSEUP_FACE
    {0x47, &Korvex::moji_code47},  // BGM_VOLUME
    {0x48, &Korvex::moji_code48},  // PLATE_POS
    {0x49, &Korvex::moji_code49},  // ALL_READ
    {0x4a, &Korvex::moji_code4a},  // WAIT_RNO1
    {0x4b, &Korvex::moji_code4b},  // EXPL_FLIP
    {0x4c, &Korvex::moji_code4c},  // BG_SCROLL_WAIT
    {0x4d, &Korvex::moji_code4d},  // BG_SPECIAL
    {0x4e, &Korvex::moji_code4e},  // IDLE_WAIT
    {0x4f, &Korvex::moji_code4f},  // QUESTION_ROW
    {0x50, &Korvex::moji_code50},  // CHOICE_PLATES
    {0x51, &Korvex::moji_code51},  // FLAG_ROOT
    {0x52, &Korvex::moji_code52},  // GAME_OVER_CHECK
    {0x53, &Korvex::moji_code53},  // BREAK
    {0x54, &Korvex::moji_code54},  // STORE_NO
    {0x55, &Korvex::moji_code55},  // BG_TEMP
    {0x56, &Korvex::moji_code56},  // KUSE_ON
    {0x57, &Korvex::moji_code57},  // KUSE_OFF
    {0x58, &Korvex::moji_code58},  // FLAG3
    {0x59, &Korvex::moji_code59},  // TALK_MOTION
    {0x5a, &Korvex::moji_code5a},  // IDLE_MOTION
    {0x5b, &Korvex::moji_code5b},  // INPUT_LOCK
    {0x5c, &Korvex::moji_code5c},  // MOSAIC
    {0x5d, &Korvex::moji_code5d},  // ALIGN
    {0x5e, &Korvex::moji_code5e},  // WITNESS
    {0x5f, &Korvex::moji_code5f},  // EFFECT_PARAMS
    {0x60, &Korvex::moji_code60},  // MAP_TEX
    {0x61, &Korvex::moji_code61},  // MAP_TV
    {0x62, &Korvex::moji_code62},  // CHAPTER
    {0x63, &Korvex::moji_code63},  // MOTION_WAIT
    {0x64, &Korvex::moji_code64},  // FADE_BOTH
    {0x65, &Korvex::moji_code65},  // SKIP2
    {0x66, &Korvex::moji_code66},  // GAUGE_MODE7
    {0x67, &Korvex::moji_code67},  // INSPECT_SWITCH
    {0x68, &Korvex::moji_code68},  // PERSON_FLAG
    {0x69, &Korvex::moji_code69},  // DEMO
    {0x6a, &Korvex::moji_code6a},  // SCENARIO
    {0x6b, &Korvex::moji_code6b},  // ALL_WORK
    {0x6c, &Korvex::moji_code6c},  // GAUGE_MODE9
    {0x6d, &Korvex::moji_code6d},  // GAUGE_MODE8
    {0x6e, &Korvex::moji_code6e},  // GAUGE_MODE6
    {0x6f, &Korvex::moji_code6f},  // BK_END_MESS
    {0x70, &Korvex::moji_code70},  // GAUGE_MODE5
    {0x71, &Korvex::moji_code71},  // INS_BG_UPCUT
    {0x72, &Korvex::moji_code72},  // BG_REMEMBER
    {0x73, &Korvex::moji_code73},  // GAUGE_REFILL
    {0x74, &Korvex::moji_code74},  // SUB_WINDOW
    {0x75, &Korvex::moji_code75},  // CINEMA
    {0x76, &Korvex::moji_code76},  // ITEM_SHOW2
    {0x77, &Korvex::moji_code77},  // SE_STOP
    {0x78, &Korvex::moji_code36},  // CALL_UNREAD
    {0x79, &Korvex::moji_code15},  // END_OPEN
    {0x7a, &Korvex::moji_code7a},  // SKIP1
    {0x7b, &Korvex::moji_code7b},  // SKIP2B
    {0x7c, &Korvex::moji_code2c},  // NEW_PAGE_QES
    {0x7d, &Korvex::moji_code7d},  // ROOM
    {0x7e, &Korvex::moji_code7e},  // KARAOKE
    {0x7f, &Korvex::moji_code7f},  // MOVIE
    {0x80, &Korvex::moji_code80},  // SLOCK_SETUP
    {0x81, &Korvex::moji_code81},  // SLOCK_CLEAR
    {0x82, &Korvex::moji_code82},  // SLOCK_FIRST
    {0x83, &Korvex::moji_code83},  // SLOCK_MORE
    {0x84, &Korvex::moji_code84},  // SLOCK_CORRECT
    {0x85, &Korvex::moji_code85},  // BLACK_SLOCK
    {0x86, &Korvex::moji_code86},  // SLOCK_RESTORE
    {0x87, &Korvex::moji_code87},  // UNUSED87
    {0x88, &Korvex::moji_code88},  // SLOCK4_ALONE
    {0x89, &Korvex::moji_code89},  // RNO3_NEXT
    {0x8a, &Korvex::moji_code8a},  // UNUSED8A
    {0x8b, &Korvex::moji_code8b},  // UNUSED8B
    {0x8c, &Korvex::moji_code8c},  // TALK_LOCK
    {0x8d, &Korvex::moji_code8d},  // TALK_UNLOCK
    {0x8e, &Korvex::moji_code8e},  // PERSON_ONE
    {0x8f, &Korvex::moji_code8f},  // MOTION_QUEUE
}};
}  // namespace

void Korvex::BuildMojiCodeProcTbl() {
  // A row out of its place would run one opcode's handler for another: such a slot stays
  // empty, and the interpreter refuses it when a script reaches it.
  if (const auto bad = kx::script::FirstMisnumberedRow(kx::script::kOpcodeInfo))
    plat::LogError("opcode names: row " + std::to_string(*bad) + " holds another opcode's number");
  for (std::size_t i = 0; i < kMojiCodeProcs.size(); ++i) {
    const MojiCodeRow row = kMojiCodeProcs[i];
    if (row.code != i) {
      plat::LogError("opcode handlers: row " + std::to_string(i) + " holds opcode " + std::to_string(row.code));
      moji_code_proc_tbl[i] = nullptr;
      continue;
    }
    moji_code_proc_tbl[i] = [this, proc = row.proc](MESSAGE_WK& w) { return (this->*proc)(w); };
  }
}
