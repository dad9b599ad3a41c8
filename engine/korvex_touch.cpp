// Touch-panel emulation: device touch to 256 x 192 units, the touch state machine, the
// touch-check rectangles and the pad keys they inject.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/korvex.h"
#include "platform/log.h"
#include "platform/screen_layout.h"

using kx::engine::TP_WK;
using kx::engine::TPData;

// Expects px from the left edge and py from the bottom edge, and returns y counted from the top.
// The 4:3 area is centred in W: with W 400 and H 240 it is 320 wide, so px 40 gives full_x 0.
TPData Korvex::TP_SampleDevice(int W, int H, bool touched, int px, int py, bool locked) {
  TPData raw;
  // A lock reads as a lifted finger, so locking in the middle of a touch makes TP_Step report a
  // release.
  raw.touch = touched && !locked ? 1 : 0;
  raw.validity = raw.touch ? 0 : 3;
  const int A = (4 * H) / 3;
  raw.full_x = px - W / 2 + (4 * H) / 6;
  raw.x = static_cast<std::uint16_t>(std::clamp(raw.full_x, 0, A));
  raw.y = static_cast<std::uint16_t>(H - 1 - std::clamp(py, 0, H - 1));
  raw.full_y = H - 1 - py;
  return raw;
}

namespace {
// The sample is in the lower screen's units, so that screen is the 4:3 device area; the side
// frames lie beyond its edges and pass through unclamped as full_x and full_y.
constexpr int kLowerW = plat::kScreenUnitsW, kLowerH = plat::kScreenUnitsH;

// Toward minus infinity, so that a point just left of the screen is not taken for column 0.
int Floor(float v) { return static_cast<int>(std::floor(v)); }
}  // namespace

int Korvex::TP_RequestRawSampling(TPData& raw) {
  const int px = Floor(TouchIn.x);
  // TP_SampleDevice turns the row over again: on 192 rows, a touch at row 10 goes in as 181 and
  // comes back as 10.
  const int py = kLowerH - 1 - Floor(TouchIn.y);  // from the bottom edge
  raw = TP_SampleDevice(kLowerW, kLowerH, TouchIn.touched, px, py, IsBlockTouches());
  return 0;
}

void Korvex::TP_GetCalibratedPoint(TPData& disp, const TPData& raw) { TP_Calibrate(disp, raw, kLowerH); }

void Korvex::TP_Calibrate(TPData& disp, const TPData& raw, int H) {
  // Keeps both divisors below at 1 or more.
  H = std::max(1, H);
  const int A = std::max(1, (4 * H) / 3);
  // raw.x may equal A itself, which scales to 256; the clamp brings it back to column 255.
  disp.x = static_cast<std::uint16_t>(std::clamp(raw.x * 256 / A, 0, 255));
  disp.y = static_cast<std::uint16_t>(std::clamp(raw.y * 192 / H, 0, 191));
  disp.touch = raw.touch;
  disp.validity = raw.validity;
  // Not clamped, so the product is taken in 64 bits before it is narrowed.
  disp.full_x = static_cast<std::int32_t>(static_cast<std::int64_t>(raw.full_x) * 256 / A);
  disp.full_y = static_cast<std::int32_t>(static_cast<std::int64_t>(raw.full_y) * 192 / H);
}

void Korvex::TPMain() {
  TPData raw, disp;
  TP_RequestRawSampling(raw);
  TP_GetCalibratedPoint(disp, raw);
  TP_Step(disp);
}

// Advances the state by one sample. TP_TOUCH and TP_RELEASE each last a single step, which is why
// a click or release check passes once per touch; the position stays in the work after the finger
// lifts.
void Korvex::TP_Step(const TPData& p) {
  TP_WK& t = TpWk;
  if (p.touch) {
    if (t.state == TP_WK::TP_TOUCH || t.state == TP_WK::TP_HOLD) {
      t.state = TP_WK::TP_HOLD;
    } else {
      t.state = TP_WK::TP_TOUCH;
      t.click_x = p.x, t.click_y = p.y;
      // A new touch moves from its own first point, not from where the last one lifted.
      t.x = t.prev_x = p.x, t.y = t.prev_y = p.y;
    }
    // Moves under 3 units are jitter.
    if (std::abs(t.prev_x - p.x) > 2 || std::abs(t.prev_y - p.y) > 2) t.x = p.x, t.y = p.y;
    // The full coordinates skip the jitter filter and follow each touched sample.
    t.full_x = p.full_x, t.full_y = p.full_y;
    ++t.touch_time;
    t.sampling = 0;
    const std::uint16_t c = t.count++;
    if (t.sample_time == 0 ? c == 0 : c % t.sample_time == 0) {
      t.sampling = 1;
      // The vector has to be taken before prev_x and prev_y move up. Jitter is measured from prev
      // too, so a slow drag still adds up: from 100, samples 101 and 102 give 0, then 103 gives 3.
      t.vec_x = static_cast<std::int16_t>(t.x - t.prev_x);
      t.vec_y = static_cast<std::int16_t>(t.y - t.prev_y);
      t.count = 0;
      t.prev_x = t.x, t.prev_y = t.y;
    }
  } else {
    if (t.state == TP_WK::TP_TOUCH || t.state == TP_WK::TP_HOLD) {
      t.state = TP_WK::TP_RELEASE;
      // The lift point is the last filtered position; the sample that reports the lift is not used
      // for it.
      t.off_x = static_cast<std::int16_t>(t.x), t.off_y = static_cast<std::int16_t>(t.y);
    } else {
      t.state = TP_WK::TP_IDLE;
    }
    t.touch_time = 0;
  }
  // The scan comes after the state change, so handlers see this step's state, and before the
  // injection, so a fake_flag bit set by a handler becomes a key in the same step.
  TpCheckRectScan();
  TpFakeFlagInject();
}

void Korvex::TpCheckRectScan() {
  // Every check type wants a touch, a hold or a release: an idle frame leaves the 32 slots unread.
  const auto s = TpWk.state;
  if (s != TP_WK::TP_TOUCH && s != TP_WK::TP_HOLD && s != TP_WK::TP_RELEASE) return;
  for (auto& r : TpWk.TpCheckInfo) {
    // The lowest matching slot wins and ends the scan: where rectangles overlap, one handler runs
    // per step.
    if (!(r.flag & 1) || !TP_Check(r.x, r.y, r.w, r.h, r.type) || Sub_window_busy() || !r.func) continue;
    CallTpHandler(*r.func);
    return;
  }
}

void Korvex::TpFakeFlagInject() {
  const std::int32_t f = TpWk.fake_flag;
  if (f == 0) return;
  // Bits 8 and 9 inject the other shoulder button than their pad value names.
  static constexpr std::pair<std::int32_t, std::uint16_t> kOrder[] = {
      {1 << 0, PAD_BUTTON_A}, {1 << 1, PAD_BUTTON_B},  {1 << 10, PAD_BUTTON_X},
      {1 << 11, PAD_BUTTON_Y}, {1 << 8, PAD_BUTTON_L}, {1 << 9, PAD_BUTTON_R}};
  for (auto [bit, pad] : kOrder)
    if (f & bit) TpTouchButtonCommon(pad);
  // Clears the whole word, so bits without a row in the table are dropped as well.
  TpWk.fake_flag = 0;
}

void Korvex::TpTouchButtonCommon(std::uint16_t pad) {
  Joy.on = static_cast<std::uint16_t>(Joy.on | pad);
  // Only keys that were up in Joy.old trigger: with old 1 and on 3, trg is 2. A key already held
  // gives no new trigger.
  Joy.trg = static_cast<std::uint16_t>(~Joy.old & Joy.on);
}

namespace {
// All four borders are outside: x 10 with width 20 accepts 11 to 29, and a width of 0 or 1 accepts
// nothing.
bool Inside(int px, int py, int rx, int ry, int rw, int rh) {
  return rx < px && px < rx + rw && ry < py && py < ry + rh;
}
}  // namespace

bool Korvex::TP_Check_Click(std::uint16_t x, std::uint16_t y, std::uint16_t w, std::uint16_t h) const {
  return TpWk.state == TP_WK::TP_TOUCH && Inside(TpWk.x, TpWk.y, x, y, w, h);
}

bool Korvex::TP_Check_On(std::uint16_t x, std::uint16_t y, std::uint16_t w, std::uint16_t h) const {
  return (TpWk.state == TP_WK::TP_TOUCH || TpWk.state == TP_WK::TP_HOLD) && Inside(TpWk.x, TpWk.y, x, y, w, h);
}

bool Korvex::TP_Check_Off(std::uint16_t x, std::uint16_t y, std::uint16_t w, std::uint16_t h) const {
  // Works after the lift because TP_Step leaves x and y at the last touched position.
  return TpWk.state == TP_WK::TP_RELEASE && Inside(TpWk.x, TpWk.y, x, y, w, h);
}

bool Korvex::TP_Check(std::uint16_t x, std::uint16_t y, std::uint16_t w, std::uint16_t h, std::uint8_t type) const {
  switch (type) {
    case 0: return TP_Check_Click(x, y, w, h);
    case 1: return TP_Check_On(x, y, w, h);
    case 2: return TP_Check_Off(x, y, w, h);
    // An entry with any other type can be registered but does not fire.
    default: return false;
  }
}

// Ignores the touch state, so it can still hold for the last position after the finger has lifted.
bool Korvex::TP_Check(const RECT& r) const { return Inside(TpWk.x, TpWk.y, r.x, r.y, r.w, r.h); }

// Returns the lowest active slot under the last position, or -1, whatever the slot's type or the
// touch state.
int Korvex::TP_Check_Info() const {
  for (int i = 0; i < TP_WK::CHECK_NUM; ++i) {
    const auto& r = TpWk.TpCheckInfo[i];
    if ((r.flag & 1) && Inside(TpWk.x, TpWk.y, r.x, r.y, r.w, r.h)) return i;
  }
  return -1;
}

bool Korvex::TP_Check_Circle(std::int32_t cx, std::int32_t cy, std::uint32_t r) const {
  if (TpWk.state != TP_WK::TP_TOUCH && TpWk.state != TP_WK::TP_HOLD) return false;
  const std::int64_t dx = TpWk.x - cx, dy = TpWk.y - cy;
  // Unlike the rectangles, the border counts: an offset of 3 and 4 meets radius 5, as 25 <= 25.
  return dx * dx + dy * dy <= static_cast<std::int64_t>(r) * r;
}

int Korvex::EntryTpCheckRect(std::uint8_t index, std::uint8_t x, std::uint8_t y, std::uint8_t w, std::uint8_t h,
                             const std::string& handler, std::uint8_t type) {
  if (index >= TP_WK::CHECK_NUM) return 0;
  auto& r = TpWk.TpCheckInfo[index];
  // A slot in use is refused, not overwritten; it must be deleted first.
  if (r.flag & 1) return 0;
  if (!HasTpHandler(handler)) {
    plat::LogError("touch rectangle " + std::to_string(index) + ": no handler named " + handler);
    return 0;
  }
  r.x = x, r.y = y, r.w = w, r.h = h, r.type = type;
  r.flag |= 1;
  r.func = handler;
  return 1;
}

// Returns the slot number, so 0 is a success here, while EntryTpCheckRect returns 0 for failure.
// An unknown handler gives -1, as a full table does.
std::int8_t Korvex::EntryTpCheckRectAuto(std::uint8_t x, std::uint8_t y, std::uint8_t w, std::uint8_t h,
                                         const std::string& handler, std::uint8_t type) {
  for (int i = 0; i < TP_WK::CHECK_NUM; ++i)
    if (!(TpWk.TpCheckInfo[i].flag & 1))
      return EntryTpCheckRect(static_cast<std::uint8_t>(i), x, y, w, h, handler, type) ? static_cast<std::int8_t>(i)
                                                                                      : static_cast<std::int8_t>(-1);
  return -1;
}

void Korvex::DeleteTpCheckRect(int index) {
  if (index < 0 || index >= TP_WK::CHECK_NUM) return;
  // Only the active bit goes; the old rectangle and handler stay until the next entry overwrites
  // them.
  TpWk.TpCheckInfo[static_cast<std::size_t>(index)].flag &= static_cast<std::uint8_t>(~1u);
}

void Korvex::DeleteTpCheckRectAll() {
  for (int i = 0; i < TP_WK::CHECK_NUM; ++i) DeleteTpCheckRect(i);
}

namespace {
bool Touching(const TP_WK& t) { return t.state == TP_WK::TP_TOUCH || t.state == TP_WK::TP_HOLD; }
}  // namespace

bool Korvex::TP_Check_Drag(std::uint16_t x, std::uint16_t y, std::uint16_t w, std::uint16_t h, std::int16_t& dw,
                           std::int16_t& dh) const {
  // The start of the touch is tested, not the current point, so a drag may leave the rectangle. On
  // false, dw and dh keep the caller's values, whereas TP_Get_DragInfo zeroes them.
  if (!Touching(TpWk) || !Inside(TpWk.click_x, TpWk.click_y, x, y, w, h)) return false;
  dw = static_cast<std::int16_t>(TpWk.x - TpWk.click_x);
  dh = static_cast<std::int16_t>(TpWk.y - TpWk.click_y);
  return true;
}

bool Korvex::TP_Get_DragInfo(std::int16_t& dw, std::int16_t& dh) const {
  dw = dh = 0;
  if (!Touching(TpWk)) return false;
  dw = static_cast<std::int16_t>(TpWk.x - TpWk.click_x);
  dh = static_cast<std::int16_t>(TpWk.y - TpWk.click_y);
  return true;
}

// Takes signed coordinates, so a rectangle can lie in the side frames, left of 0 or past 255.
bool Korvex::TP_Check_Click_FULL(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) const {
  return TpWk.state == TP_WK::TP_TOUCH && Inside(TpWk.full_x, TpWk.full_y, x, y, w, h);
}

bool Korvex::TP_Check_On_FULL(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) const {
  return Touching(TpWk) && Inside(TpWk.full_x, TpWk.full_y, x, y, w, h);
}

bool Korvex::GetTpSamplingVector(std::int16_t& vx, std::int16_t& vy) const {
  if (TpWk.sampling == 0) {
    vx = vy = 0;
    return false;
  }
  vx = TpWk.vec_x, vy = TpWk.vec_y;
  return true;
}
