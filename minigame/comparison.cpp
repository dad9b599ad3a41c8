/*
 * Plays a print comparison as a chain of steps, one per call of Sw_Comparison, with the step
 * number kept in cp.rno. The first steps load pictures and cells and wait; disp_scanline then
 * sweeps a line over the check points until the last has resolved, and disp_finger_message brings
 * in the letters before the cells are freed. Nothing is measured: cp.ans, set before the first
 * call, picks the scan order, and the tables decide which points count. comparison00 passes the
 * order to disp_scanline in the flag of the top stack level, so that level must stay on top
 * meanwhile.
 */
#include "minigame/comparison.h"

#include <algorithm>
#include <array>
#include <string>

#include "display/graphics/color_effect_bg.h"
#include "minigame/mg_frame.h"
#include "platform/host.h"
#include "platform/log.h"
#include "tables/display/picture_keys.h"
#include "tables/generated/engine_display_data.h"
#include "engine/step_table.h"

namespace kx::minigame {

namespace {

using kx::nitro::KorvexSystemLayer;
using Cell = COMPARISON_WORK::Cell;

constexpr std::uint32_t OBJ_SCAN = 269, OBJ_LAMP = 270, OBJ_MATCH = 271, OBJ_MISS = 272;
constexpr std::uint32_t SEQ_LAMP_LOW = 970, SEQ_LAMP_HIGH = 971, SEQ_CAPTION = 972, SEQ_COUNT = 969;
constexpr std::uint16_t CELL_RESULT_CAPTION = 26;
constexpr std::uint16_t SCAN_IDX02 = 1, SCAN_BLANK = 2;
constexpr int SCANLAMPPOS = 136;
// The line moves 2 a frame, so a sweep from 16 to 174 takes 79 frames. disp_scanline still tests
// points against the parking row during the pause.
constexpr std::int16_t LINE_TOP = 16, LINE_END = 174, LINE_PARK = 160;
constexpr std::uint8_t SWEEP_PAUSE = 30, BLINK_FRAMES = 40;
// The reference side of the story screen's layout (bottom-up rows).
constexpr int REF_ROW = 128, REF_COL = 608, REF_W = 384, REF_H = 512;

// Fingerprints are 0 to 7, footprints 8 to 15. The footprint keys are not in numeric order, so the
// place in the list counts: footprint 3 is index 11, CKEY2D_CHR_A_05.
constexpr std::array<std::string_view, 16> kReferencePictures = {
    kx::tables::CKEY2D_CHR_FNG_08, kx::tables::CKEY2D_CHR_FNG_09, kx::tables::CKEY2D_CHR_FNG_0A,
    kx::tables::CKEY2D_CHR_FNG_0B, kx::tables::CKEY2D_CHR_FNG_0C, kx::tables::CKEY2D_CHR_FNG_0D,
    kx::tables::CKEY2D_CHR_FNG_0E, kx::tables::CKEY2D_CHR_FNG_0F, kx::tables::CKEY2D_CHR_A_00,
    kx::tables::CKEY2D_CHR_A_01,   kx::tables::CKEY2D_CHR_A_02,   kx::tables::CKEY2D_CHR_A_05,
    kx::tables::CKEY2D_CHR_A_03,   kx::tables::CKEY2D_CHR_A_06,   kx::tables::CKEY2D_CHR_A_04,
    kx::tables::CKEY2D_CHR_A_07};

int RandomBelow(int n) {
  static plat::Random own;
  return (plat::Host::HasInstance() ? plat::Host::Instance().random() : own).Range(0, n);
}

// The order table has 18 rows, three for each of six orders, so a larger flag would index past its
// end; it falls back to order 0.
std::uint8_t ScanOrder(const Korvex& k) {
  const std::uint8_t order = k.SwWk.Top().flag;
  return order < 6 ? order : 0;
}
std::size_t LetterCount(const COMPARISON_WORK& cp) { return cp.ans != 0 ? 6 : 4; }
void Draw(Korvex& k, Cell& c) { k.KX_CellAnimRegistOT(c); }
void Place(Cell& c, int x, int y) {
  c.info.posX = static_cast<std::int16_t>(x), c.info.posY = static_cast<std::int16_t>(y);
}
bool LowerFaded(const Korvex& k) { return k.Gwk.Fade_status2 == 0; }

void comparison00(Korvex& k, COMPARISON_WORK& cp) {
  kx::engine::ROUTINE& top = k.SwWk.Top();
  k.Reg.DISPCNT = (k.Reg.DISPCNT | 0x100u) & ~0x200u;
  SwSetUpBg(k, cp.comptype == CPTYPE_ASHIATO ? top.Rno_4 + 8 : top.Rno_4);
  for (Cell& c : cp.scanCell) k.KX_CellAnimSetup(c, OBJ_SCAN);
  for (int i : {16, 17}) {
    Cell& c = cp.scanCell[static_cast<std::size_t>(i)];
    c.info.cellIdx = 0;
    c.info.posX = i == 16 ? 64 : 200;
    KorvexSystemLayer::KX_CellAnimSetObjMode(c, 1);
  }
  // The lamps stack upwards 7 apart, from y 136 down to y 31 for the last. DrawCaptions shows them
  // from the bottom, one per hit.
  for (int j = 0; j < 16; ++j) {
    Cell& c = cp.lampCell[static_cast<std::size_t>(j)];
    k.KX_CellAnimSetupEx(c, OBJ_LAMP, static_cast<int>(j < 11 ? SEQ_LAMP_LOW : SEQ_LAMP_HIGH));
    c.info.posY = static_cast<std::int16_t>(SCANLAMPPOS - 7 * j);
  }
  for (std::size_t j = 0; j < LetterCount(cp); ++j) {
    k.KX_CellAnimSetup(cp.strCell[j], cp.ans != 0 ? OBJ_MATCH : OBJ_MISS);
    cp.strCell[j].info.cellIdx = static_cast<std::uint16_t>(j);
  }
  // The offset of 3 moves a match to the second half of the order table, apart from the orders for
  // a miss.
  top.flag = static_cast<std::uint8_t>((cp.ans != 0 ? 3 : 0) + RandomBelow(3));
  cp.finger_oder_cnt = cp.finger_hit_cnt = cp.finger_scan_cnt = 0;
  // Clear() leaves 0 here, which disp_scanline takes for a point just reached; without the -1 all
  // sixteen would blink at once.
  cp.finger_timer.fill(-1);
  cp.timer = 60;
  cp.rno = 1;
}

void comparison01(Korvex& k, COMPARISON_WORK& cp) {
  k.Fade.Fade_set(3, 1, 8, 31);
  k.KX_CellAnimSetupEx(cp.messCell, OBJ_LAMP, SEQ_CAPTION);
  k.KX_CellAnimSetupEx(cp.countCell, OBJ_LAMP, SEQ_COUNT);
  cp.countCell.info.cellIdx = 1;
  cp.messcelldisp = cp.countcelldisp = 1;
  cp.rno = 2;
}

void comparison02(Korvex&, COMPARISON_WORK& cp) {
  if (cp.timer > 0) --cp.timer;
  if (cp.timer != 0) return;
  // With 1 the first disp_scanline call starts a sweep at once instead of waiting out a pause.
  cp.timer2 = 1;
  cp.rno = 3;
}

void comparison03(Korvex& k, COMPARISON_WORK& cp) {
  disp_scanline(k, cp, kx::tables::finger_scan_order);
  // The counter's cell index is the hits plus one, so cell 1 stands for none. A difference means
  // this frame added a hit.
  if (cp.comptype == CPTYPE_FINGER && cp.finger_hit_cnt + 1 != cp.countCell.info.cellIdx) {
    k.Se_play(SE_COMP_COUNT);
    cp.countCell.info.cellIdx = static_cast<std::uint16_t>(cp.finger_hit_cnt + 1);
  }
  // A timer of -1 also means not yet reached, so the count of 16 is needed too. Points are reached
  // in order and blink equally long, which makes entry 15 the last to resolve.
  if (cp.finger_oder_cnt == 16 && cp.finger_timer[15] == -1) {
    k.KX_CellAnimSeqSet(cp.messCell, SEQ_COUNT);
    cp.messCell.info.cellIdx = CELL_RESULT_CAPTION;
    cp.timer = 120;
    cp.rno = 4;
  } else {
    k.KX_CellAnimSeqMove(cp.messCell);
  }
}

void comparison04(Korvex& k, COMPARISON_WORK& cp) {
  if (cp.timer > 0) --cp.timer;
  if (cp.timer != 0) return;
  k.Fade.Fade_set(3, 1, 8, 31);
  cp.rno = 5;
}

void comparison05(Korvex& k, COMPARISON_WORK& cp) {
  // The letters move every frame; the step also waits for the touch screen's fade.
  const bool settled = disp_finger_message(k, cp);
  if (!settled || !LowerFaded(k)) return;
  cp.timer = 60;
  cp.rno = 6;
}

void comparison06(Korvex& k, COMPARISON_WORK& cp) {
  if (cp.timer > 0) {
    --cp.timer;
    // DrawCaptions leaves the letters out and disp_finger_message no longer runs, so the hold
    // draws them itself.
    for (std::size_t j = 0; j < LetterCount(cp); ++j) Draw(k, cp.strCell[j]);
    return;
  }
  for (Cell& c : cp.scanCell) k.KX_CellAnimFree(c);
  for (Cell& c : cp.strCell) k.KX_CellAnimFree(c);
  for (Cell& c : cp.lampCell) k.KX_CellAnimFree(c);
  k.KX_CellAnimFree(cp.messCell);
  k.KX_CellAnimFree(cp.countCell);
  cp.messcelldisp = cp.countcelldisp = 0;
  cp.rno = 7;
}

void comparison07(Korvex&, COMPARISON_WORK&) {}

using Step = void (*)(Korvex&, COMPARISON_WORK&);
// By rno.
constexpr std::array<Step, 8> kSteps = {comparison00, comparison01, comparison02, comparison03,
                                        comparison04, comparison05, comparison06, comparison07};

void DrawCaptions(Korvex& k, COMPARISON_WORK& cp) {
  if (cp.messcelldisp != 0) {
    Draw(k, cp.messCell);
    if (cp.comptype == CPTYPE_FINGER)
      for (int j = 0; j < cp.finger_hit_cnt && j < 16; ++j) {
        k.KX_CellAnimSeqMove(cp.lampCell[static_cast<std::size_t>(j)]);
        Draw(k, cp.lampCell[static_cast<std::size_t>(j)]);
      }
  }
  if (cp.comptype == CPTYPE_FINGER && cp.countcelldisp != 0) Draw(k, cp.countCell);
}

}  // namespace

int Sw_Comparison(Korvex& k, COMPARISON_WORK& cp) {
  static constexpr kx::engine::StepRules kRules{"comparison step", kx::engine::StepPolicy::End};
  kx::engine::StepReports& reports = kx::engine::StepReportsOf(k.libraryStates);
  if (kx::engine::RunStepRow(reports, kSteps, cp.rno, kRules, k, cp) == kx::engine::StepResult::Ended) return 1;
  // Tested after the step, so the frame in which comparison06 frees the cells already returns 1
  // and does not draw them.
  if (cp.rno == SW_RNO2_COMPARICON07) return 1;
  DrawCaptions(k, cp);
  return 0;
}

// Everything is indexed by visit, not by point: scanCell[i], finger_timer[i], least[i] and
// match[i] belong to points[visit[i]]. One call reaches at most one point, and each waits for the
// one before it, so a point the line has already passed waits for a later sweep.
void disp_scanline(Korvex& k, COMPARISON_WORK& cp, const ScanOrders& orders) {
  const std::size_t order = ScanOrder(k);
  const auto& visit = orders[3 * order];
  const auto& least = orders[3 * order + 1];
  const auto& match = orders[3 * order + 2];
  const auto points = kx::tables::finger_check_point[cp.comptype == CPTYPE_ASHIATO ? 1 : 0];
  Cell& left = cp.scanCell[16];
  Cell& right = cp.scanCell[17];
  if (cp.timer2 > 0) {
    if (cp.timer2-- == 1) {
      ++cp.finger_scan_cnt;
      left.info.posY = right.info.posY = LINE_TOP;
      k.Se_play(SE_COMP_SWEEP);
    }
  } else if (left.info.posY < LINE_END) {
    left.info.posY = right.info.posY = static_cast<std::int16_t>(left.info.posY + 2);
    Draw(k, left), Draw(k, right);
  } else {
    left.info.posY = right.info.posY = LINE_PARK;
    cp.timer2 = SWEEP_PAUSE;
  }
  const int line = left.info.posY;
  if (const std::uint8_t n = cp.finger_oder_cnt; n < 16) {
    const auto& p = points[visit[n] & 15];
    // The line must lie strictly between 24 and 32 below the point: for y 40 that is 66, 68 or 70,
    // three frames. The least count holds a point back until that sweep, counted from 1.
    if (p.y + 24 < line && line < p.y + 32 && cp.finger_scan_cnt >= least[n]) {
      cp.scanCell[n].info.cellIdx = SCAN_IDX02;
      cp.finger_timer[n] = 0;
      ++cp.finger_oder_cnt;
    }
  }
  for (std::size_t i = 0; i < 16; ++i) {
    Cell& c = cp.scanCell[i];
    const auto& p = points[visit[i] & 15];
    Place(c, p.x, p.y + 32);
    if (const int t = cp.finger_timer[i]; t != -1) {
      cp.finger_timer[i] = static_cast<std::int8_t>(t + 1);
      // A reached point blinks for 40 frames, changing every four. On the 41st a match stays lit
      // and adds a hit, while any other point goes blank.
      if (t < BLINK_FRAMES) {
        c.info.cellIdx = ((t + 1) / 4) % 2 == 1 ? SCAN_IDX02 : SCAN_BLANK;
      } else {
        c.info.cellIdx = match[i] == 1 ? SCAN_IDX02 : SCAN_BLANK;
        if (match[i] == 1) ++cp.finger_hit_cnt;
        cp.finger_timer[i] = -1;
      }
    }
    if (cp.comptype == CPTYPE_FINGER) Draw(k, c);
  }
}

// The phase is rno2, and comparison00 does not reset it, so it must be 0 when a comparison starts,
// as it is after Clear().
bool disp_finger_message(Korvex& k, COMPARISON_WORK& cp) {
  static constexpr std::array<int, 6> kMatchX = {56, 104, 146, 56, 104, 146};
  static constexpr std::array<int, 4> kMissX = {32, 128, 32, 128};
  constexpr int TOP_Y = 32, BOTTOM_Y = 96;
  const std::size_t n = LetterCount(cp);
  auto topRow = [&](std::size_t j) { return j < n / 2; };
  if (cp.rno2 == 0) {
    for (std::size_t j = 0; j < n; ++j)
      Place(cp.strCell[j], cp.ans != 0 ? kMatchX[j] : kMissX[j], topRow(j) ? -64 : 192);
    cp.finger_mes_timer = {};
    k.Se_play(cp.ans != 0 ? SE_COMP_MATCH : SE_COMP_MISS);
    cp.rno2 = 1;
    for (std::size_t j = 0; j < n; ++j) Draw(k, cp.strCell[j]);
    return false;
  }
  bool moving = false;
  for (std::size_t j = 0; j < n; ++j) {
    auto& y = cp.strCell[j].info.posY;
    const int d = y - (topRow(j) ? TOP_Y : BOTTOM_Y);
    // Half the distance is covered per frame while it is 16 or more, then 2 a frame. A top letter
    // goes from -64 to -16, 8, 20, then 22 up to 30, and lands on 32. A bottom letter mirrors this
    // from 192 to 96, so both rows settle in the same call.
    if (MATH_IAbs(d) >= 16) {
      y = static_cast<std::int16_t>(y + (-d) / 2);
      moving = true;
    } else if (y < BOTTOM_Y) {
      if (y < 30) y = static_cast<std::int16_t>(y + 2), moving = true;
      else y = TOP_Y;
    } else {
      if (y >= 99) y = static_cast<std::int16_t>(y - 2), moving = true;
      else y = BOTTOM_Y;
    }
    Draw(k, cp.strCell[j]);
  }
  return !moving;
}

void SwSetUpBg(Korvex& k, int index) {
  using kx::nitro::BgColorEffect;
  kx::nitro::NitroBgDrawer* drawer = k.GetBGDrawer(KorvexSystemLayer::VTD_GXS_LOADBG0CHAR);
  std::shared_ptr<plat::render::Texture> tex = drawer ? drawer->Texture() : nullptr;
  if (!tex || tex->width() != HD_W || tex->height() != HD_H || tex->format() != plat::render::TextureFormat::Rgba8)
    tex = MakeHdTexture("comparison layout");
  if (!tex) return;
  Pixels pixels = PixelsOfPicture(k, tex.get(), "comparison layout", HD_W, HD_H);
  // 255 asks for a clear and is not logged. Other indices outside the list are logged and cleared
  // too, so none of them reads past its end.
  const bool clear = index == FNG_ID_SYOUGOU || index < 0 || index >= static_cast<int>(kReferencePictures.size());
  if (index != FNG_ID_SYOUGOU && clear) plat::LogError("reference print " + std::to_string(index) + " does not exist; cleared");
  const Pixels ref =
      clear ? Pixels{} : GetPixelsForMask(k, kReferencePictures[static_cast<std::size_t>(index)], REF_W, REF_H);
  for (int i = 0; i < REF_H; ++i) {
    Color32* row = &pixels[static_cast<std::size_t>(REF_ROW + i) * HD_W + REF_COL];
    if (clear) std::fill(row, row + REF_W, Color32BlackClear);
    else std::copy_n(&ref[static_cast<std::size_t>(i) * REF_W], REF_W, row);
  }
  for (int bg : {KorvexSystemLayer::VTD_GXS_LOADBG0SCR, KorvexSystemLayer::VTD_GXS_LOADBG2SCR,
                 KorvexSystemLayer::VTD_GXS_LOADBG3SCR})
    if (kx::nitro::NitroBgDrawer* d = k.GetBGDrawer(bg)) {
      if (clear) BgColorEffect::CLUT_To_Monochrome(*d, 16, 3);
      else d->ResetShaderParameter(false);
    }
  ApplyBGTexture(k, tex, pixels, KorvexSystemLayer::VTD_GXS_LOADBG0CHAR, REF_ROW, REF_ROW + REF_H);
}

}  // namespace kx::minigame
