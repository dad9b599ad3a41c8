// The time shift between the past and the present: the button's ball runs its path, the old
// window slides out, the model plays its clip toward the new age while the new age's textures
// load one a frame, and the new window comes in with its folder.
#include "minigame/verir_system/verir_system.h"
#include "minigame/verir_system/verir_display.h"
#include "minigame/verir_system/verir_folder.h"
#include "tables/generated/engine_forensic_data.h"

namespace kx::minigame {

namespace {

namespace t = kx::tables;
constexpr std::int16_t BALL_X = 216, BALL_Y = 146, BALL_SLOW_AT = 107, BALL_GONE_AT = -49;
constexpr std::uint8_t BALL_HOLD = 90;
constexpr std::int16_t OFF_SCREEN = 256;
constexpr int TEXTURES_BEFORE_ON = 9;  // names 0..8; then the lit face
constexpr std::uint8_t MOTION_FORWARD = 1, MOTION_BACKWARD = 3;

// Sub-steps 0 and 1 wait, 2 slides the old window out and switches the age, and 3 loads textures
// until ball, model and loading are all finished. toPresent only mirrors directions and picks the
// clip.
void Shift(Korvex& k, ROUTINE& r, bool toPresent) {
  VERIR_SYSTEM_WK& w = k.VerirSystemWk;
  auto& button = r.rtn3d[VERIR_REC_BUTTON];
  switch (r.Rno_2) {
    case 0:
      w.cnt = VERIR_CHG_WAIT;
      r.Rno_2 = 1;
      return;
    case 1:
      if (w.cnt != 0 && --w.cnt != 0) return;
      r.Rno_2 = 2;
      return;
    case 2: {
      verir_ball_move(k, r);
      auto& win = w.win[toPresent ? 0 : 1];
      // The past window leaves to the left and the present one to the right, while the button
      // moves the opposite way.
      const int dir = toPresent ? -1 : 1;
      win.posX = static_cast<std::int16_t>(win.posX + dir * VERIR_OUT_SPEED);
      button.x = static_cast<std::int16_t>(button.x - dir * VERIR_OUT_SPEED);
      if (toPresent ? win.posX > -OFF_SCREEN : win.posX < OFF_SCREEN) return;
      win.posX = static_cast<std::int16_t>(dir * OFF_SCREEN);
      w.status &= ~VERIR_ST_SHOWN;
      button.x = toPresent ? BUTTON_PLACE_HOSEI_G : BUTTON_PLACE_HOSEI_N;
      // The age changes only once the old window is off screen. From here the texture loads, the
      // next main step and startSelectCtrl all go by the new age.
      w.age = toPresent ? 1 : 0;
      if (w.pModel) w.pModel->cnt = toPresent ? MOTION_FORWARD : MOTION_BACKWARD;
      // The same counter that timed the wait now becomes the index of the next texture to load.
      w.cnt = 0;
      resetFolderTexture(k);
      r.Rno_2 = 3;
      return;
    }
    default: break;
  }
  verir_ball_move(k, r);
  // One texture per frame spreads the loading over nine frames while the ball and the model are
  // moving.
  if (w.cnt < TEXTURES_BEFORE_ON) {
    verirTexLoad_sub(k, w.age, w.cnt);
    ++w.cnt;
  }
  const bool modelDone = !w.pModel || w.pModel->cnt == 0;
  // All three must be finished; whichever takes longest sets the length of the shift.
  if (r.rtn3d[VERIR_REC_BALL].Rno_0 != VERIR_BALL_DONE || !modelDone || w.cnt < TEXTURES_BEFORE_ON) return;
  // resetFolderTexture stops before the lit face, so that one is freed here by its own name. Id 9
  // then makes verirTexLoad_sub load it again for the new age.
  k.Tex.KX_FreeTextureByName(t::verir_tex_name_tbl[10]);
  verirTexLoad_sub(k, w.age, TEXTURES_BEFORE_ON);
  w.status &= ~VERIR_ST_BALL;
  // Only DRIVEN survives, so a shift started by the script stays under the script. BUSY makes the
  // main step slide the new window in.
  w.status = (w.status & VERIR_ST_DRIVEN) | VERIR_ST_BUSY | VERIR_ST_SHOWN;
  r.Rno_1 = w.age != 0 ? VERIR_NOW_MAIN : VERIR_KAKO_MAIN;
  r.Rno_2 = 0;
  w.info.req = FOLDER_REQ_IN;
  startSelectCtrl(k, w);
  k.Se_play(SE_VERIR_FOLDER);
}

}  // namespace

// BUSY is set at once, so Idle is false and no key is read for the whole shift. The target step is
// the opposite of the current age, which itself changes later, in Shift.
void VerirStartShift(Korvex& k, VERIR_SYSTEM_WK& w, ROUTINE& r) {
  w.status |= VERIR_ST_BUSY | VERIR_ST_BALL | VERIR_ST_LIT;
  r.Rno_1 = w.age != 0 ? VERIR_GOTO_KAKO : VERIR_GOTO_NOW;
  r.Rno_2 = 0;
  verir_ball_init(r, w.age);
  w.info.req = FOLDER_REQ_OUT;
  k.Se_play(SE_VERIR_TIMESHIFT);
}

void verir_goto_now(Korvex& k, SUB_WINDOW_WK&, ROUTINE& r) { Shift(k, r, true); }
void verir_goto_kako(Korvex& k, SUB_WINDOW_WK&, ROUTINE& r) { Shift(k, r, false); }

void verir_ball_init(ROUTINE& r, std::uint8_t age) {
  auto& ball = r.rtn3d[VERIR_REC_BALL];
  ball.Rno_0 = 0;
  // Keeps the age the shift started from, as w.age changes while the ball is still on its way.
  ball.flag = static_cast<std::int8_t>(age);
  ball.x = BALL_X, ball.y = BALL_Y;
}

// Called once a frame. The ball steps from 216 to 217, then goes left by 2 for 55 calls to 107.
// For 90 calls it drifts 1 on even timer values, 45 in all, to 62. Then it goes by 6 for 19 calls
// to -52, past -49, and is done.
void verir_ball_move(Korvex& k, ROUTINE& r) {
  auto& ball = r.rtn3d[VERIR_REC_BALL];
  switch (ball.Rno_0) {
    case 0:
      if (++ball.x > BALL_X) ball.Rno_0 = 1;
      break;
    case 1:
      ball.x = static_cast<std::int16_t>(ball.x - 2);
      if (ball.x <= BALL_SLOW_AT) ball.timer = BALL_HOLD, ball.Rno_0 = 2;
      break;
    case 2:
      if ((k.Gwk.System_timer & 1) == 0) --ball.x;
      // The count ends this phase, not the position.
      if (ball.timer == 0 || --ball.timer == 0) ball.Rno_0 = 3;
      break;
    case 3:
      ball.x = static_cast<std::int16_t>(ball.x - 6);
      if (ball.x <= BALL_GONE_AT) ball.Rno_0 = VERIR_BALL_DONE;
      break;
    default: break;
  }
}

}  // namespace kx::minigame
