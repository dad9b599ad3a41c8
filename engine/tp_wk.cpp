/*
 * Resets the touch record to its defaults and copies it field by field; the destination keeps its
 * own unclamped position and each rectangle's dmy bytes.
 */
#include "engine/tp_wk.h"

namespace kx::engine {

void TP_WK::Clear() { *this = TP_WK{}; }

void TP_WK::CopyTo(TP_WK& d) const {
  d.state = state, d.x = x, d.y = y, d.touch_time = touch_time, d.click_x = click_x, d.click_y = click_y;
  d.off_x = off_x, d.off_y = off_y;
  for (int i = 0; i < CHECK_NUM; ++i) TpCheckInfo[i].CopyTo(d.TpCheckInfo[i]);
  d.sample_time = sample_time, d.count = count, d.first_touch = first_touch, d.sampling = sampling;
  d.prev_x = prev_x, d.prev_y = prev_y, d.vec_x = vec_x, d.vec_y = vec_y, d.fake_flag = fake_flag;
}

}  // namespace kx::engine
