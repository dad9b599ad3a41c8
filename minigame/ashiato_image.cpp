/*
 * Does the footprint game's pixel work: plaster, drying and ink are stamped into the one picture
 * Bg2Pixels. The stamps keep running counts of the print pixels done, so progress can be tested
 * without a scan of the picture. They also widen a dirty rectangle, which AshiatoApplyBG2 passes
 * on with the picture and then empties. DryPrepare has to come before stampDry, since it sizes the
 * level lists, and InkPrepare before stampInk, since it sets the goal and clears the picture.
 */
#include "minigame/ashiato_image.h"

#include <algorithm>
#include <array>

#include "minigame/mg_frame.h"
#include "tables/engine/forensic_tables.h"

namespace kx::minigame {

namespace {

constexpr int BG2_TARGET = 8;

Color32 DryColor(std::size_t i) {
  const auto& c = kx::tables::DryColorPattern[i];
  return {c.r, c.g, c.b, c.a};
}
// An index past the mask's end counts as outside, so with an empty mask no pixel is in the print.
bool InPrint(const SUBW_ASHIATO_WORK& w, std::size_t i) {
  return i < w.AshiatoMaskAlphaPixels.size() && w.AshiatoMaskAlphaPixels[i] != 0;
}
// The print mask's row from rowAt when the mask covers the picture; none otherwise.
const std::uint8_t* PrintRow(const SUBW_ASHIATO_WORK& w, std::size_t rowAt) {
  return w.AshiatoMaskAlphaPixels.size() >= HD_PIXELS ? &w.AshiatoMaskAlphaPixels[rowAt] : nullptr;
}
// A null row means the mask is shorter than the picture; the lookup then goes pixel by pixel with
// a bounds check.
bool InPrintRow(const SUBW_ASHIATO_WORK& w, const std::uint8_t* print, std::size_t rowAt, int j) {
  return print != nullptr ? print[j] != 0 : InPrint(w, rowAt + static_cast<std::size_t>(j));
}
// Only red is compared, so a grey with the target's red counts as reached too. A transparent
// target pixel is never reached.
bool Reached(const Color32& px, const Color32& target) { return target.a != 0 && px.r == target.r; }

}  // namespace

SUBW_ASHIATO_WORK* sw_ashi(const Korvex& k) { return k.SubwAlloc.As<SUBW_ASHIATO_WORK>(); }
SUBW_ASHIATO_WORK* sw_ashi(Korvex& k, std::unique_ptr<SUBW_ASHIATO_WORK> w) { return k.SubwAlloc.Put(std::move(w)); }

void MarkRows(SUBW_ASHIATO_WORK& w, int from, int to) { MarkBlock(w, from, to, 0, HD_W); }

// The ranges are half-open and are clipped to the picture; a block wholly outside it changes
// nothing. The result is one bounding box: rows 10 to 20 and then 50 to 60 leave 10 to 60 marked.
void MarkBlock(SUBW_ASHIATO_WORK& w, int rowFrom, int rowTo, int colFrom, int colTo) {
  rowFrom = std::clamp(rowFrom, 0, HD_H), rowTo = std::clamp(rowTo, 0, HD_H);
  colFrom = std::clamp(colFrom, 0, HD_W), colTo = std::clamp(colTo, 0, HD_W);
  if (rowFrom >= rowTo || colFrom >= colTo) return;
  w.dirtyFrom = std::min(w.dirtyFrom, rowFrom), w.dirtyTo = std::max(w.dirtyTo, rowTo);
  w.dirtyColFrom = std::min(w.dirtyColFrom, colFrom), w.dirtyColTo = std::max(w.dirtyColTo, colTo);
}

// The empty state has its bounds reversed, so the min and max in MarkBlock take over the first
// block's bounds unchanged.
void ForgetDirty(SUBW_ASHIATO_WORK& w) { w.dirtyFrom = HD_H, w.dirtyTo = 0, w.dirtyColFrom = HD_W, w.dirtyColTo = 0; }

void AshiatoApplyBG2(Korvex& k, SUBW_ASHIATO_WORK& w) {
  if (w.dirtyFrom < w.dirtyTo && w.dirtyColFrom < w.dirtyColTo)
    ApplyBGTexture(k, w.BgTexture, w.Bg2Pixels, BG2_TARGET, w.dirtyFrom, w.dirtyTo, w.dirtyColFrom, w.dirtyColTo);
  else ApplyBGTexture(k, w.BgTexture, w.Bg2Pixels, BG2_TARGET, 0, 0);
  ForgetDirty(w);
}

void AshiatoClearBG2(SUBW_ASHIATO_WORK& w, int flag) {
  ClearBGPixels(w.Bg2Pixels, flag);
  MarkRows(w, 0, HD_H);
  w.plasterdot = w.drydot = 0;
  // Recounted, not zeroed: a cleared pixel may already have its target's red, and stampInk only
  // adjusts this count by differences.
  w.inkdot = CountInk(w);
}

// Multiplying before dividing keeps the precision, and the result rounds down: 250 print pixels at
// 75 percent would give 187. InkPrepare later reuses okdot for its own goal.
void PourThresholds(SUBW_ASHIATO_WORK& w) {
  const auto n = static_cast<std::uint32_t>(
      std::count_if(w.AshiatoMaskAlphaPixels.begin(), w.AshiatoMaskAlphaPixels.end(), [](std::uint8_t a) { return a != 0; }));
  w.dryokdot = n * DRYPAINT / 100;
  w.okdot = n * SEKKOUPAINT / 100;
}

// Begins a pour at a touch in 256 x 192 units, replacing one still running. Picture pixels are
// four times finer and rows run the other way: y 191 is row 0, y 190 is row 4.
void sekkouSet(SUBW_ASHIATO_WORK& w, int x, int y) {
  const auto c = static_cast<std::size_t>(4 * x + 4 * (191 - y) * HD_W);
  const bool inside = c < HD_PIXELS && InPrint(w, c);
  const bool plastered = c < w.Bg2Pixels.size() && w.Bg2Pixels[c].a != 0;
  // Fixed for the whole pour: 1 when it starts on bare print, which keeps the plaster inside the
  // print; 0 lets it spread outside as well.
  w.touchin = inside && !plastered ? 1 : 0;
  w.pDraw = std::make_unique<SUBW_DRAW_WORK>();
  *w.pDraw = {static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(191 - y), 0, SEKKOUMASKNUM, 4};
  ++w.sekkounum;
}

// Returns 0 while waiting or with no pour, 1 after a stamp with more to follow, and 2 after the
// last one, when the pour is freed. After a stamp four calls only count down and the fifth stamps
// the next mask.
int sekkouDraw(SUBW_ASHIATO_WORK& w) {
  if (!w.pDraw) return 0;
  SUBW_DRAW_WORK& d = *w.pDraw;
  if (d.time > 0) {
    --d.time;
    return 0;
  }
  d.time = 4;
  stampSekkou(w, d.posx, d.posy, d.r);
  ++d.r;
  if (d.r < d.r_max) return 1;
  w.pDraw.reset();
  return 2;
}

void stampSekkou(SUBW_ASHIATO_WORK& w, int x, int y, int k) {
  if (k < 0 || k >= SEKKOUMASKNUM || w.Bg2Pixels.size() < HD_PIXELS) return;
  const Pixels& m = w.SekkouMaskPixels[static_cast<std::size_t>(k)];
  if (m.size() < static_cast<std::size_t>(SEKKOUXSIZE) * SEKKOUYSIZE) return;
  // The touch point is the mask's centre, so the corner can lie off the picture.
  const int row0 = 4 * y - SEKKOUYSIZE / 2, col0 = 4 * x - SEKKOUXSIZE / 2;
  // The mask's rows and columns that fall on the picture.
  const int i0 = std::max(0, -row0), i1 = std::min(SEKKOUYSIZE, HD_H - row0);
  const int j0 = std::max(0, -col0), j1 = std::min(SEKKOUXSIZE, HD_W - col0);
  for (int i = i0; i < i1; ++i) {
    const std::size_t rowAt = static_cast<std::size_t>(row0 + i) * HD_W + static_cast<std::size_t>(col0);
    const Color32* src = &m[static_cast<std::size_t>(i) * SEKKOUXSIZE];
    Color32* dst = &w.Bg2Pixels[rowAt];
    const std::uint8_t* print = PrintRow(w, rowAt);
    for (int j = j0; j < j1; ++j) {
      const Color32 px = src[j];
      if (px.a == 0) continue;
      const bool inside = InPrintRow(w, print, rowAt, j);
      if (!inside && w.touchin != 0) continue;
      // Tested before the pixel is written, and only for bare print, so overlapping masks count a
      // pixel once.
      if (inside && dst[j].a == 0) ++w.plasterdot;
      dst[j] = px;
    }
  }
  MarkBlock(w, row0, row0 + SEKKOUYSIZE, col0, col0 + SEKKOUXSIZE);
}

// Strictly more than the goal: a count equal to okdot does not pass, nor does an empty print,
// where both are 0.
bool sekkouCheck(const SUBW_ASHIATO_WORK& w) { return w.plasterdot > w.okdot; }

void DryPrepare(SUBW_ASHIATO_WORK& w, const Pixels& air) {
  // Entry 1 is the shade stampDry gives level 0, so the picture agrees with the levels reset
  // below.
  const Color32 wet = DryColor(1);
  for (Color32& px : w.Bg2Pixels)
    if (px.a != 0) px = wet;
  MarkRows(w, 0, HD_H);
  w.DryLevelList.assign(HD_PIXELS, 0);
  w.DryLevelAddMaskList.assign(static_cast<std::size_t>(DRYXSIZE) * DRYYSIZE, 0);
  // Turns the air picture's colours into drying amounts: a pixel adds the index of the first
  // pattern entry it equals, and one that matches none adds 0.
  for (std::size_t j = 0; j < w.DryLevelAddMaskList.size() && j < air.size(); ++j)
    for (std::size_t e = 0; e < kx::tables::DryColorPattern.size(); ++e)
      if (air[j] == DryColor(e)) {
        w.DryLevelAddMaskList[j] = static_cast<std::uint8_t>(e);
        break;
      }
  w.drydot = 0;  // every level was just set to 0
}

void stampDry(SUBW_ASHIATO_WORK& w, int x, int y) {
  if (w.DryLevelList.size() < HD_PIXELS || w.Bg2Pixels.size() < HD_PIXELS ||
      w.DryLevelAddMaskList.size() < static_cast<std::size_t>(DRYXSIZE) * DRYYSIZE)
    return;
  // The highest index used is DRYLEVEL / DRYSCORE + 1, hence the size of two more than the
  // quotient.
  std::array<Color32, DRYLEVEL / DRYSCORE + 2> shade{};
  for (std::size_t e = 0; e < shade.size(); ++e) shade[e] = DryColor(e);
  const int row0 = 4 * y - DRYYSIZE / 2, col0 = 4 * x - DRYXSIZE / 2;
  const int i0 = std::max(0, -row0), i1 = std::min(DRYYSIZE, HD_H - row0);
  const int j0 = std::max(0, -col0), j1 = std::min(DRYXSIZE, HD_W - col0);
  for (int i = i0; i < i1; ++i) {
    const std::size_t rowAt = static_cast<std::size_t>(row0 + i) * HD_W + static_cast<std::size_t>(col0);
    Color32* px = &w.Bg2Pixels[rowAt];
    std::uint8_t* level = &w.DryLevelList[rowAt];
    const std::uint8_t* add = &w.DryLevelAddMaskList[static_cast<std::size_t>(i) * DRYXSIZE];
    const std::uint8_t* print = PrintRow(w, rowAt);
    for (int j = j0; j < j1; ++j) {
      if (px[j].a == 0) continue;
      const bool wasDry = level[j] >= DRYLEVEL;
      // The sum is made as an int and capped before narrowing, so it cannot wrap. A level one
      // short of DRYLEVEL that gains 3 stops at DRYLEVEL, and only that crossing raises drydot.
      level[j] = static_cast<std::uint8_t>(std::min<int>(level[j] + add[j], DRYLEVEL));
      if (!wasDry && level[j] >= DRYLEVEL && InPrintRow(w, print, rowAt, j)) ++w.drydot;
      px[j] = shade[level[j] / DRYSCORE + 1u];
    }
  }
  MarkBlock(w, row0, row0 + DRYYSIZE, col0, col0 + DRYXSIZE);
}

// Linear in y: ROLLERTOP gives ROLLER_TOP_INK, and a y smaller by ROLLERINKAREA gives one more.
float RollerInkLine(float y) { return (ROLLERTOP - y) / ROLLERINKAREA + static_cast<float>(ROLLER_TOP_INK); }

// Overwrites the pour's goal in okdot, so sekkouCheck has no meaning from here on. The paint mask
// must be loaded first, as both the goal and the recount read it.
void InkPrepare(SUBW_ASHIATO_WORK& w) {
  const auto n = static_cast<std::uint32_t>(
      std::count_if(w.PaintMaskPixels.begin(), w.PaintMaskPixels.end(), [](const Color32& c) { return c.a != 0; }));
  w.okdot = n * INKPAINT / 100;
  AshiatoClearBG2(w, 0);
}

void stampInk(SUBW_ASHIATO_WORK& w) {
  if (w.Bg2Pixels.size() < HD_PIXELS || w.PaintMaskPixels.size() < HD_PIXELS ||
      w.InkMaskPixels.size() < static_cast<std::size_t>(PAINTSIZEX) * PAINTSIZEY)
    return;
  const auto s = static_cast<long>((767.0f - 4.0f * w.painttop) * 1024.0f);
  const auto e = static_cast<long>((767.0f - 4.0f * w.paintbottom) * 1024.0f);
  // The end row is left out, so a stamp that starts at the last one's bottom does not ink it
  // twice: painttop 10 and paintbottom 12 cover rows 727 down to 720.
  for (long o = s; o > e; o -= HD_W) {
    if (o >= 0 && o + HD_W <= static_cast<long>(HD_PIXELS)) {
      const std::size_t inkRow = static_cast<std::size_t>(PAINTSIZEY - 1 - w.paintstamppointer) * PAINTSIZEX;
      for (std::size_t i = 0; i < static_cast<std::size_t>(HD_W); ++i) {
        const Color32& ink = w.InkMaskPixels[inkRow + i];
        const std::size_t at = static_cast<std::size_t>(o) + i;
        const Color32& target = w.PaintMaskPixels[at];
        if (ink.a == 0 || target.a == 0) continue;
        Color32& px = w.Bg2Pixels[at];
        const bool before = Reached(px, target);
        // Ink darkens by its distance from white and stops at the target. With ink 200 and target
        // 180, a white pixel goes 255, 200, then 145, which is below 180 and so becomes the
        // target.
        const auto v = static_cast<std::uint8_t>(std::max(0, px.r - (255 - ink.r)));
        px = v < target.r ? target : Color32{v, v, v, 255};
        const bool after = Reached(px, target);
        if (after && !before) ++w.inkdot;
        else if (before && !after) --w.inkdot;
      }
      MarkRows(w, static_cast<int>(o / HD_W), static_cast<int>(o / HD_W) + 1);
    }
    // Advances for rows off the picture too, and carries over between calls, so the ink pattern
    // stays in step with the distance rolled.
    w.paintstamppointer = static_cast<std::uint16_t>((w.paintstamppointer + 1) % PAINTSIZEY);
  }
}

// A full scan by the same test that stampSekkou counts with.
std::uint32_t CountPlaster(const SUBW_ASHIATO_WORK& w) {
  std::uint32_t n = 0;
  for (std::size_t i = 0; i < w.Bg2Pixels.size(); ++i) n += w.Bg2Pixels[i].a != 0 && InPrint(w, i);
  return n;
}
// Needs plaster, level and print together; an empty level list gives 0.
std::uint32_t CountDry(const SUBW_ASHIATO_WORK& w) {
  std::uint32_t n = 0;
  for (std::size_t i = 0; i < w.Bg2Pixels.size() && i < w.DryLevelList.size(); ++i)
    n += w.Bg2Pixels[i].a != 0 && w.DryLevelList[i] > 15 && InPrint(w, i);
  return n;
}
std::uint32_t CountInk(const SUBW_ASHIATO_WORK& w) {
  std::uint32_t n = 0;
  for (std::size_t i = 0; i < w.Bg2Pixels.size() && i < w.PaintMaskPixels.size(); ++i)
    n += Reached(w.Bg2Pixels[i], w.PaintMaskPixels[i]);
  return n;
}

}  // namespace kx::minigame
