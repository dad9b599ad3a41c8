/*
 * Holds the facts about each opcode in one table and answers questions from it: the width counts
 * as an array, the printed form of an argument word, and the opcode behind a name. A row's
 * position is its opcode, and the lookups go by position rather than by the code field, so a row
 * put in the wrong place would shift the answers after it. The two counts are not interchangeable:
 * 0x2a has opt 3 and args 4, while 0x34 has opt 1 and args 0.
 */
#include "script/opcode_info.h"

#include <cstdio>

namespace kx::script {

// Where opt and args differ, the stream holds what the handler reads; the width scan keeps
// opt_tbl's count. The three handlers without effect (0x87, 0x8a, 0x8b) read nothing, and the
// interpreter steps past them by opt_tbl, so their arguments are opt_tbl's.
const std::array<OpcodeInfo, kOpcodeCount> kOpcodeInfo = {{
    {0x00, "NOP", "moji_code00", 0, 0},
    {0x01, "NEWLINE", "moji_code01", 0, 0},
    {0x02, "PAGE_WAIT", "moji_code02", 0, 0},
    {0x03, "COLOR", "moji_code03", 1, 1},
    {0x04, "KEY_WAIT", "moji_code04", 1, 1},
    {0x05, "BGM_FADE_IN", "moji_code05", 2, 2},
    {0x06, "SE", "moji_code06", 2, 2},
    {0x07, "CHOICE_OPEN", "moji_code02", 0, 0},
    {0x08, "CHOICE2", "moji_code08", 2, 2},
    {0x09, "CHOICE3", "moji_code09", 3, 3},
    {0x0a, "PAGE_WAIT_JUMP", "moji_code02", 1, 1},
    {0x0b, "SPEED", "moji_code0b", 1, 1},
    {0x0c, "WAIT", "moji_code0c", 1, 1},
    {0x0d, "NEXT_MESSAGE", "moji_code0d", 0, 0},
    {0x0e, "SPEAKER", "moji_code0e", 1, 1},
    {0x0f, "TUKKOMI", "moji_code0f", 2, 2},
    {0x10, "FLAG", "moji_code10", 1, 1},
    {0x11, "DEATH_CHECK", "moji_code11", 0, 0},
    {0x12, "FADE", "moji_code12", 3, 3},
    {0x13, "ITEM_SHOW", "moji_code13", 1, 1},
    {0x14, "ITEM_HIDE", "moji_code14", 0, 0},
    {0x15, "END", "moji_code15", 0, 0},
    {0x16, "TRIAL_SECTION_END", "moji_code16", 0, 1},
    {0x17, "NOTE_ADD", "moji_code17", 1, 1},
    {0x18, "NOTE_REMOVE", "moji_code18", 1, 1},
    {0x19, "NOTE_REPLACE", "moji_code19", 2, 2},
    {0x1a, "CHARA_MOVIE", "moji_code1a", 4, 4},
    {0x1b, "BG", "moji_code1b", 1, 1},
    {0x1c, "WINDOW", "moji_code1c", 1, 1},
    {0x1d, "BG_SCROLL_SPEED", "moji_code1d", 1, 1},
    {0x1e, "PERSON", "moji_code1e", 3, 3},
    {0x1f, "CLOSEUP_END", "moji_code1f", 0, 0},
    {0x20, "SET_NEXT", "moji_code20", 1, 1},
    {0x21, "PRESENT_REQUEST", "moji_code21", 1, 1},
    {0x22, "BGM_FADE_OUT", "moji_code22", 1, 1},
    {0x23, "BGM_CONTINUE", "moji_code23", 1, 1},
    {0x24, "GAME_OVER", "moji_code24", 0, 0},
    {0x25, "TRIAL_STATUS", "moji_code25", 1, 1},
    {0x26, "NOTE_OFF", "moji_code26", 1, 1},
    {0x27, "QUAKE", "moji_code27", 2, 2},
    {0x28, "TESTIMONY", "moji_code28", 1, 1},
    {0x29, "TRIAL_WINDOW", "moji_code29", 1, 1},
    {0x2a, "FLAG_BRANCH", "moji_code2a", 3, 4},
    {0x2b, "DAMAGE", "moji_code2b", 1, 1},
    {0x2c, "NEW_PAGE_NEXT", "moji_code2c", 1, 1},
    {0x2d, "PAGE_WAIT_STILL", "moji_code02", 0, 0},
    {0x2e, "NEW_PAGE", "moji_code2e", 0, 0},
    {0x2f, "OBJECT", "moji_code2f", 2, 2},
    {0x30, "MOJI_SE", "moji_code30", 1, 1},
    {0x31, "PERSON_FADE", "moji_code31", 2, 2},
    {0x32, "MAP_ROOM_BG", "moji_code32", 2, 2},
    {0x33, "MAP_MOVE", "moji_code33", 5, 5},
    {0x34, "MOVE_WINDOW", "moji_code34", 1, 0},
    {0x35, "FLAG_JUMP", "moji_code35", 2, 2},
    {0x36, "CALL", "moji_code36", 1, 1},
    {0x37, "TALK_SW", "moji_code37", 2, 2},
    {0x38, "PERSON_SHOW", "moji_code38", 1, 1},
    {0x39, "EXPL_ON", "moji_code39", 1, 1},
    {0x3a, "EXPL_POS", "moji_code3a", 3, 3},
    {0x3b, "EXPL_MOVE", "moji_code3b", 2, 2},
    {0x3c, "EXPL_BLINK", "moji_code3c", 1, 1},
    {0x3d, "EXPL_WAIT", "moji_code3d", 1, 1},
    {0x3e, "POINT_OPEN", "moji_code3e", 1, 1},
    {0x3f, "POINT_WAIT", "moji_code3f", 0, 0},
    {0x40, "POINT_END", "moji_code40", 0, 0},
    {0x41, "TANTEI_MENU", "moji_code41", 0, 0},
    {0x42, "TYPING_SOUND", "moji_code42", 1, 1},
    {0x43, "WITNESS_ROW", "moji_code43", 1, 1},
    {0x44, "JUDGMENT", "moji_code44", 1, 1},
    {0x45, "END_STILL", "moji_code15", 0, 0},
    {0x46, "CLOSEUP_FACE", "moji_code46", 1, 1},
    {0x47, "BGM_VOLUME", "moji_code47", 2, 2},
    {0x48, "PLATE_POS", "moji_code48", 2, 2},
    {0x49, "ALL_READ", "moji_code49", 0, 0},
    {0x4a, "WAIT_RNO1", "moji_code4a", 1, 1},
    {0x4b, "EXPL_FLIP", "moji_code4b", 1, 2},
    {0x4c, "BG_SCROLL_WAIT", "moji_code4c", 0, 0},
    {0x4d, "BG_SPECIAL", "moji_code4d", 2, 2},
    {0x4e, "IDLE_WAIT", "moji_code4e", 1, 1},
    {0x4f, "QUESTION_ROW", "moji_code4f", 1, 1},
    {0x50, "CHOICE_PLATES", "moji_code50", 3, 3},
    {0x51, "FLAG_ROOT", "moji_code51", 1, 1},
    {0x52, "GAME_OVER_CHECK", "moji_code52", 0, 0},
    {0x53, "BREAK", "moji_code53", 0, 0},
    {0x54, "STORE_NO", "moji_code54", 2, 2},
    {0x55, "BG_TEMP", "moji_code55", 2, 2},
    {0x56, "KUSE_ON", "moji_code56", 0, 0},
    {0x57, "KUSE_OFF", "moji_code57", 0, 0},
    {0x58, "FLAG3", "moji_code58", 0, 3},
    {0x59, "TALK_MOTION", "moji_code59", 0, 0},
    {0x5a, "IDLE_MOTION", "moji_code5a", 0, 0},
    {0x5b, "INPUT_LOCK", "moji_code5b", 1, 1},
    {0x5c, "MOSAIC", "moji_code5c", 3, 3},
    {0x5d, "ALIGN", "moji_code5d", 1, 1},
    {0x5e, "WITNESS", "moji_code5e", 0, 0},
    {0x5f, "EFFECT_PARAMS", "moji_code5f", 3, 3},
    {0x60, "MAP_TEX", "moji_code60", 5, 5},
    {0x61, "MAP_TV", "moji_code61", 5, 5},
    {0x62, "CHAPTER", "moji_code62", 2, 2},
    {0x63, "MOTION_WAIT", "moji_code63", 0, 0},
    {0x64, "FADE_BOTH", "moji_code64", 4, 4},
    {0x65, "SKIP2", "moji_code65", 2, 2},
    {0x66, "GAUGE_MODE7", "moji_code66", 0, 0},
    {0x67, "INSPECT_SWITCH", "moji_code67", 1, 1},
    {0x68, "PERSON_FLAG", "moji_code68", 0, 0},
    {0x69, "DEMO", "moji_code69", 2, 2},
    {0x6a, "SCENARIO", "moji_code6a", 1, 1},
    {0x6b, "ALL_WORK", "moji_code6b", 3, 3},
    {0x6c, "GAUGE_MODE9", "moji_code6c", 1, 1},
    {0x6d, "GAUGE_MODE8", "moji_code6d", 1, 1},
    {0x6e, "GAUGE_MODE6", "moji_code6e", 1, 1},
    {0x6f, "BK_END_MESS", "moji_code6f", 1, 1},
    {0x70, "GAUGE_MODE5", "moji_code70", 1, 1},
    {0x71, "INS_BG_UPCUT", "moji_code71", 0, 0},
    {0x72, "BG_REMEMBER", "moji_code72", 1, 1},
    {0x73, "GAUGE_REFILL", "moji_code73", 0, 0},
    {0x74, "SUB_WINDOW", "moji_code74", 2, 2},
    {0x75, "CINEMA", "moji_code75", 3, 4},
    {0x76, "ITEM_SHOW2", "moji_code76", 2, 2},
    {0x77, "SE_STOP", "moji_code77", 2, 2},
    {0x78, "CALL_UNREAD", "moji_code36", 1, 1},
    {0x79, "END_OPEN", "moji_code15", 0, 0},
    {0x7a, "SKIP1", "moji_code7a", 1, 1},
    {0x7b, "SKIP2B", "moji_code7b", 2, 2},
    {0x7c, "NEW_PAGE_QES", "moji_code2c", 0, 1},
    {0x7d, "ROOM", "moji_code7d", 1, 1},
    {0x7e, "KARAOKE", "moji_code7e", 1, 1},
    {0x7f, "MOVIE", "moji_code7f", 1, 1},
    {0x80, "SLOCK_SETUP", "moji_code80", 7, 7},
    {0x81, "SLOCK_CLEAR", "moji_code81", 1, 1},
    {0x82, "SLOCK_FIRST", "moji_code82", 4, 4},
    {0x83, "SLOCK_MORE", "moji_code83", 3, 3},
    {0x84, "SLOCK_CORRECT", "moji_code84", 1, 1},
    {0x85, "BLACK_SLOCK", "moji_code85", 0, 1},
    {0x86, "SLOCK_RESTORE", "moji_code86", 0, 0},
    {0x87, "UNUSED87", "moji_code87", 3, 3},
    {0x88, "SLOCK4_ALONE", "moji_code88", 1, 1},
    {0x89, "RNO3_NEXT", "moji_code89", 0, 0},
    {0x8a, "UNUSED8A", "moji_code8a", 1, 1},
    {0x8b, "UNUSED8B", "moji_code8b", 0, 0},
    {0x8c, "TALK_LOCK", "moji_code8c", 1, 1},
    {0x8d, "TALK_UNLOCK", "moji_code8d", 1, 1},
    {0x8e, "PERSON_ONE", "moji_code8e", 2, 2},
    {0x8f, "MOTION_QUEUE", "moji_code8f", 1, 1},
}};

// Copies the opt column into an array of its own, indexed by opcode. The args column is left
// behind, so the entry for 0x58 is 0 although its handler reads three words; code that must follow
// what a handler consumes has to take args from kOpcodeInfo instead. The array is returned by
// value, so changing it does not reach the table.
std::array<std::uint16_t, kOpcodeCount> MakeOptTbl() {
  std::array<std::uint16_t, kOpcodeCount> t{};
  for (int i = 0; i < kOpcodeCount; ++i) t[static_cast<size_t>(i)] = kOpcodeInfo[static_cast<size_t>(i)].opt;
  return t;
}

// The packed opcodes are listed here by number and not marked in the table, so an opcode whose
// first word becomes packed has to be added to this condition as well. Only argument 1 can be
// packed: the later words of 0x12 are plain numbers. Word 0 is the opcode itself, which is why
// counting starts at 1 and arg 0 gives false. Nothing is indexed, so a code past the table simply
// gives false.
bool PackedArgument(std::uint16_t code, int arg) {
  return arg == 1 && (code == 0x0e || code == 0x10 || code == 0x12 || code == 0x17 || code == 0x35);
}

// Formats the word without checking that the opcode has such an argument; the caller bounds arg,
// as OpcodeWithArgs does with the args count. The same word can print in two ways: 0x0300 as the
// first argument of 0x12 gives 0x0300, and as the second it gives 768.
std::string ArgumentText(std::uint16_t code, int arg, std::uint16_t word) {
  if (!PackedArgument(code, arg)) return std::to_string(word);
  // The prefix, four digits and the terminating zero take 7 bytes, so 8 hold any 16-bit word.
  // Short values are padded: 5 becomes 0x0005.
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%04x", word);
  return buf;
}

// Searches the table from the front and returns the loop index, not the row's code field. Names
// have to stay unique, since a repeated one would hide the later row. Handler names are no
// substitute as a key, because opcodes share them: 0x02, 0x07, 0x0a and 0x2d all run moji_code02.
// Opcode 0 is a valid answer, the one for NOP, so a caller must test whether the optional holds a
// value and not whether the number is zero.
std::optional<std::uint16_t> OpcodeByName(std::string_view name) {
  for (int i = 0; i < kOpcodeCount; ++i) {
    if (kOpcodeInfo[static_cast<size_t>(i)].name == name) return static_cast<std::uint16_t>(i);
  }
  return std::nullopt;
}

}  // namespace kx::script
