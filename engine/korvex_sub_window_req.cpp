// The sub-window request router: a request is stored only when the window on top of the
// sub-window stack may consume it.
#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "script/script_events.h"

namespace kx::engine {

// The windows that may take request r, closed by SW_MAX_STATE. The array is filled with that mark
// first, so a request that sets nothing gives an empty list and is refused by the lookup.
std::array<std::uint8_t, SW_CHECKMAX> SubWindowAllowedList(std::uint32_t r) {
  std::array<std::uint8_t, SW_CHECKMAX> l;
  l.fill(SW_MAX_STATE);
  auto set = [&l](std::initializer_list<std::uint8_t> w) {
    std::size_t i = 0;
    // There is no bounds check: a list must not be longer than SW_CHECKMAX.
    for (std::uint8_t v : w) l[i++] = v;
  };
  if (r < 1 || r > SW_REQ_MIXER_EXIT) return l;
  switch (r) {
    case SW_REQ_TITLE_EXIT: set({SW_TITLE}); break;
    case SW_REQ_HOUTEI:
    case SW_REQ_TANTEI: set({SW_IDLE, SW_BLANK, SW_LUMINOL, SW_VERIR}); break;
    case SW_REQ_HOUTEI_EXIT:
    case SW_REQ_QUEST_FIRST:
    case SW_REQ_QUEST: set({SW_HOUTEI}); break;
    case SW_REQ_SELECT: set({SW_HOUTEI, SW_TANTEI, SW_KAIWA, SW_LUMINOL}); break;
    case SW_REQ_SELECT_EXIT: set({SW_SELECT}); break;
    case SW_REQ_QUEST_EXIT:
    case SW_REQ_QUEST_YUSABURU: set({SW_QUEST}); break;
    case SW_REQ_TANTEI_EXIT:
    case SW_REQ_ATTACK:
    case SW_REQ_MOVIE_THRUST:
    case SW_REQ_GBA_STAFF:
    case SW_REQ_MINUKU_SELECT:
    case SW_REQ_MINUKU: break;  // never
    case SW_REQ_INSPECT:
    case SW_REQ_MOVE:
    case SW_REQ_TALK: set({SW_TANTEI}); break;
    case SW_REQ_INSPECT_EXIT: set({SW_INSPECT}); break;
    case SW_REQ_MOVE_EXIT: set({SW_MOVE}); break;
    case SW_REQ_TALK_EXIT: set({SW_TALK}); break;
    case SW_REQ_ATTACK_EXIT: set({SW_ATTACK}); break;
    case SW_REQ_STATUS: break;  // the router's own test: any window but SW_STATUS
    case SW_REQ_STATUS_EXIT:
    case SW_REQ_STATUS_SETU:
    case SW_REQ_STATUS_TUKITUKERU: set({SW_STATUS, SW_STATUS_DETAIL, SW_STATUS_3D}); break;
    case SW_REQ_STATUS_3D_EXIT: set({SW_STATUS_3D}); break;
    case SW_REQ_POINT: set({SW_HOUTEI, SW_POINT}); break;
    case SW_REQ_STATUS_SETU_EXIT: set({SW_STATUS_DETAIL}); break;
    // SW_REQ_OK matches whatever window is on top, so a new request number without its own case is
    // accepted everywhere.
    default: set({SW_REQ_OK}); break;  // 1, 2, 3, 21, 30, 32, 34 to 52, 54 to 71, 73, 76 to 88
  }
  return l;
}

}  // namespace kx::engine

// A stored request counts as busy until a window consumes it, which also holds back the touch
// rectangles and the return from the save screen.
bool Korvex::Sub_window_busy() const { return SwWk.busy != 0 || SwWk.req != 0 || SwWk.bar_req != 0; }

// Returns 1 when the request was stored and 0 when it was refused. A request already waiting is
// not looked at, so a newly accepted one replaces it; callers that must not lose the earlier one
// test Sub_window_busy first.
std::uint32_t Korvex::Sub_window_req(std::uint32_t r) {
  using namespace kx::engine;
  if (r < 1 || r > SW_REQ_MIXER_EXIT) return 0;
  const std::uint8_t top = SwWk.Top().Rno_0;
  bool accepted = false;
  // Judged by the depth of the stack, not by which window is on top.
  if (r == SW_REQ_IDLE) {
    accepted = SwWk.stack == 0;
  } else if (r == SW_REQ_STATUS) {
    accepted = top != SW_STATUS;
  } else if ((r == SW_REQ_QUEST_FIRST || r == SW_REQ_QUEST) && Gwk.gauge_hp < 1) {
    accepted = false;
  } else {
    for (std::uint8_t e : SubWindowAllowedList(r)) {
      // The end mark is tested before the comparison, so it can never match as a window itself.
      // With SW_SELECT on top, SW_REQ_SELECT passes four entries, meets the mark and is refused.
      if (e == SW_MAX_STATE) break;
      if (e == top || e == SW_REQ_OK) {
        accepted = true;
        break;
      }
    }
  }
  if (kx::script::EventsTraced())
    kx::script::TraceEvent(kx::script::kEventSubWindow,
                           "request " + std::to_string(r) + (accepted ? "" : " refused by window " + std::to_string(top)));
  if (!accepted) return 0;
  SwWk.req = static_cast<std::uint8_t>(r);
  return 1;
}
