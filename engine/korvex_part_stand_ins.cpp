// Stand-in for the trial part until its own file replaces it. It stands at its episode's
// start: it asks for its scene, puts its touch window on top of the sub-window stack, and
// registers the save button the part's windows carry (it presses START), so that play can be
// interrupted to save as in the part itself.
#include <algorithm>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"

namespace {
// The save button in the lower screen's upper right corner (256 x 192 units).
constexpr std::uint8_t kSaveX = 200, kSaveY = 0, kSaveW = 56, kSaveH = 32;
constexpr const char* kSaveHandler = "TpTouchButtonInterruption";
}  // namespace

void Korvex::PartStandIn(GLOBAL_WK& g, bool trial) {
  switch (g.Rno_1) {
    case 0: {
      const auto& go = trial ? titleLinks.GoToSceneSaiban : titleLinks.GoToSceneTantei;
      if (go) go();
      auto& top = SwWk.Top();
      top.Rno_0 = trial ? kx::engine::SW_HOUTEI : kx::engine::SW_TANTEI;
      top.Rno_1 = top.Rno_2 = top.Rno_3 = 0;
      const auto& rects = TpWk.TpCheckInfo;
      const bool registered = std::any_of(rects.begin(), rects.end(), [](const auto& r) {
        return (r.flag & 1) && r.func && *r.func == kSaveHandler;
      });
      if (!registered) EntryTpCheckRectAuto(kSaveX, kSaveY, kSaveW, kSaveH, kSaveHandler, 0);
      g.Rno_1 = 1;
      break;
    }
    case 1:
      if (g.Fade_status != 0 || Sub_window_busy()) break;
      if (InterruptionKeyCheck()) {
        SaveInitProc();
        Se_play(8);
      }
      break;
    default:
      break;
  }
}

void Korvex::Saiban_part(GLOBAL_WK& g) { PartStandIn(g, true); }
