/*
 * Keeps the lower screen's windows as a stack of levels, where Rtn[stack] is the running window
 * and the levels below hold the step they resume at. Opening writes the resume step and then the
 * new top; closing frees the top level's touch rectangles before the stack goes down. The
 * background is rebuilt while the closing window is still on top, because the choice of picture
 * depends on which window is closing. A full stack, a pop at level 0 and an unknown request are
 * logged, and busy or the level is put back so that the windows keep running.
 */
#include "subwindow/sw_stack.h"

#include <bitset>
#include <string>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"

namespace kx::subwindow {

using namespace kx::engine;

// Only these four bytes change; tp_cnt and the panel slots keep their values. For example 0x0203
// gives window 3 at step 2, with sub-step and parameter 0.
void SetRno(ROUTINE& r, std::uint32_t rno) {
  r.Rno_0 = static_cast<std::uint8_t>(rno);
  r.Rno_1 = static_cast<std::uint8_t>(rno >> 8);
  r.Rno_2 = static_cast<std::uint8_t>(rno >> 16);
  r.Rno_3 = static_cast<std::uint8_t>(rno >> 24);
}

bool DeleteTpCheckRect(Korvex& k, int slot) {
  // The cast turns SW_NO_SLOT, 255, into -1, which the range test then refuses.
  const auto s = static_cast<std::int8_t>(slot);  // the slot is kept as a signed byte
  if (s < 0 || s >= TP_WK::CHECK_NUM) return false;
  auto& r = k.TpWk.TpCheckInfo[static_cast<std::size_t>(s)];
  if (!(r.flag & 1)) return false;
  r.flag = static_cast<std::uint8_t>(r.flag & ~1u);
  return true;
}

void SubwDelTpCheckRect(Korvex& k, ROUTINE& level) {
  // The clamp keeps a damaged count from reading past the slots the level holds.
  const int n = std::min<int>(level.tp_cnt, SW_LEVEL_TP_MAX);
  for (int i = 0; i < n; ++i) DeleteTpCheckRect(k, level.tp_no[static_cast<std::size_t>(i)]);
  level.tp_cnt = 0;
}

std::uint8_t SubwEntryTpCheckRect(Korvex& k, ROUTINE& level, std::uint8_t x, std::uint8_t y, std::uint8_t w,
                                  std::uint8_t h, const std::string& handler, std::uint8_t type) {
  // Tested before a slot is taken, since a slot the level cannot note down would never be freed
  // with it.
  if (level.tp_cnt >= SW_LEVEL_TP_MAX) {
    plat::LogError("sub-window " + std::to_string(level.Rno_0) + " already keeps " +
                   std::to_string(SW_LEVEL_TP_MAX) + " rectangles; " + handler + " is not registered");
    return SW_NO_SLOT;
  }
  const std::int8_t slot = k.EntryTpCheckRectAuto(x, y, w, h, handler, type);
  if (slot < 0) return SW_NO_SLOT;
  level.tp_no[level.tp_cnt++] = slot;
  return static_cast<std::uint8_t>(slot);
}

bool SwPush(SUB_WINDOW_WK& sw, std::uint32_t resume, std::uint32_t target) {
  if (sw.stack >= SW_STACK_TOP) {
    plat::LogError("sub-window stack full at level " + std::to_string(sw.stack) + ": window " +
                   std::to_string(target & 0xFF) + " is not opened");
    sw.req = 0;
    sw.busy = 0;
    return false;
  }
  // The resume step has to be written before the stack is raised, while sw.stack still indexes the
  // opener.
  SetRno(sw.Rtn[sw.stack], resume);
  ++sw.stack;
  SetRno(sw.Rtn[sw.stack], target);
  return true;
}

void SwPop(Korvex& k, SUB_WINDOW_WK& sw, bool rebuildBackground) {
  if (sw.stack == 0 || sw.stack > SW_STACK_TOP) {
    plat::LogError("sub-window pop at level " + std::to_string(sw.stack) + ": the idle window stays at level 0");
    SubwDelTpCheckRect(k, sw.Rtn[0]);
    sw.stack = 0;
    SetRno(sw.Rtn[0], SwRno(SW_IDLE));
    return;
  }
  // Must come before the decrement: sw_bg_return reads the closing window through Top() and
  // accepts levels only up to the current stack.
  if (rebuildBackground) sw_bg_return(k, sw, sw.stack - 1);
  SubwDelTpCheckRect(k, sw.Rtn[sw.stack]);
  --sw.stack;
}

void SwResetStack(SUB_WINDOW_WK& sw, std::uint32_t window) {
  sw.stack = 0;
  SetRno(sw.Rtn[0], window);
}

void LowerScreenLayout(Korvex& k, int type) { k.BgLayout.Sub_window_BG(type); }

namespace {

constexpr std::uint8_t kChoice = 3, kInspect = 6, kMove = 7, kTalk = 10;


void TurnOffInspectLayers(Korvex& k) {
  k.Vram_trans_set_clear(Korvex::VTD_GX_LOADBG3SCR);
  k.Reg.DISPCNT2 &= ~(0x800u | 0x200u);
}

}  // namespace

void sw_bg_return(Korvex& k, SUB_WINDOW_WK& sw, int level) {
  const int n = level >= 0 && level <= sw.stack && level <= SW_STACK_TOP ? level : 0;
  // The closing window decides where the picture number comes from; the kInspect case below is the
  // one that uses it.
  const std::uint8_t top = sw.Top().Rno_0;
  std::uint32_t no = 0;
  if (top == SW_STATUS || top == SW_STATUS_DETAIL || top == SW_STATUS_3D)
    no = sw.sw_bg_no;
  else
    no = top == SW_TITLE ? k.Swk.Bgwk[0].Bg256_no : k.Bgwk[0].Bg256_no;
  // A set bg_return overrides the choice by window, whatever level is returned to.
  if (sw.bg_return == 1) {
    k.Reg.BG3CNT2 = static_cast<std::uint16_t>(k.Reg.BG3CNT2 & ~0x80u);
    LowerScreenLayout(k, 9);
    return;
  }
  auto window = [&sw](int l) { return sw.Rtn[static_cast<std::size_t>(l)].Rno_0; };
  switch (window(n)) {
    case kChoice:
      // Matches a choice opened from a talk that was itself opened from the inspect window, for
      // example levels 1, 2 and 3. The test on n also keeps n - 2 from going below 0.
      if (n >= 3 && window(n - 1) == kTalk && window(n - 2) == kInspect) {
        TurnOffInspectLayers(k);
        const auto* player = k.Obj.pPlayerWk;
        if ((k.Gwk.Comeback_flag != 0 || k.Tantei.person_flag != 0) && player && (player->be_flag & 0x30) != 0)
          k.Color.Char_monochrome(16, 3);
        LowerScreenLayout(k, 13);
      } else {
        LowerScreenLayout(k, 0);
      }
      break;
    case kInspect: {
      auto& story = k.Bgwk[0];
      k.Bg.Bg256_expansion_all(story, no);
      k.Bg.Bg256_set_ex(story, no, story.Bg256_pos_x == 128 || story.Bg256_pos_x == 256 ? 16 : 32);
      LowerScreenLayout(k, 13);
      break;
    }
    case kMove:
      k.Reg.BG3CNT2 = static_cast<std::uint16_t>(k.Reg.BG3CNT2 & ~0x80u);
      LowerScreenLayout(k, 8);
      break;
    case kTalk:
      if (n >= 2 && window(n - 1) == kInspect) {
        TurnOffInspectLayers(k);
        LowerScreenLayout(k, 13);
      } else {
        LowerScreenLayout(k, 0);
      }
      break;
    default: LowerScreenLayout(k, 0); break;
  }
}

namespace {
// The drops and bad steps this engine has logged, by window and request or step.
struct LoggedFaults {
  std::bitset<256 * 256> drops, steps;
};
LoggedFaults& Logged(Korvex& k) { return k.libraryStates.Get<LoggedFaults>(); }
}  // namespace

void DropRequest(Korvex& k, SUB_WINDOW_WK& sw) {
  const std::uint8_t window = sw.Top().Rno_0;
  // One bit for each pair: window 3 with request 27 has key 3 * 256 + 27 = 795.
  const std::size_t key = window * 256u + sw.req;
  if (!Logged(k).drops.test(key)) {
    Logged(k).drops.set(key);
    plat::LogError("sub-window " + std::to_string(window) + " has nothing for request " + std::to_string(sw.req) +
                   "; dropped");
  }
  sw.req = 0;
  sw.busy = 0;
}

kx::engine::StepReports& StepReportsOf(Korvex& k) { return kx::engine::StepReportsOf(k.libraryStates); }

namespace detail {
bool FirstBadStep(Korvex& k, std::uint8_t window, unsigned step) {
  // The mask keeps the key inside the bitset, so step 300 shares the bit of step 44.
  const std::size_t key = window * 256u + (step & 0xFF);
  if (Logged(k).steps.test(key)) return false;
  Logged(k).steps.set(key);
  return true;
}
}  // namespace detail

}  // namespace kx::subwindow
