/*
 * Scrolls pictures larger than the screen and slides the court-record page's background layer.
 * BG256_main moves a BG_WK by its speed, counts the 8-pixel lines it crosses, stops at the
 * picture's edge, shifts the objects along and writes the offset registers. Reaching an edge turns
 * the direction round and prepares the line counters for the way back. The page slide is separate:
 * St_bg2_set chooses a mode and St_bg2_main advances it per call, sharing state through the bound
 * StatusSlideFields pointers.
 */
#include "display/graphics/bg_scroll.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/log.h"

namespace kx::nitro {

namespace {
// Narrowing wraps as the small fields do: S8(200) is -56.
std::int8_t S8(int v) { return static_cast<std::int8_t>(v); }
std::int16_t S16(int v) { return static_cast<std::int16_t>(v); }
}  // namespace

KorvexBgScroll::KorvexBgScroll(KorvexSystemLayer& layer, KorvexBg& bg, ScrollLinks& links, StatusSlideFields st)
    : layer_(layer), bg_(bg), links_(links), st_(st) {
  // Checked once here because the slide methods dereference these pointers without testing them.
  // The fields they point to must outlive this object.
  if (!st_.bg_x_add || !st_.bg_x_speed || !st_.bg_x_level || !st_.bg_x_status || !st_.bg_x_pos ||
      !st_.bg_x_pos_old || !st_.win_flag || !st_.win_type || !st_.page_status || !st_.Fade_status)
    throw std::invalid_argument("KorvexBgScroll: a court-record field is not bound");
}

void KorvexBgScroll::WriteOffsets(BG_WK& p) {
  REG_WK& r = layer_.Reg;
  // The registers sit 8 pixels past the picture position, so position 0 is written as 8.
  const auto v = static_cast<std::uint16_t>(p.Bg256_pos_y + 8), h = static_cast<std::uint16_t>(p.Bg256_pos_x + 8);
  if (p.win_type == 1) {
    r.BG3VOFS2 = v;
    r.BG3HOFS2 = h;
    return;
  }
  r.BG3VOFS = v;
  r.BG3HOFS = h;
  if (p.Bg256_subwin_flag) {
    r.BG3VOFS2 = r.BG3VOFS;
    r.BG3HOFS2 = r.BG3HOFS;
  }
}

void KorvexBgScroll::BG256_main(BG_WK& p) {
  if (p.Bg256_rno_0 != 0) return;
  // A nonzero result from one of these calls ends the frame's work here, and the calls after it do
  // not run, so their order matters.
  if (links_.VxCtrlStat() != 0) return;
  if (links_.SlockMain() != 0) return;
  const bool story = IsStory(p);
  if (story && links_.GuruguruEffectBG_main() != 0) return;
  if (links_.houteiCameraMove(p) != 0) return;
  if (p.Bg256_scroll_flag == 0 || p.Bg256_no == KorvexBg::BG_NONE) return;
  p.Bg_trans_flag |= 8;
  if (p.Bg256_no == 22 && (p.Bg256_SP_Flag & BG_WK::BG_FLAG_SP_SCROLL)) {  // the looping picture
    // Wraps every 256 pixels: 250 + 10 gives 4. This path returns before WriteOffsets, which would
    // replace the offset with one taken from the unchanged position.
    layer_.Reg.BG3HOFS = static_cast<std::uint16_t>((layer_.Reg.BG3HOFS + p.Bg256_scroll_speed_x) & 0xFF);
    return;
  }
  const auto dir = static_cast<std::uint16_t>(p.Bg256_dir);
  // The direction bits are tested in this order, so a horizontal bit wins over a vertical one. A
  // speed of the opposite sign stops the scroll without moving.
  if (dir & 0x10) {  // from the right end, moving left
    if (p.Bg256_scroll_speed_x >= 1) {
      p.Bg256_scroll_flag = 0;
      return;
    }
    // Bg256_scroll_x gathers pixels until a whole line is crossed, while Bg256_pos_x is the place
    // in the picture. At speed -3 the first value goes -3, -6, -9; the third call counts one line
    // and keeps -1.
    p.Bg256_scroll_x = S16(p.Bg256_scroll_x + p.Bg256_scroll_speed_x);
    p.Bg256_pos_x = S16(p.Bg256_pos_x + p.Bg256_scroll_speed_x);
    if (p.Bg256_scroll_x <= -8)
      bg256_right_scroll(p, (p.attr & 1) ? 512 : 384);
    else if (p.Bg256_pos_x < 0)
      bg256_right_scroll_end(p);
    // Runs after the edge handling, which may have shortened the speed, so the objects move just
    // as far as the picture did, in the opposite direction on screen.
    if (story) ObjScroll(-p.Bg256_scroll_speed_x, 0);
  } else if (dir & 0x20) {  // from the left end, moving right
    if (p.Bg256_scroll_speed_x < 0) {
      p.Bg256_scroll_flag = 0;
      return;
    }
    p.Bg256_scroll_x = S16(p.Bg256_scroll_x + p.Bg256_scroll_speed_x);
    p.Bg256_pos_x = S16(p.Bg256_pos_x + p.Bg256_scroll_speed_x);
    const int w = (p.attr & 1) ? 512 : 384;
    if (p.Bg256_scroll_x >= 8) bg256_left_scroll(p, w);
    if (p.Bg256_pos_x > w / 2) bg256_left_scroll_end(p, w);
    if (story) ObjScroll(-p.Bg256_scroll_speed_x, 0);
  } else if (dir & 0x40) {  // from the bottom, moving up
    if (p.Bg256_scroll_speed_y >= 1) {
      p.Bg256_scroll_flag = 0;
      return;
    }
    p.Bg256_scroll_y = S16(p.Bg256_scroll_y + p.Bg256_scroll_speed_y);
    p.Bg256_pos_y = S16(p.Bg256_pos_y + p.Bg256_scroll_speed_y);
    if (p.Bg256_scroll_y <= -8)
      bg256_down_scroll(p);
    else if (p.Bg256_pos_y <= 0)
      bg256_down_scroll_end(p);
    if (story) {
      ObjScroll(0, -p.Bg256_scroll_speed_y);
      if (p.attr & KorvexBg::BG_AT_SC384) {  // the picture goes on onto the touch screen
        BG_WK& t = bg_.Bgwk[1];
        BG256_main(t);
        // Once the story half has stopped, the touch half's own scroll flag is dropped too.
        if (p.Bg256_scroll_flag == 0) t.Bg256_scroll_flag = 0;
        if (p.Bg256_pos_y <= 192 && t.Bg256_scroll_flag == 0) {
          t.Bg256_scroll_flag = 1;
          t.Bg256_scroll_speed_y = p.Bg256_scroll_speed_y;
        }
      }
    }
  } else if (dir & 0x80) {  // from the top, moving down
    if (p.Bg256_scroll_speed_y < 0) {
      p.Bg256_scroll_flag = 0;
      return;
    }
    p.Bg256_scroll_y = S16(p.Bg256_scroll_y + p.Bg256_scroll_speed_y);
    p.Bg256_pos_y = S16(p.Bg256_pos_y + p.Bg256_scroll_speed_y);
    const int h = (p.attr & 4) ? 384 : 288;
    if (p.Bg256_scroll_y >= 8)
      bg256_up_scroll(p, h);
    else if (p.Bg256_pos_y > h / 2)
      bg256_up_scroll_end(p, h);
    if (story) ObjScroll(0, -p.Bg256_scroll_speed_y);
  }
  WriteOffsets(p);
}

namespace {

// Counts `steps` lines of the picture's ring of `lines` in direction `dir`; on reaching the
// stop line it calls `end`, which may move the next line, and stops counting.
template <class End>
void CountLines(BG_WK& p, int steps, int dir, int lines, End end) {
  // The ring wraps at both ends: with 48 lines, going down from 0 leads to 47 and going up from 47
  // leads to 0.
  int line = p.Bg256_next_line;
  for (int n = steps; n > 0; --n) {
    line += dir;
    if (dir < 0 && line < 0) line = lines - 1;
    if (dir > 0 && line >= lines) line = 0;
    if (S8(line) == p.Bg256_stop_line) {
      // Stored before end() runs, because end() puts a new starting line in this field. Reading it
      // back keeps the store after the loop from overwriting that line with the old count.
      p.Bg256_next_line = S8(line);
      end();
      line = p.Bg256_next_line;
      break;
    }
  }
  p.Bg256_next_line = S8(line);
}

}  // namespace

void KorvexBgScroll::bg256_right_scroll(BG_WK& p, int width) {
  CountLines(p, std::abs(p.Bg256_scroll_x) / 8, -1, width == 512 ? 64 : 48, [&] { bg256_right_scroll_end(p); });
  // The remainder keeps its sign: -17 counts two lines and leaves -1. If the edge was reached, the
  // field is already 0 and stays so.
  p.Bg256_scroll_x = S16(p.Bg256_scroll_x % 8);
}

void KorvexBgScroll::bg256_left_scroll(BG_WK& p, int width) {
  CountLines(p, p.Bg256_scroll_x / 8, 1, width == 512 ? 64 : 48, [&] { bg256_left_scroll_end(p, width); });
  p.Bg256_scroll_x = S16(p.Bg256_scroll_x % 8);
}

void KorvexBgScroll::bg256_down_scroll(BG_WK& p, int) {
  CountLines(p, std::abs(p.Bg256_scroll_y) / 8, -1, 48, [&] { bg256_down_scroll_end(p); });
  p.Bg256_scroll_y = S16(p.Bg256_scroll_y % 8);
}

void KorvexBgScroll::bg256_up_scroll(BG_WK& p, int height) {
  CountLines(p, p.Bg256_scroll_y / 8, 1, 48, [&] { bg256_up_scroll_end(p, height); });
  p.Bg256_scroll_y = S16(p.Bg256_scroll_y % 8);
}

void KorvexBgScroll::bg256_right_scroll_end(BG_WK& p, int) {
  // Cuts the speed by the overshoot so that ObjScroll moves objects only the real distance. From
  // position 3 at speed -5 the position becomes -2, the speed -3, and the position is then set to
  // 0.
  if (p.Bg256_pos_x < 0) p.Bg256_scroll_speed_x = S8(p.Bg256_scroll_speed_x - p.Bg256_pos_x);
  p.Bg256_pos_x = 0;
  p.Bg256_dir = S16((p.Bg256_dir & ~0x30) | 0x20);
  // Line counters for the way back: from 33 upward to 1 takes 16 steps in a 48-line ring, or 128
  // pixels, and 32 steps in a 64-line ring, or 256 pixels. Both equal the picture width less the
  // 256-pixel screen.
  p.Bg256_next_line = 33;
  p.Bg256_stop_line = 1;
  p.Bg256_scroll_flag = 0;
  p.Bg256_scroll_x = 0;
}

void KorvexBgScroll::bg256_left_scroll_end(BG_WK& p, int width) {
  // The last position is 256 for a 512-wide picture and 128 for a 384-wide one. In the latter,
  // position 130 at speed 6 cuts the speed to 4.
  const int end = width - 256;
  if (p.Bg256_pos_x > end) p.Bg256_scroll_speed_x = S8(p.Bg256_scroll_speed_x + (end - p.Bg256_pos_x));
  p.Bg256_pos_x = S16(end);
  p.Bg256_dir = S16((p.Bg256_dir & ~0x30) | 0x10);
  p.Bg256_next_line = width == 512 ? 30 : 14;
  p.Bg256_stop_line = width == 512 ? 62 : 46;
  p.Bg256_scroll_flag = 0;
  p.Bg256_scroll_x = 0;
}

void KorvexBgScroll::bg256_down_scroll_end(BG_WK& p, int) {
  if (p.Bg256_pos_y < 0) p.Bg256_scroll_speed_y = S8(p.Bg256_scroll_speed_y - p.Bg256_pos_y);
  p.Bg256_pos_y = 0;
  p.Bg256_dir = S16((p.Bg256_dir & ~0xC0) | 0x80);
  p.Bg256_next_line = 25;
  p.Bg256_stop_line = 1;
  p.Bg256_scroll_flag = 0;
  p.Bg256_scroll_y = 0;
}

void KorvexBgScroll::bg256_up_scroll_end(BG_WK& p, int height) {
  const int end = height / 2;
  if (p.Bg256_pos_y > end) p.Bg256_scroll_speed_y = S8(p.Bg256_scroll_speed_y + (end - p.Bg256_pos_y));
  p.Bg256_pos_y = S16(end);
  p.Bg256_dir = S16((p.Bg256_dir & ~0xC0) | 0x40);
  // From 22 down through 0 to 46 takes 24 lines, the 192 pixels of travel that a height of 384
  // allows.
  p.Bg256_next_line = 22;
  p.Bg256_stop_line = 46;
  p.Bg256_scroll_flag = 0;
  p.Bg256_scroll_y = 0;
}

void KorvexBgScroll::ObjScroll(int dx, int dy) {
  for (auto& list : layer_.WorkOT.list)
    for (OBJ_WORK* w : list) {
      // Objects marked fixed keep their screen place; the others have both their cell position and
      // their work position moved, which keeps the two in step.
      if (w->be_flag & ObjWorkConsts::BE_FIXED) continue;
      w->pCellAnim.info.posX = S16(w->pCellAnim.info.posX + dx);
      w->pCellAnim.info.posY = S16(w->pCellAnim.info.posY + dy);
      w->pos_x = S16(w->pos_x + dx);
      w->pos_y = S16(w->pos_y + dy);
    }
}

void KorvexBgScroll::St_bg2_set(int mode, int speed) {
  if (mode < 0 || mode > 8) {
    plat::LogError("St_bg2_set: slide mode " + std::to_string(mode) + " is not 0..8");
    return;
  }
  if (mode >= 5) {
    *st_.win_flag = 1;
    // Modes 5 to 8 are modes 1 to 4 with win_flag set: mode 6 runs as mode 2.
    mode -= 4;
  } else {
    *st_.win_flag = 0;
  }
  *st_.bg_x_pos_old = *st_.bg_x_pos;
  *st_.bg_x_status = static_cast<std::uint8_t>(mode);
  *st_.bg_x_add = 0;
  *st_.page_status &= static_cast<std::uint8_t>(~4u);
  switch (mode) {
    // Modes 1 and 2 start from a set level and position, one at each end of the range. Modes 3 and
    // 4 set only the speed and carry on from the present level and position.
    case 1:
      *st_.bg_x_speed = S8(speed);
      *st_.bg_x_level = 0;
      *st_.bg_x_pos = 272;
      break;
    case 2:
      *st_.bg_x_speed = S8(-speed);
      *st_.bg_x_level = 33;
      *st_.bg_x_pos = 272;
      break;
    case 3: *st_.bg_x_speed = S8(speed); break;
    case 4: *st_.bg_x_speed = S8(-speed); break;
    default: break;
  }
}

void KorvexBgScroll::St_bg2_main() {
  // The slide waits while a fade is running, and the offset register is left alone too.
  if (*st_.Fade_status != 0) return;
  // Indexed by the slide mode.
  using Step = void (KorvexBgScroll::*)();
  // Forward and backward modes share a step function, since the sign of the speed tells them
  // apart.
  static constexpr std::array<Step, 5> st_bg2_main_proc_tbl = {
      &KorvexBgScroll::St_bg2_main00, &KorvexBgScroll::St_bg2_main01, &KorvexBgScroll::St_bg2_main01,
      &KorvexBgScroll::St_bg2_main02, &KorvexBgScroll::St_bg2_main02};
  const std::uint8_t mode = *st_.bg_x_status;
  if (mode >= st_bg2_main_proc_tbl.size()) {
    plat::LogError("St_bg2_main: slide mode " + std::to_string(mode) + " has no step");
  } else {
    (this->*st_bg2_main_proc_tbl[mode])();
  }
  // The window type chooses the screen: 0 moves the story screen's BG2, anything else the touch
  // screen's BG1.
  if (*st_.win_type == 0) {
    bg_.Bgwk[0].Bg_trans_flag |= 4;
    layer_.Reg.BG2HOFS = static_cast<std::uint16_t>(*st_.bg_x_add + 8);
  } else {
    layer_.Reg.BG1HOFS2 = static_cast<std::uint16_t>(*st_.bg_x_add + 8);
  }
}

void KorvexBgScroll::St_bg2_main01() { StepSlide(33, 32, 8, true); }

void KorvexBgScroll::St_bg2_main02() { StepSlide(32, 31, 256, false); }

// The two slide modes differ only in their level range, the level that ends a forward slide,
// where the picture rests at the end, and whether the previous position moves along.
void KorvexBgScroll::StepSlide(int topLevel, int lastForward, std::uint16_t restPos, bool movesOld) {
  const int speed = *st_.bg_x_speed;
  int n = S8(*st_.bg_x_add + speed);
  *st_.bg_x_add = S8(n);
  *st_.bg_x_pos = static_cast<std::uint16_t>((*st_.bg_x_pos - speed) & 0x1FF);
  if (movesOld) *st_.bg_x_pos_old = static_cast<std::uint16_t>((*st_.bg_x_pos_old - speed) & 0x1FF);
  int level = *st_.bg_x_level;
  if (n >= 8) {
    while (n >= 8) {
      const int old = level;
      // The level counts 8-pixel steps. In mode 1 the slide ends on leaving level 32, after 33
      // steps or 264 pixels, which brings the position from 272 to 8, the resting place passed in.
      level = level >= topLevel ? 0 : level + 1;
      if (old == lastForward) {
        *st_.bg_x_speed = 0;
        *st_.bg_x_pos = restPos;
        // Drops the leftover pixels so that the layer rests exactly on a step; with the speed at
        // 0, later calls return early without changing the level.
        n = 0;
        break;
      }
      n -= 8;
    }
  } else if (n <= -8) {
    while (n <= -8) {
      const int old = level;
      level = level - 1 < 0 ? topLevel : level - 1;
      // A backward slide ends on the step from level 1 to level 0.
      if (old == 1) {
        *st_.bg_x_speed = 0;
        *st_.bg_x_pos = restPos;
        n = 0;
        break;
      }
      n += 8;
    }
  } else {
    // Less than one step has gathered: the new bg_x_add and position are already stored, and the
    // level stays as it was.
    return;
  }
  *st_.bg_x_add = S8(n);
  *st_.bg_x_level = S8(level);
}

}  // namespace kx::nitro
