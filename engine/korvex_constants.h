#pragma once
// The names the engine's routines, the script and the windows share: routine numbers, status and
// pad bits, the message engine's states and layout values. Korvex takes them as its own members.
#include <array>
#include <cstdint>

#include "script/message_blocks.h"
#include "script/message_file.h"
#include "tables/generated/engine_object_data.h"

namespace kx::engine {

struct KorvexConstants {
  // Game routines, the index of game_proc_tbl.
  static constexpr std::uint8_t RNO0_LOGO = 0, RNO0_TITLE = 1, RNO0_GAME_OVER = 2, RNO0_SAIBAN = 3,
                                RNO0_TANTEI = 4, RNO0_TESTIMONY = 5, RNO0_QUESTIONING = 6, RNO0_STATUS = 7,
                                RNO0_NOTE_ADD_DISP = 8, RNO0_DELIVER_JUDGMENT = 9, RNO0_SAVE = 10,
                                RNO0_EPISODE_CLEAR = 11, RNO0_EPISODE_SELECT = 12, RNO0_EPISODE_CONTINUE = 13,
                                RNO0_FORMAT = 14, RNO0_CHRONICLESYSTEM = 15, RNO0_DEBUG_MENU = 16,
                                RNO0_MESS_TEST = 17;
  static constexpr int GAME_PROC_NUM = 17;
  // Investigation steps (Rno_1 of RNO0_TANTEI) and the secret lock's steps (its Rno_2).
  static constexpr std::uint8_t RNO1_TANTEI_MAIN = 1, RNO1_TANTEI_ROOM_INIT = 5, RNO1_TANTEI_SLOCK = 11;
  static constexpr std::uint8_t SLOCK_RNO_ANSWER_CORRECT = 3, SLOCK_RNO_APPEAR_ONLY = 8, SLOCK_RNO_DIE = 9;
  // Status bits, word 0 of Gwk.Status_flag.
  static constexpr std::uint32_t STSF_QUAKE_ON = 0x1, STSF_MINUKU_UI = 0x2, STSF_MINUKU_ENABLE = 0x4,
                                 STSF_TALISMAN_UI = 0x8, STSF_NOTE_OFF = 0x10, STSF_SITEKI = 0x100,
                                 STSF_SITEKI2 = 0x200, STSF_REST_DISP_ON = 0x400, STSF_SAVE_OFF = 0x800,
                                 STSF_SITEKI_MAN = 0x1000, STSF_TESMIR = 0x2000, STSF_BREVAN = 0x4000,
                                 STSF_SITEKI_SLOCK = 0x10000, STSF_BLACK_SLOCK = 0x20000,
                                 STSF_MIXER_MOVE = 0x8000000, STSF_VERIR_HOOK = 0x10000000,
                                 STSF_VERIR_DEMO = 0x20000000, STSF_VERIR_ROOMIN = 0x40000000,
                                 STSF_VIDEO_DETAIL = 0x80000000;
  // Pad bits.
  static constexpr std::uint16_t PAD_BUTTON_A = 0x1, PAD_BUTTON_B = 0x2, PAD_BUTTON_SELECT = 0x4,
                                 PAD_BUTTON_START = 0x8, PAD_KEY_RIGHT = 0x10, PAD_KEY_LEFT = 0x20,
                                 PAD_KEY_UP = 0x40, PAD_KEY_DOWN = 0x80, PAD_BUTTON_R = 0x100,
                                 PAD_BUTTON_L = 0x200, PAD_BUTTON_X = 0x400, PAD_BUTTON_Y = 0x800,
                                 PAD_BUTTON_DEBUG = 0x2000;
  static constexpr std::uint16_t KEY_INTERRUPTION = 8, KEY_NOTE = 256, KEY_TUKITUTERU = 256, KEY_YUSABURI = 512;
  // The life gauge's animation modes (gauge_rno_0) and its full life.
  static constexpr std::uint8_t LIFEGAUGE_DISAPPEAR = 2, LIFEGAUGE_APPEAR = 3, LIFEGAUGE_DMG = 4, LIFEGAUGE_HEAL = 5,
                                LIFEGAUGE_SET_DMG = 6, LIFEGAUGE_BLINK_OFF = 7, LIFEGAUGE_DISAPPEAR2 = 8,
                                LIFEGAUGE_APPEAR2 = 9;
  static constexpr std::int16_t LIFE_MAX = 10;
  // Message kinds and counts of the message file.
  static constexpr std::uint8_t MESS_TYPE_OPENING = kx::script::MESS_TYPE_OPENING,
                                MESS_TYPE_HOUTEI = kx::script::MESS_TYPE_HOUTEI,
                                MESS_TYPE_TANTEI = kx::script::MESS_TYPE_TANTEI,
                                MESS_TYPE_GAMEOVER = kx::script::MESS_TYPE_GAMEOVER,
                                MESS_TYPE_DETAIL = kx::script::MESS_TYPE_DETAIL,
                                MESS_TYPE_SYSTEM = kx::script::MESS_TYPE_SYSTEM,
                                MESS_TYPE_ASHIATO = kx::script::MESS_TYPE_ASHIATO,
                                MESS_TYPE_SHIMON = kx::script::MESS_TYPE_SHIMON,
                                MESS_TYPE_XSEN = kx::script::MESS_TYPE_XSEN,
                                MESS_TYPE_LUMINOL = kx::script::MESS_TYPE_LUMINOL,
                                MESS_TYPE_VIDEO = kx::script::MESS_TYPE_VIDEO;
  static constexpr std::uint16_t OP_MESS_NUM = kx::script::OP_MESS_NUM,
                                 MINIGAME_MESS_NUM = kx::script::MINIGAME_MESS_NUM,
                                 DETAIL_MESS_NUM = kx::script::DETAIL_MESS_NUM;
  // The message engine's states and layout.
  static constexpr std::uint32_t MES_ST_RT_WAIT = 0x1, MES_ST_RT_GO = 0x2, MES_ST_SELECT = 0x4, MES_ST_LOOP = 0x8,
                                 MES_ST_NEXT_PULS = 0x10, MES_ST_RT_END_WAIT = 0x20, MES_ST_OBJ_MOSAIC = 0x40,
                                 MES_ST_POINT_TO_START = 0x80, MES_ST_POINT_TO = 0x100, MES_ST_POINT_TO_1ST = 0x200,
                                 MES_ST_POINT_CURSOL_ON = 0x400, MES_ST_READ_MESSAGE = 0x800,
                                 MES_ST_MOJI_SEMITRANS2 = 0x1000, MES_ST_FAST_MESSAGE = 0x2000,
                                 MES_ST_NEXT_MESSAGE = 0x4000, MES_ST_LAST_MESSAGE = 0x8000, MES_ST_FADE_OK = 0x10000,
                                 MES_ST_NO_FADE = 0x20000, MES_ST_NO_TALKENDFLG = 0x40000,
                                 NES_ST_NO_KEY_PRESS = 0x80000, MES_ST_KARAOKE = 0x100000,
                                 MES_ST_KARAOKE_SKIP = 0x200000, MES_ST_BG0MESS = 0x400000, MES_ST_MINUITA = 0x800000,
                                 MES_ST_KARAOKE_END = 0x1000000;
  static constexpr std::uint8_t MOJI_POSITION_CENTER = 0x1, MOJI_POSITION_CENTER_UP = 0x2,
                                MOJI_POSITION_CENTER_XY = 0x4, MOJI_POSITION_RIGHT = 0x8, MOJI_SIZE_ZOOM = 0x10,
                                MOJI_GRADATION = 0x20, MOJI_POSITION_MASK = 0x0f, MOJI_SIZE_MASK = 0xf0;
  static constexpr std::uint16_t MOJI_OFFSET = 144, MESSAGE_OFFSET = 128, MOJI_CODE_NUM = 144;
  static constexpr std::uint8_t DEF_MESS_SPEED = 3, DEF_MESS_SPEED_MINUKU = 20, DEF_RE_WAIT_TIME = 10;
  static constexpr std::int16_t MESS_OFFSET_POS_X = 9, MESS_OFFSET_POS_Y = 148;
  static constexpr std::uint8_t LANGUAGE_JAPAN = 0, LANGUAGE_USA = 1;
  static constexpr std::uint16_t FILE_INDEX_NONE = 0x5555;  // a window without a loaded block
  static constexpr std::uint32_t OBJID_GUIDE_CUR = 33;
  // Words one window may read in one frame before its frame ends: a script that jumps onto
  // itself or restarts its own message never hands the frame back otherwise.
  static constexpr int MESS_WORD_BUDGET = 4096;
  static constexpr std::uint32_t SE_CURSOL = 1, SE_ENTER = 6, SE_MINUKU_TYPE = 78;
  // Message windows.
  static constexpr std::uint8_t ST_MES_WIN_DISP_IN = 0, ST_MES_WIN_DISP_OUT = 1, ST_MES_WIN_WIDE = 2,
                                ST_MES_WIN_IN = 3, ST_MES_WIN_OUT = 4, ST_MES_WIN_UP = 5, ST_MES_WIN_DOWN = 6;
  static constexpr std::uint32_t PL_NO_NAME = 0, PL_NO_NAME2 = 1;
  static constexpr std::uint8_t PL_NAME_MASK = 0x7f, PL_NAME_POS_MASK = 0x80;
  // The highest name number the plate atlas holds; a higher one shows no plate.
  static constexpr std::uint32_t PL_NAME_MAX = 0x7f;
  // The item window.
  static constexpr std::uint8_t RNO_ITEM_WIN_NO_DISP = 0, RNO_ITEM_WIN_CLOSE = 1, RNO_ITEM_WIN_DISP_CLOSE = 2,
                                RNO_ITEM_WIN_OPEN = 3, RNO_ITEM_WIN_DISP_OPEN = 4, RNO_ITEM_WIN_REDISP_WAIT = 5,
                                RNO_ITEM_WIN_SAVE_WAIT = 6;
  static constexpr std::uint8_t ITEM_WIN_ST_OPENED = 1, ITEM_WIN_ST_CLOSED = 2, ITEM_WIN_ST_L_R_OPEN = 3,
                                ITEM_WIN_ST_L_R_CLOSE = 4, ITEM_WIN_ST_R_L_OPEN = 5, ITEM_WIN_ST_R_L_CLOSE = 6;
  static constexpr std::uint8_t WIN_ITEM_L = 0, WIN_ITEM_R = 1;
  static constexpr std::uint32_t OBJID_ITEM_WIN = 0x90;
  // Explanation objects.
  static constexpr std::uint8_t EXPL_ST_BLINK = 0x1, EXPL_ST_MOVE = 0x2, EXPL_ST_NO_DISP = 0x4;
  static constexpr std::uint8_t EXPL_MV_U = 0, EXPL_MV_D = 1, EXPL_MV_L = 2, EXPL_MV_R = 3, EXPL_MV_POS = 4,
                                EXPL_MV_ROT = 5;
  static constexpr std::uint32_t EXPL_POINT = 1;  // the pointing cursor
  // Text colours by MOJI_COL_*; the perceive mode's table greys the red.
  static constexpr std::uint8_t MOJI_COL_WHITE = 0, MOJI_COL_RED = 1, MOJI_COL_BLUE = 2, MOJI_COL_GREEN = 3,
                                MOJI_COL_BLACK = 4;
  // Typing-sound kind per speaker.
  static const std::array<std::uint8_t, 64> Talk_se_data_tbl;
  // Witness rows: the character and the motion 0x5e sets; rows from R_M_SET_NO on also run a demo.
  struct SHOUNIN_DATA {
    std::uint16_t pl_id = 0;
    std::uint16_t obj_seq = 0;
  };
  static const std::array<SHOUNIN_DATA, 56> Shounin_Tbl;
  // The game-over message of each scenario.
  static const std::array<std::uint32_t, 19> gameover_tbl;

  // Inline tables.
  using NOTE_DATA = kx::tables::NOTE_DATA;
  static constexpr auto NOTEDEF_FC = kx::tables::NOTEDEF_FC;
  static constexpr auto NOTEDEF_3D = kx::tables::NOTEDEF_3D;
  static constexpr auto NOTEDEF_SP = kx::tables::NOTEDEF_SP;
  static constexpr auto NOTEDEF_XX = kx::tables::NOTEDEF_XX;
  static constexpr const auto& Note_data_tbl = kx::tables::Note_data_tbl;
  static constexpr const auto& face_icon_tbl = kx::tables::face_icon_tbl;
  static constexpr const auto& plpos_tbl = kx::tables::plpos_tbl;
  static constexpr const auto& SceEndNoTbl = kx::tables::SceEndNoTbl;
  using EXPL_CK_DATA = kx::tables::EXPL_CK_DATA;
  using POINT4 = kx::tables::POINT4;
  static constexpr const auto& expl_ck_data_tbl = kx::tables::expl_ck_data_tbl;
};

}  // namespace kx::engine
