#pragma once
// The investigation menu at the bottom of the stack with one of its windows (inspect, move,
// talk) pushed over it, the investigation waiting in that window's step. Fades end at once:
// the windows' own steps, not the fade, are under test here.
#include <array>
#include <cstdint>

#include "display/graphics/korvex_bg.h"
#include "engine/sub_window_req.h"
#include "subwindow/sw_select_cursor.h"
#include "subwindow/sw_stack.h"
#include "tables/engine/engine_state.h"
#include "tests/subwindow/sw_fixture.h"
#include "tests/support/touch_frames.h"

namespace kxtest {

class RoomWindowTest : public SubWindowTest {
 protected:
  // Two background numbers the fixture gives a wide and a narrow attribute.
  static constexpr std::uint16_t kWide = 290, kNarrow = 291;

  void SetUp() override {
    SubWindowTest::SetUp();
    k().Obj.Obj_init();
    auto& attr = kx::tables::EngineTables().bgAttrBuff;
    saved_ = {attr[kWide], attr[kNarrow]};
    attr[kWide] = kx::nitro::KorvexBg::BG_AT_512X192;
    attr[kNarrow] = kx::nitro::KorvexBg::BG_AT_256X192;
    Picture(kNarrow, 0);
    k().Mess.mess_win_rno = 1;
  }
  void TearDown() override {
    auto& attr = kx::tables::EngineTables().bgAttrBuff;
    attr[kWide] = saved_[0];
    attr[kNarrow] = saved_[1];
    SubWindowTest::TearDown();
  }
  void Picture(std::uint16_t no, std::int16_t x) {
    k().Bgwk[0].Bg256_no = no;
    k().Bgwk[0].Bg256_pos_x = x;
  }
  // The window pushed from the menu at its first step; the investigation waits in `step`.
  void Open(std::uint8_t window, std::uint8_t step) {
    using namespace kx::subwindow;
    sw().stack = 0;
    SetRno(sw().Rtn[0], SwRno(kx::engine::SW_TANTEI, 2, 2));
    sw().stack = 1;
    sw().Rtn[1] = {};
    SetRno(sw().Rtn[1], SwRno(window));
    Korvex::SET_RNO_0123(k().Gwk, Korvex::RNO0_TANTEI, step, 0, 0);
    sw().busy = 3;  // as the menu leaves it
  }
  kx::engine::ROUTINE& top() { return sw().Top(); }
  // One frame with the fades over and no new key.
  void Frame() {
    k().Gwk.Fade_status = k().Gwk.Fade_status2 = 0;
    kx::subwindow::Sub_window_main(k());
    k().Joy.trg = 0;
  }
  template <class Pred>
  bool Until(Pred done, int max) {
    return RunUntil([&] { Frame(); }, done, max);
  }
  // A key pressed alone for one frame.
  void Press(std::uint16_t key) {
    k().Joy.on = k().Joy.trg = key;
    Frame();
    k().Joy.on = 0;
  }
  static std::uint32_t RnoOf(const kx::engine::ROUTINE& r) {
    return kx::subwindow::SwRno(r.Rno_0, r.Rno_1, r.Rno_2, r.Rno_3);
  }
  std::uint32_t GameRno() {
    const auto& g = k().Gwk;
    return kx::subwindow::SwRno(g.Rno_0, g.Rno_1, g.Rno_2, g.Rno_3);
  }

 private:
  std::array<std::uint32_t, 2> saved_{};
};

}  // namespace kxtest
