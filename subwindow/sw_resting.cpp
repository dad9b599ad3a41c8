#include "subwindow/sw_resting.h"

#include <array>
#include <functional>
#include <optional>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "subwindow/sw_stack.h"

namespace kx::subwindow {

using namespace kx::engine;

namespace {

struct RequestRow {
  std::uint8_t req;
  std::uint8_t window;
};

// Requests the idle window turns into the window of level 0.
constexpr std::array<RequestRow, 5> kIdleRows = {{{SW_REQ_TITLE, SW_TITLE},
                                                  {SW_REQ_HOUTEI, SW_HOUTEI},
                                                  {SW_REQ_TANTEI, SW_TANTEI},
                                                  {SW_REQ_BLANK, SW_BLANK},
                                                  {SW_REQ_FORMAT, SW_FORMAT}}};
// Requests the blank window answers.
constexpr std::array<RequestRow, 4> kBlankRows = {
    {{SW_REQ_TITLE, SW_TITLE}, {SW_REQ_HOUTEI, SW_HOUTEI}, {SW_REQ_TANTEI, SW_TANTEI}, {SW_REQ_VERIR, SW_VERIR}}};

// The request that opened a resting window settles it: cleared without a word.
bool SettleOnOwn(SUB_WINDOW_WK& sw, std::uint8_t own) {
  if (sw.req != own) return false;
  sw.req = 0;
  sw.busy = 0;
  return true;
}

template <std::size_t N>
std::optional<std::uint8_t> WindowFor(const std::array<RequestRow, N>& rows, std::uint8_t req) {
  for (const auto& r : rows)
    if (r.req == req) return r.window;
  return std::nullopt;
}

// Step 1 of the blank window, also run in the frame of step 0. The request stays for the
// window it opens.
void BlankWaitRequest(Korvex& k, SUB_WINDOW_WK& sw) {
  if (sw.req == 0 || SettleOnOwn(sw, SW_REQ_BLANK)) return;
  const auto window = WindowFor(kBlankRows, sw.req);
  if (!window) {
    DropRequest(k, sw);
    return;
  }
  SetRno(sw.Top(), SwRno(*window));
  if (sw.req == SW_REQ_HOUTEI) k.Fade.Fade_set2(1, 0, 0, 31);
}

void BlankInit(Korvex& k, SUB_WINDOW_WK& sw) {
  LowerScreenLayout(k, 2);
  sw.Top().Rno_1 = 1;
  BlankWaitRequest(k, sw);
}

// Steps of the blank window by the top level's Rno_1.
const std::array<std::function<void(Korvex&, SUB_WINDOW_WK&)>, 2> kBlankSteps = {BlankInit, BlankWaitRequest};

}  // namespace

void sw_idle(Korvex& k, SUB_WINDOW_WK& sw) {
  if (sw.req == 0) return;
  const auto window = WindowFor(kIdleRows, sw.req);
  if (!window) {
    DropRequest(k, sw);
    return;
  }
  ROUTINE& top = sw.Top();
  SetRno(top, SwRno(*window));
  // The request stays in req: the new window takes it on its first frame.
  sw.busy = 1;
  std::fill(sw.obj_flag.begin(), sw.obj_flag.begin() + 64, std::uint8_t{0});
  SubwDelTpCheckRect(k, top);
  k.Tex.KX_ResetTexture();
}

void sw_blank(Korvex& k, SUB_WINDOW_WK& sw) { RunStep(k, kBlankSteps, SW_BLANK, sw.Top().Rno_1, k, sw); }

// Slots 21 and 24 show nothing and open nothing: a request reaching them is dropped.
void sw_gba_cartridge(Korvex& k, SUB_WINDOW_WK& sw) {
  if (sw.req != 0) DropRequest(k, sw);
}

void sw_format(Korvex& k, SUB_WINDOW_WK& sw) {
  if (sw.req != 0 && !SettleOnOwn(sw, SW_REQ_FORMAT)) DropRequest(k, sw);
}

}  // namespace kx::subwindow
