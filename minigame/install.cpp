/*
 * Fills the engine's sub-window table so that a screen number leads to the minigame that runs it,
 * and hands the engine two more entry points, the finger request and the model motion. Each table
 * entry set here is a small lambda that passes the engine and the sub-window work on to its
 * handler. Install has to run before a sub-window with one of these numbers is called.
 */
#include "minigame/install.h"

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "minigame/ashiato.h"
#include "minigame/finger/finger.h"
#include "minigame/judgment.h"
#include "minigame/luminol.h"
#include "minigame/minuku.h"
#include "minigame/mixer/mixer.h"
#include "minigame/saigen.h"
#include "minigame/strongbox.h"
#include "minigame/verir_system/verir_system.h"
#include "minigame/verir_system/verir_display.h"
#include "minigame/x1000.h"
#include "engine/finger_entry_links.h"
#include "engine/verir_holder_links.h"

namespace kx::minigame {

void Install(Korvex& k) {
  // The entries hold the engine by reference, so k must outlive the table and stay at the same
  // address.
  k.sub_window_proc_tbl[kx::engine::SW_LUMINOL] = [&k](kx::engine::SUB_WINDOW_WK& sw) { sw_luminol(k, sw); };
  k.sub_window_proc_tbl[SW_LAST_JUDGMENT] = [&k](kx::engine::SUB_WINDOW_WK& sw) { sw_judgment(k, sw); };
  InstallMixer(k);
  k.sub_window_proc_tbl[SW_SAIGEN] = [&k](kx::engine::SUB_WINDOW_WK& sw) { Sw_Saigen(k, sw); };
  k.sub_window_proc_tbl[SW_STRONGBOX] = [&k](kx::engine::SUB_WINDOW_WK& sw) { sw_strongbox(k, sw); };
  k.sub_window_proc_tbl[SW_X1000] = [&k](kx::engine::SUB_WINDOW_WK& sw) { Sw_X1000(k, sw); };
  k.sub_window_proc_tbl[SW_MINUKU] = [&k](kx::engine::SUB_WINDOW_WK& sw) { Sw_Minuku(k, sw); };
  k.sub_window_proc_tbl[SW_MINUKU_SELECT] = [&k](kx::engine::SUB_WINDOW_WK& sw) { sw_minuku_select(k, sw); };
  k.sub_window_proc_tbl[SW_ASHIATO] = [&k](kx::engine::SUB_WINDOW_WK& sw) { Sw_Ashiato(k, sw); };
  k.sub_window_proc_tbl[SW_FINGER] = [&k](kx::engine::SUB_WINDOW_WK& sw) { sw_finger(k, sw); };
  // Captures nothing: the caller passes the engine in as e.
  k.FingerEntry().Sw_FingerReq = [](Korvex& e, kx::graphics::OBJ3D_WORK* m, int x, int y) { Sw_FingerReq(e, m, x, y); };
  InstallVerirSystem(k);
  // The chronicle opening demo of the cinema library plays the same clip.
  k.VerirHolder().verir_MotionMove = verir_MotionMove;
}

}  // namespace kx::minigame
