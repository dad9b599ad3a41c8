#include "subwindow/sw_title.h"

#include <array>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "subwindow/sw_stack.h"

namespace kx::subwindow {

using namespace kx::engine;

namespace {


void Init(Korvex& k, SUB_WINDOW_WK& sw) {
  k.Tex.KX_ResetTexture();
  sw.req = 0;
  sw.busy = 0;
  k.Gwk.Cursol = Check_save_first_flag(k) != 0 ? 1 : 0;
  sw.Top().Rno_1 = SW_TITLE_RNO1_MENU;
  sw.Top().Rno_2 = 0;
}

// The title menu, the episode choice and the touch prompt are the shell's: these wait.
void Menu(Korvex&, SUB_WINDOW_WK&) {}
void Movie(Korvex&, SUB_WINDOW_WK&) {}
// The save window's request 54 lands here.
void Select(Korvex&, SUB_WINDOW_WK&) {}
void Continue(Korvex&, SUB_WINDOW_WK&) {}

void EpisodeClear(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  switch (top.Rno_3) {
    case 0:
      Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_SAVE, 0, 2, 1);
      top.Rno_3 = 1;
      break;
    case 1:
      // Any other request stays pending.
      if (sw.req == SW_REQ_SAVE) SetRno(top, SwRno(SW_SAVE));
      break;
    default: break;
  }
}

// Steps of the window by its level's Rno_1.
constexpr std::array<void (*)(Korvex&, SUB_WINDOW_WK&), 6> kSteps = {Init,   Menu,     Movie,
                                                                     Select, Continue, EpisodeClear};

}  // namespace

void sw_title(Korvex& k, SUB_WINDOW_WK& sw) { RunStep(k, kSteps, SW_TITLE, sw.Top().Rno_1, k, sw); }

std::uint8_t Check_save_first_flag(const Korvex& k) { return k.Save_sys.Get_save_first_flag(k.Gwk.Language_flag); }

}  // namespace kx::subwindow
