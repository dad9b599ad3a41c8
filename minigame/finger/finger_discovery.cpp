// The fingerprint game once the print is clean: the frame closing in on it, the tutorial's lift
// of the print to the story screen, the choice of a person and the comparison.
#include <algorithm>
#include <array>

#include "display/graphics/color_effect_bg.h"
#include "engine/sub_window_req.h"
#include "minigame/comparison.h"
#include "minigame/finger/finger.h"
#include "minigame/mg_frame.h"
#include "tables/engine/forensic_tables.h"
#include "tables/generated/chr_keys_data.h"

namespace kx::minigame {

namespace {

using kx::engine::ROUTINE;
using kx::engine::RTN_3D;
using kx::nitro::KorvexSystemLayer;

using kx::engine::SW_HUMAN;
constexpr std::uint8_t BAR_IDLE = 2;
constexpr int BTN_DISP_OFF = 37;
constexpr int SLIDE_TARGET = 3, UPPER_TARGET = 13, FRAME_TARGET = 9;
// The frame picture's 416 columns are 36 of border plus the 380 print columns that
// sw_finger_up_scroll copies in, so these sizes and that copy must change together.
constexpr int LIFT_W = 384, LIFT_H = 512, FRAME_W = 416, FRAME_H = 510;
constexpr std::uint16_t LIFT_UPPER_PICTURE = 51;
constexpr Color32 kFrameGreen{16, 128, 32, 255};

SUBW_FINGER_WORK& Work(Korvex& k) { return *sw_fng(k); }
void Goto(ROUTINE& top, std::uint8_t step, std::uint8_t sub = 0) { top.Rno_1 = step, top.Rno_2 = sub; }
bool Faded2(const Korvex& k) { return k.Gwk.Fade_status2 == 0; }
// The rect is in 256 x 192 screen units. An id without a table row gets the whole screen, so the
// callers need no case of their own for it.
kx::tables::RECT DiscoverRect(const SUBW_FINGER_WORK& w) {
  const auto* row = kx::tables::FingerRow(w.finger_id);
  return row ? row->discover_rect : kx::tables::RECT{0, 0, 256, 192};
}
// One edge a quarter of the way, snapping once within 3; the distance before the move.
int Approach(std::int16_t& edge, int target) {
  // The division drops the fraction, so a distance of 4 still moves one unit and the edge cannot
  // stall. From 0 towards 10 the edge goes 2, 4, 5, 6, 7, then snaps to 10. That last move still
  // returns -3, and only the following call returns 0.
  const int d = edge - target;
  edge = static_cast<std::int16_t>(MATH_IAbs(d) > 3 ? edge - d / 4 : target);
  return d;
}
// Returns null, with nothing applied to the target, when the texture cannot be created. The pixels
// must hold w x h entries.
std::shared_ptr<plat::render::Texture> Upload(Korvex& k, int w, int h, const Pixels& px, int target, const char* name) {
  auto tex = plat::render::Texture::Create(w, h, plat::render::TextureFormat::Rgba8, name);
  if (!tex) return tex;
  tex->SetFilter(plat::render::FilterMode::Point);
  ApplyBGTexture(k, tex, px, target, 0, h);
  return tex;
}

}  // namespace

// A negative w or h counts as zero and gives an empty picture. Every pixel starts transparent
// black, so the loops only have to write those that fall inside the source.
Pixels LiftArea(const BytePlane& alpha, int row, int col, int w, int h) {
  Pixels out(static_cast<std::size_t>(std::max(w, 0)) * static_cast<std::size_t>(std::max(h, 0)), Color32BlackClear);
  // A plane smaller than the full picture would be read past its end below, so the area stays
  // transparent instead.
  if (alpha.size() < HD_PIXELS) return out;
  for (int i = 0; i < h; ++i) {
    const int r = row + i;
    if (r < 0 || r >= HD_H) continue;
    for (int c = 0; c < w; ++c) {
      const int x = col + c;
      if (x < 0 || x >= HD_W) continue;
      Color32& p = out[static_cast<std::size_t>(i) * static_cast<std::size_t>(w) + static_cast<std::size_t>(c)];
      p = Color32WhiteClear;
      p.a = alpha[static_cast<std::size_t>(r) * HD_W + static_cast<std::size_t>(x)];
    }
  }
  return out;
}

// Sub-step 0 sets up the frame and its target, 1 closes it in, and 2 blinks it before choosing the
// next step. The powder keeps being updated in all of them, so particles still in flight go on
// moving.
void sw_finger_discovery(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SUBW_FINGER_WORK& w = Work(k);
  RTN_3D& frame = top.rtn3d[2];
  RTN_3D& target = top.rtn3d[4];
  switch (top.Rno_2) {
    case 0: {
      frame.disp_off = 0;
      frame.x = 0, frame.y = 16, frame.w = 255, frame.h = 160;
      const auto r = DiscoverRect(w);
      target.x = r.x, target.y = r.y, target.w = r.w, target.h = r.h;
      top.Rno_2 = 1;
      break;
    }
    case 1: {
      // The four edges move rather than the position and size, so each side closes in at its own
      // pace. The start of y 16 and h 160 gives a bottom edge of 176.
      std::int16_t l = frame.x, t = frame.y, rt = static_cast<std::int16_t>(frame.x + frame.w),
                   b = static_cast<std::int16_t>(frame.y + frame.h);
      const int dl = Approach(l, target.x), dt = Approach(t, target.y), dr = Approach(rt, target.x + target.w),
                db = Approach(b, target.y + target.h);
      frame.x = l, frame.y = t, frame.w = static_cast<std::int16_t>(rt - l), frame.h = static_cast<std::int16_t>(b - t);
      // Approach reports the distance before its move, so this holds one call after the last edge
      // has snapped, when the frame already stands on its target.
      if (dl == 0 && dt == 0 && dr == 0 && db == 0) {
        frame.timer = 80;
        sw.busy = 0;
        top.Rno_2 = 2;
      }
      break;
    }
    case 2:
      // Hidden while the system timer's low four bits are 0 to 3 and shown for 4 to 15: four ticks
      // off, twelve on.
      frame.disp_off = (k.Gwk.System_timer & 0xC) == 0 ? 1 : 0;
      // Counts down from 80, so the eightieth call here goes on. The frame is then hidden whatever
      // the blink left.
      if (--frame.timer != 0) break;
      frame.disp_off = 1;
      if (w.finger_id == FNG_ID_TUTORIAL) {
        Goto(top, SW_FNG_RNO1_UP_SCROLL);
        break;
      }
      {
        const auto* row = kx::tables::FingerRow(w.finger_id);
        // The message step shows the print's own message and then moves to the exit step. Without
        // a table row, entry 1 of the message list is used.
        toTutorial(k, w, static_cast<std::uint8_t>(row ? row->mes_no : 1), SW_FNG_RNO1_EXIT, 0);
      }
      break;
    default: break;
  }
  Update_finger(k, w, FingerRandom());
}

// Sub-step 0 builds the sliding picture, 1 drains the backgrounds' colour, 2 slides and then sets
// up the story screen, and 3 starts the message. Nothing here updates the powder, so sub-steps 0
// and 2 both cut the print from the same BGAlpha.
void sw_finger_up_scroll(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SUBW_FINGER_WORK& w = Work(k);
  const auto d = DiscoverRect(w);
  // Four picture pixels to a screen unit. A rect with y 40 and h 96 becomes 160 and 384, so its
  // lowest buffer row is 767 - 160 - 384 = 223 and its highest 606.
  const int rx = d.x * 4, ry = d.y * 4, rw = d.w * 4, rh = d.h * 4;
  const int lowest = LiftLowestRow(ry, rh);
  RTN_3D& p0 = top.rtn3d[0];
  switch (top.Rno_2) {
    case 0: {
      k.Reg.DISPCNT2 |= 0x200u | 0x400u;
      k.Reg.DISPCNT &= ~0x400u;
      k.Reg.BG1CNT2 = kx::nitro::NitroLayer::REG_G2_BG1CNT_FIELD(2, 0, 2, 0, 0, 5, 1);
      Pixels slide(static_cast<std::size_t>(HD_W) * 2048, Color32BlackClear);
      const Pixels area = LiftArea(w.BGAlpha, lowest, rx, rw, rh);
      for (int i = 0; i < rh; ++i)
        for (int c = 0; c < rw; ++c) {
          // The slide is 2048 rows bottom-up and the picture 768, so adding 1280 puts the picture
          // at the slide's top: row 767 lands on 2047.
          const int x = rx + c, r = lowest + i + 1280;
          if (x < 0 || x >= HD_W || r < 0 || r >= 2048) continue;
          slide[static_cast<std::size_t>(r) * HD_W + static_cast<std::size_t>(x)] =
              area[static_cast<std::size_t>(i) * static_cast<std::size_t>(rw) + static_cast<std::size_t>(c)];
        }
      Upload(k, HD_W, 2048, slide, SLIDE_TARGET, "lifted print");
      k.Reg.BG1VOFS2 = 0, k.Reg.BG2HOFS = 0;
      p0.timer = 0;
      top.Rno_2 = 1;
      break;
    }
    case 1:
      // The level passed rises by one each frame, from 0 to 15 over sixteen calls. A background
      // without a drawer is skipped.
      for (int bg : {KorvexSystemLayer::VTD_GXS_LOADBG2SCR, KorvexSystemLayer::VTD_GXS_LOADBG3SCR})
        if (auto* drawer = k.GetBGDrawer(bg)) kx::nitro::BgColorEffect::CLUT_To_Monochrome(*drawer, p0.timer, 3);
      if (++p0.timer >= 16) top.Rno_2 = 2;
      break;
    case 2: {
      bool moving = false;
      // Steps of 12 from 0 while below 181 end at 192, one screen height, after sixteen frames.
      if (k.Reg.BG1VOFS2 < 181) k.Reg.BG1VOFS2 = static_cast<std::uint16_t>(k.Reg.BG1VOFS2 + 12), moving = true;
      // The frame leaves with the print, going up until y is below -127. From y 40 that takes
      // fourteen steps and ends at -128.
      if (top.rtn3d[2].y >= -127) top.rtn3d[2].y = static_cast<std::int16_t>(top.rtn3d[2].y - 12), moving = true;
      // The screens are rebuilt only on the first call in which neither the print nor the frame
      // had to move.
      if (moving) break;
      if (k.Tantei.person_flag && k.Obj.pPlayerWk) k.Obj.pPlayerWk->be_flag &= ~(1u << 29);
      k.Reg.BG3CNT = kx::nitro::NitroLayer::REG_G2S_DB_BG3CNT_FIELD(1, 0, 6, 0, 1, 2, 1);
      k.Reg.BG2CNT = kx::nitro::NitroLayer::REG_G2S_DB_BG2CNT_FIELD(1, 0, 4, 0, 0, 5, 2);
      k.Fade.Fade_set(3, 1, 8, 31);
      k.Fade.Fade_set2(3, 1, 8, 31);
      k.Bg.Bg256_expansion_all(k.Bgwk[0], LIFT_UPPER_PICTURE);
      k.Bg.Bg256_set3(k.Bgwk[0], LIFT_UPPER_PICTURE, 0);
      k.Reg.BG1VOFS2 = 0;
      k.Reg.DISPCNT |= 0x100u | 0x400u | 0x800u;
      k.Reg.DISPCNT2 &= ~0x200u;
      k.Reg.BLDCNT = 0;
      k.BgLayout.Sub_window_BG(18);
      // The lift has a fixed size whatever the rect's, starting at the rect's lowest left corner.
      // Columns or rows beyond the picture come back transparent.
      const Pixels print = LiftArea(w.BGAlpha, lowest, rx, LIFT_W, LIFT_H);
      Pixels upper(HD_PIXELS, Color32WhiteClear);
      // Rows 128 to 639 and columns 64 to 447 are filled, which leaves 128 rows free both above
      // and below the print.
      for (int i = 0; i < LIFT_H; ++i)
        std::copy_n(&print[static_cast<std::size_t>(i) * LIFT_W], LIFT_W,
                    &upper[static_cast<std::size_t>(128 + i) * HD_W + 64]);
      Upload(k, HD_W, HD_H, upper, UPPER_TARGET, "lifted print upper");
      Pixels frame = GetPixelsForMask(k, kx::tables::CKEY2D_CHR_SHOUGOU_FRAME, FRAME_W, FRAME_H);
      for (int i = 0; i < FRAME_H; ++i)
        for (int c = 0; c < 380; ++c) {
          // The print's first four columns and its top two rows are left out: columns 4 to 383
          // land on 36 to 415 of the frame picture.
          Color32 p = print[static_cast<std::size_t>(i) * LIFT_W + 4 + static_cast<std::size_t>(c)];
          // The small print has two tones only: alpha 0 turns green, and any other alpha, even 1,
          // turns fully opaque.
          p = p.a == 0 ? kFrameGreen : Color32{p.r, p.g, p.b, 255};
          frame[static_cast<std::size_t>(i) * FRAME_W + 36 + static_cast<std::size_t>(c)] = p;
        }
      Upload(k, FRAME_W, FRAME_H, frame, FRAME_TARGET, "lifted print frame");
      if (auto* drawer = k.GetBGDrawer(FRAME_TARGET)) {
        drawer->SetScale(0.125f, 0.125f);
        drawer->SetPosLU(152, 64, true);
        drawer->ResetShaderParameter(false);
      }
      k.Reg.DISPCNT2 &= ~(0x200u | 0x400u | 0x800u);
      SwSetUpBg(k, FNG_ID_SYOUGOU);
      top.Rno_2 = 3;
      break;
    }
    case 3:
      toTutorial(k, w, 3, SW_FNG_RNO1_COMP_MAIN, 0);
      sw.req = 0, sw.busy = 0;
      break;
    default: break;
  }
}

// Sub-step 0 lends the game's own people to the story's person list and opens that list one stack
// level up. Sub-step 1 runs when this level is on top again, puts the story's list back and goes
// on to the comparison.
void sw_finger_comp_main(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SUBW_FINGER_WORK& w = Work(k);
  switch (top.Rno_2) {
    case 0: {
      if (!Faded2(k)) return;
      for (std::size_t i = 0; i < w.name_file.size(); ++i) {
        w.name_file[i] = k.St.name_file[i];
        k.St.name_file[i] = FINGER_PROFILES[i];
      }
      w.page_max = k.St.name_page_max;
      // The ninth entry is the number of people before it, not a person.
      k.St.name_page_max = FINGER_PROFILES[8];
      w.cpwk = std::make_unique<COMPARISON_WORK>();
      // Set before the push, so that this level resumes at the restoring sub-step once the list
      // has closed.
      top.Rno_1 = SW_FNG_RNO1_COMP_MAIN, top.Rno_2 = 1, top.Rno_3 = 0;
      if (sw.stack + 1 < static_cast<int>(sw.Rtn.size())) {
        const std::uint8_t tex = top.tex_no;
        ++sw.stack;
        // From here Top gives the new level, while the reference top still names this game's level
        // below it.
        ROUTINE& list = sw.Top();
        list.Clear();
        list.Rno_0 = SW_HUMAN;
        list.Rno_3 = w.game_id;
        list.tex_no = tex;
      }
      k.BgLayout.Sub_window_BG(16);
      k.Reg.BLDCNT2 = 3394, k.Reg.BLDALPHA2 = 7940;
      break;
    }
    case 1:
      // The story's list must be back before the step changes: a wrong answer returns to sub-step
      // 0, which would otherwise save the borrowed people as the story's.
      for (std::size_t i = 0; i < w.name_file.size(); ++i) k.St.name_file[i] = w.name_file[i];
      k.St.name_page_max = w.page_max;
      k.Reg.BLDCNT2 = 3394, k.Reg.BLDALPHA2 = 1823;
      k.Reg.DISPCNT2 &= ~0x200u;
      Goto(top, SW_FNG_RNO1_COMPARISON);
      top.Rno_4 = k.SwFlag;
      break;
    default: break;
  }
}

void sw_finger_comparison(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SUBW_FINGER_WORK& w = Work(k);
  if (!w.cpwk) w.cpwk = std::make_unique<COMPARISON_WORK>();
  switch (top.Rno_2) {
    case 0:
      w.cpwk->comptype = CPTYPE_FINGER;
      // The answer is settled before the comparison runs: SwFlag 4 gives 1, any other position 0.
      w.cpwk->ans = k.SwFlag == FINGER_MATCH_POSITION ? 1 : 0;
      top.Rno_2 = 1;
      break;
    case 1: {
      // Called once a frame until it answers 1.
      if (Sw_Comparison(k, *w.cpwk) != 1) return;
      // Read out before the reset, which destroys the comparison's work.
      const bool match = w.cpwk->ans != 0;
      w.cpwk.reset();
      if (match) {
        Goto(top, SW_FNG_RNO1_EXIT);
      } else {
        // A wrong person brings the background back and reopens the list, with no limit on the
        // number of tries.
        SwSetUpBg(k, FNG_ID_SYOUGOU);
        Goto(top, SW_FNG_RNO1_COMP_MAIN);
      }
      break;
    }
    default: break;
  }
}

}  // namespace kx::minigame
