// The chronicle mode's frame: the saving offer withdrawn, the step, the folder, then the model and
// the window drawn while the game routine is the mode's.
#include "minigame/verir_system/verir_system.h"

#include <string>

#include "minigame/verir_system/verir_display.h"
#include "minigame/verir_system/verir_folder.h"
#include "platform/log.h"
#include "engine/verir_holder_links.h"

namespace kx::minigame {

namespace {

// By the level's Rno_1.
constexpr std::array<VerirStep, 11> kSteps = {verir_init,      verir_begin,     verir_kako_main, verir_goto_now,
                                              verir_now_main,  verir_goto_kako, verir_dai3_main, verir_goto_dai3,
                                              verir_exit,      verir_go_save,   verir_startdemo};

}  // namespace

void sw_verir_system(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& r = sw.Top();
  VERIR_SYSTEM_WK& v = k.VerirSystemWk;
  Verir_SaveDisable(k, v);
  if (r.Rno_1 >= kSteps.size()) {
    plat::LogError("chronicle mode has no step " + std::to_string(r.Rno_1) + "; it starts over");
    r.Rno_1 = VERIR_INIT, r.Rno_2 = 0;
  }
  kSteps[r.Rno_1](k, sw, r);
  verir_info_main(k, v);
  v.req = 0;
  if (k.Gwk.Rno_0 != RNO0_VERIR) return;
  if (v.pModel) {
    verir_MotionMove(v.pModel);
    k.Model.KX_DrawModels();
  }
  drawWinBase(k, v, r);
  if (r.Rno_1 == VERIR_STARTDEMO) drawStartDemoWin(k, r);
}

void InstallVerirSystem(Korvex& k) {
  k.sub_window_proc_tbl[SW_VERIR_SYSTEM] = [&k](SUB_WINDOW_WK& sw) { sw_verir_system(k, sw); };
  k.VerirHolder().drawVerirModel = drawVerirModel;
}

}  // namespace kx::minigame
