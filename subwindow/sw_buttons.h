#pragma once
// The fifty touch buttons: the flag bits a window sets, the button sets it asks for, and the
// per-frame routine that slides each button in, waits for a press, shows the pressed look
// and slides it out again.
#include <cstdint>
#include <functional>

#include "engine/sub_window_wk.h"

class Korvex;

namespace kx::subwindow {

using kx::engine::SUB_WINDOW_WK;

// Bits of obj_flag.
inline constexpr std::uint8_t SW_OBJ_FLAG_DISP = 1, SW_OBJ_FLAG_DISP_PREV = 2, SW_OBJ_FLAG_OUT = 4,
                              SW_OBJ_FLAG_IN = 8;
inline constexpr std::uint8_t SW_OBJ_PRESS_FRAMES = 20;

// Button requests.
enum SW_BTN_REQ : std::uint8_t {
  SW_BTN_REQ_HOUTEI = 2, SW_BTN_REQ_SELECT = 3, SW_BTN_REQ_QUEST = 4, SW_BTN_REQ_TANTEI = 5,
  SW_BTN_REQ_INSPECT = 6, SW_BTN_REQ_MOVE = 7, SW_BTN_REQ_TALK = 8, SW_BTN_REQ_ATTACK = 9,
  SW_BTN_REQ_KAIWA = 10, SW_BTN_REQ_STATUS = 11, SW_BTN_REQ_STATUS_3D = 13, SW_BTN_REQ_POINT = 14,
  SW_BTN_REQ_LUMINOL = 16, SW_BTN_REQ_FINGER = 17, SW_BTN_REQ_FINGER_SELECT = 18, SW_BTN_REQ_EPISODE = 19,
  SW_BTN_REQ_CONTINUE = 20, SW_BTN_REQ_QUEST_VOICE = 21, SW_BTN_REQ_ATTACK_VOICE_0 = 22,
  SW_BTN_REQ_ATTACK_VOICE_1 = 23, SW_BTN_REQ_HUMAN = 24, SW_BTN_REQ_3D_POINT = 25, SW_BTN_REQ_VASE_SHOW = 26,
  SW_BTN_REQ_NOTE_SPECIAL = 27, SW_BTN_REQ_NOTE_SPECIAL_2 = 28, SW_BTN_REQ_MOVIE_THRUST_PLAY = 29,
  SW_BTN_REQ_MOVIE_THRUST_STOP = 30, SW_BTN_REQ_HUMAN2 = 31, SW_BTN_REQ_LAST_OBJECTION = 32,
  SW_BTN_REQ_MIXER = 33, SW_BTN_REQ_ATTACK_SLOCK = 34, SW_BTN_REQ_VIDEO = 35, SW_BTN_REQ_ASHIATO = 36,
  SW_BTN_REQ_DISP_OFF = 37, SW_BTN_REQ_HIDE = 240
};

// One button as drawn this frame (1024 x 768 units; scale in percent of the width).
struct ButtonPicture {
  int button = 0;
  std::uint8_t sprite = 0;
  std::int16_t x = 0, y = 0;
  std::uint8_t priority = 0;
  int scaleW = 100;
  bool pressed = false;
};
// Where the buttons are drawn; empty: the engine's sprite service. Tests look through it.
using ButtonPictureSink = std::function<void(const ButtonPicture&)>;
void SetButtonPictureSink(ButtonPictureSink sink);

void SetObjDispPrevFlag(SUB_WINDOW_WK& sw);
void ClearObjDispFlag(SUB_WINDOW_WK& sw);
void OBJ_DISP_ON(SUB_WINDOW_WK& sw, int n);
void OBJ_DISP_OFF(SUB_WINDOW_WK& sw, int n);
void OBJ_PREV_OFF(SUB_WINDOW_WK& sw, int n);
// off 1 clears the bits, 0 sets them, anything else does nothing.
void SetObjFlagOne(SUB_WINDOW_WK& sw, int n, std::uint8_t bits, int off);
// Every leaving button has left / every arriving one has arrived.
bool CheckObjOut(const SUB_WINDOW_WK& sw);
bool CheckObjIn(const SUB_WINDOW_WK& sw);

void SetObjDispFlag(Korvex& k, SUB_WINDOW_WK& sw, int req);
void set_obj_move_info(SUB_WINDOW_WK& sw, int n);
void set_obj_move_info2(SUB_WINDOW_WK& sw, int n);
// Turns a button's touch reaction off (f nonzero) or on again (0).
void set_sw_obj_reaction(Korvex& k, SUB_WINDOW_WK& sw, int n, std::uint8_t f);
// One frame of button n (0..49).
void sw_obj_proc(Korvex& k, SUB_WINDOW_WK& sw, int n);

bool CheckSaveBtnEnable(const Korvex& k);
bool CheckFastMessage(const SUB_WINDOW_WK& sw);
bool Sce1_0_003_EventCheck(Korvex& k);

}  // namespace kx::subwindow
