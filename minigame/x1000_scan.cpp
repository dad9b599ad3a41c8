// The scanner's rubbing, gauge and dial: what the window reveals, which mode the gauge line
// shows and how a circular drag on the dial moves it.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <cstddef>

#include "minigame/mg_frame.h"
#include "minigame/x1000.h"
#include "platform/host.h"
#include "tables/engine/minigame_tables.h"

namespace kx::minigame {

namespace {

// The dial turns a drag into moveadd, barPosSet turns that into the gauge line's position, and
// scanDisp reads the line to pick the mode. scanData then rubs that mode's mask into bg3PixelsHD,
// the revealed picture, and compares the mode's count with its goal. bg3MaskHD is a separate copy
// for display, which DimWindow fills from the revealed picture. The rubLeft tables remember where
// a mask may still add pixels, so clearing the picture or editing a mask in place calls for
// RubReset.
constexpr std::array<std::uint16_t, 16> kDigitCells = {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 12, 14, 16, 18, 20, 13};
// The mask's block offset by 12 columns and 32 rows: 64 + 12 = 76 and 128 + 32 = 160. Buffer rows
// run bottom-up, so WINDOW_BOTTOM is the smaller number.
constexpr int WINDOW_LEFT = 76, WINDOW_RIGHT = 640, WINDOW_BOTTOM = 160, WINDOW_TOP = 636;
// The alpha byte of a colour read as one little-endian word.
constexpr std::uint32_t kAlpha = 0xFF000000u;
// The alpha mask works on whole words, so alpha must be the fourth byte and the machine
// little-endian.
static_assert(sizeof(Color32) == 4 && offsetof(Color32, a) == 3 && std::endian::native == std::endian::little);

}  // namespace

int ScannerRandom() {
  static plat::Random own;
  // Without a host, the function's own generator serves, and it keeps its state between calls.
  return (plat::Host::HasInstance() ? plat::Host::Instance().random() : own).Range(0, 255);
}

std::uint8_t TutorialTarget(int r) {
  // Of the draws 0 to 254, 64 give target 1, 63 give target 2 and the remaining 128 give target 0.
  switch (r & 3) {
    case 0: return 1;
    case 3: return 2;
    default: return 0;
  }
}

std::uint32_t MaskDot(const Pixels& mask) {
  const auto n = static_cast<std::uint32_t>(std::count_if(mask.begin(), mask.end(), [](const Color32& c) { return c.a != 0; }));
  // Integer division rounds down: 1000 visible pixels give 990, and 50 give 49. The product stays
  // far below the 32-bit limit for a mask of 576 by 512.
  return n * 99u / 100u;
}

void barPosSet(SUBW_X1000_WORK& w) {
  // Three whole units of moveadd make one pixel, and the cast cuts toward zero. MOVE_START is -89
  // units, so -29.67 becomes -29 and the line stands at 81 - 29 = 52.
  w.lineofs = static_cast<std::int32_t>(static_cast<double>(w.moveadd) / 4096.0 / 3.0);
  const auto y = static_cast<std::int16_t>(w.lineofs + LINE_POSY);
  w.bgcell[CELL_LINE].info.posY = w.bgcell[CELL_BAR].info.posY = w.bgcell[CELL_BAR2].info.posY = y;
  // The second bar follows the line but never goes above 73. With the line at 52 it stays at 73.
  if (w.bgcell[CELL_BAR2].info.posY <= BAR_POSY - 1) w.bgcell[CELL_BAR2].info.posY = BAR_POSY;
}

std::uint8_t ScanMode(const kx::tables::X1000_INFO& b, std::uint32_t v) {
  // Both outer limits are exclusive, while the inner bounds belong to the lower mode: v equal to
  // scan0 is mode 0, and one more is mode 1. The bounds must ascend for the count to be right.
  if (!(b.top < v && v < b.scan4)) return NO_SCAN;
  std::uint8_t mode = 0;
  for (std::uint32_t bound : {b.scan0, b.scan1, b.scan2, b.scan3}) {
    if (v <= bound) break;
    ++mode;
  }
  return mode;
}

std::int32_t DialStep(std::uint16_t o, std::uint16_t a) {
  // With both angles in the first half turn, the plain difference has no wrap in it. Otherwise the
  // shift moves the wrap point to 0x4000: from 0xFF00 to 0x0100 it gives 0xBF00 - 0xC100 = -512,
  // where a plain difference would give 65024.
  if (a <= 0x8000 && o <= 0x8000) return static_cast<std::int32_t>(o) - static_cast<std::int32_t>(a);
  const auto shift = [](std::uint16_t v) { return static_cast<std::int32_t>(static_cast<std::uint16_t>(v - 0x4000)); };
  return shift(o) - shift(a);
}

std::uint32_t CountWindow(const Pixels& picture) {
  std::uint32_t n = 0;
  if (picture.size() < HD_PIXELS) return 0;
  for (int r = DISP_POSY_HD; r < DISP_POSY_HD + MASK_SIZE_Y_HD; ++r)
    for (int c = DISP_POSX_HD; c < DISP_POSX_HD + MASK_SIZE_X_HD; ++c)
      n += picture[static_cast<std::size_t>(r) * HD_W + static_cast<std::size_t>(c)].a != 0 ? 1u : 0u;
  return n;
}

namespace {

// Sixteen columns share one bit, so a row of 576 needs 36 bits and fits one 64-bit word.
constexpr int kGroup = 16;
static_assert(MASK_SIZE_X_HD % kGroup == 0 && MASK_SIZE_X_HD / kGroup <= 64);

// Starts at the block's left edge, so one column index serves both the mask row and the picture
// row.
const Color32* PictureRow(SUBW_X1000_WORK& w, int r) {
  return &w.bg3PixelsHD[static_cast<std::size_t>(r + DISP_POSY_HD) * HD_W + DISP_POSX_HD];
}

// Whether any of mask row p's columns [c0, c1) would show over picture row q.
bool Pending(const Color32* p, const Color32* q, int c0, int c1) {
  for (int c = c0; c < c1; ++c)
    if (p[c].a != 0 && q[c].a == 0) return true;
  return false;
}

// Returns the mask's table, building it if needed. A set bit means the group may still show
// something; it can be out of date after another mask painted there, which only costs a look. A
// clear bit must mean nothing is left, which holds because rubbing never hides a pixel again.
std::vector<std::uint64_t>& Left(SUBW_X1000_WORK& w, const Pixels& mask, int m) {
  auto& rows = w.rubLeft.rows[static_cast<std::size_t>(m)];
  const Color32*& from = w.rubLeft.builtFrom[static_cast<std::size_t>(m)];
  // The table is recognised by the address of the mask's pixels, so a mask edited in place looks
  // unchanged here until RubReset clears builtFrom.
  if (from == mask.data() && rows.size() == static_cast<std::size_t>(MASK_SIZE_Y_HD)) return rows;
  rows.assign(static_cast<std::size_t>(MASK_SIZE_Y_HD), 0);
  for (int r = 0; r < MASK_SIZE_Y_HD; ++r) {
    const Color32* p = &mask[static_cast<std::size_t>(r) * MASK_SIZE_X_HD];
    const Color32* q = PictureRow(w, r);
    for (int g = 0; g < MASK_SIZE_X_HD / kGroup; ++g)
      if (Pending(p, q, g * kGroup, (g + 1) * kGroup)) rows[static_cast<std::size_t>(r)] |= std::uint64_t{1} << g;
  }
  from = mask.data();
  return rows;
}

}  // namespace

void RubReset(SUBW_X1000_WORK& w) {
  // Forgetting comes before the size test, so even an early return makes the next use rebuild its
  // table.
  w.rubLeft.builtFrom.fill(nullptr);
  if (w.bg3PixelsHD.size() < HD_PIXELS) return;
  for (int m = 0; m < 5; ++m) {
    const Pixels& mask = w.maskbuff.mbuff[static_cast<std::size_t>(m)];
    if (mask.size() >= static_cast<std::size_t>(MASK_SIZE_X_HD) * MASK_SIZE_Y_HD) Left(w, mask, m);
  }
}

Rub RubMask(SUBW_X1000_WORK& w, int x, int y, int m) {
  Rub out;
  // NO_SCAN arrives here as 255 and leaves with nothing revealed.
  if (m < 0 || m >= 5) return out;
  const Pixels& mask = w.maskbuff.mbuff[static_cast<std::size_t>(m)];
  if (mask.size() < static_cast<std::size_t>(MASK_SIZE_X_HD) * MASK_SIZE_Y_HD || w.bg3PixelsHD.size() < HD_PIXELS)
    return out;
  constexpr int h = PSIZE / 2;
  // Near the left and bottom edges the corner stays at the edge; the right and top cut it off.
  const int x0 = 4 * x - 64 < h ? 0 : 4 * x - 64 - h;
  // Touch y grows downward and buffer rows grow upward, hence the subtraction. Touch (100, 100)
  // gives x0 = 272 and y0 = 176, so the brush covers mask columns 272 to 399 and rows 176 to 303.
  const int y0 = 640 - 4 * y < h ? 0 : 640 - 4 * y - h;
  const int x1 = std::min(x0 + PSIZE, MASK_SIZE_X_HD), y1 = std::min(y0 + PSIZE, MASK_SIZE_Y_HD);
  // Only the column groups that may still show something are visited: once a place is
  // rubbed, rubbing it again costs next to nothing.
  std::vector<std::uint64_t>& left = Left(w, mask, m);
  const int g0 = x0 / kGroup, g1 = (x1 + kGroup - 1) / kGroup;
  // For x0 = 272 and x1 = 400 the groups are 17 to 24, so eight bits shifted by 17. The full width
  // has its own case because shifting a 64-bit value by 64 is undefined.
  const std::uint64_t span = (g1 - g0 >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << (g1 - g0)) - 1) << g0;
  // Four pixels a step as whole words, without a branch; each lane counts its own reveals.
  using V = std::uint32_t __attribute__((vector_size(16)));
  const V alpha = {kAlpha, kAlpha, kAlpha, kAlpha}, zero = {};
  V count = {};
  for (int r = y0; r < y1; ++r) {
    std::uint64_t todo = left[static_cast<std::size_t>(r)] & span;
    if (todo == 0) continue;
    const Color32* p = &mask[static_cast<std::size_t>(r) * MASK_SIZE_X_HD];
    Color32* q = &w.bg3PixelsHD[static_cast<std::size_t>(r + DISP_POSY_HD) * HD_W + DISP_POSX_HD];
    for (; todo != 0; todo &= todo - 1) {
      const int g = std::countr_zero(todo);
      const int gc0 = g * kGroup, gc1 = gc0 + kGroup;
      const int c1 = std::min(gc1, x1);
      int c = std::max(gc0, x0);
      for (; c + 4 <= c1; c += 4) {
        V s, d;
        std::memcpy(&s, &p[c], sizeof s);
        std::memcpy(&d, &q[c], sizeof d);
        // A lane becomes all ones where the mask is visible and the picture still empty, and zero
        // elsewhere. A pixel already revealed is therefore never overwritten by another mask.
        const V take = reinterpret_cast<V>((s & alpha) != zero) & reinterpret_cast<V>((d & alpha) == zero);
        d = (s & take) | (d & ~take);
        std::memcpy(static_cast<void*>(&q[c]), &d, sizeof d);
        // All ones is -1, so subtracting it adds one to that lane's count.
        count -= take;
      }
      for (; c < c1; ++c) {
        if (p[c].a == 0 || q[c].a != 0) continue;
        q[c] = p[c];
        ++out.revealed;
      }
      // A group the brush covered whole has nothing left; one it cut is looked at again.
      if ((gc0 >= x0 && gc1 <= x1) || !Pending(p, q, gc0, gc1)) left[static_cast<std::size_t>(r)] &= ~(std::uint64_t{1} << g);
    }
  }
  out.revealed += count[0] + count[1] + count[2] + count[3];
  // The rows stay 0 when nothing changed. Otherwise they cover the brush's full height, not just
  // the rows that gained pixels.
  if (out.revealed != 0) out.rowFrom = y0 + DISP_POSY_HD, out.rowTo = y1 + DISP_POSY_HD;
  // A pixel visible in several masks counts for the mode that revealed it first.
  w.scandot[static_cast<std::size_t>(m)] += out.revealed;
  return out;
}

void DimWindow(SUBW_X1000_WORK& w) {
  if (w.bg3MaskHD.size() < HD_PIXELS || w.bg3PixelsHD.size() < HD_PIXELS) return;
  // At 0 the copy equals the picture; at 1 it is opaque black. Halfway, a colour of 200 becomes
  // 100 and an alpha of 0 becomes 127, so hidden places darken too.
  const float t = std::clamp(w.bg3Lerp, 0.0f, 1.0f);
  const auto mix = [t](int a, int b) {
    return static_cast<std::uint8_t>(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t);
  };
  // One blend for all the window's pixels: each byte's result looked up, not computed in floats.
  std::array<std::uint8_t, 256> toBlack, toOpaque;
  for (int v = 0; v < 256; ++v)
    toBlack[static_cast<std::size_t>(v)] = mix(v, 0), toOpaque[static_cast<std::size_t>(v)] = mix(v, 255);
  // Most of the window is usually still hidden (all-zero pixels): four of them at a time take one
  // constant blend.
  const auto hidden = std::bit_cast<std::uint32_t>(Color32{toBlack[0], toBlack[0], toBlack[0], toOpaque[0]});
  const std::uint64_t hidden2 = static_cast<std::uint64_t>(hidden) << 32 | hidden;
  static_assert((WINDOW_RIGHT - WINDOW_LEFT) % 4 == 0);
  for (int r = WINDOW_BOTTOM; r < WINDOW_TOP; ++r) {
    const std::size_t row = static_cast<std::size_t>(r) * HD_W;
    const Color32* src = &w.bg3PixelsHD[row];
    Color32* dst = &w.bg3MaskHD[row];
    for (int c = WINDOW_LEFT; c < WINDOW_RIGHT; c += 4) {
      std::uint64_t s[2];
      std::memcpy(s, &src[c], sizeof s);
      // The whole pixel must be zero, not just its alpha, since a transparent pixel with colour
      // would blend to another value.
      if ((s[0] | s[1]) == 0) {
        const std::uint64_t d[2] = {hidden2, hidden2};
        std::memcpy(static_cast<void*>(&dst[c]), d, sizeof d);
        continue;
      }
      for (int i = c; i < c + 4; ++i) {
        const Color32 px = src[i];
        dst[i] = {toBlack[px.r], toBlack[px.g], toBlack[px.b], toOpaque[px.a]};
      }
    }
  }
}

void scanDisp(Korvex& k, SUBW_X1000_WORK& w) {
  const auto v = static_cast<std::uint32_t>(w.bgcell[CELL_LINE].info.posY - LINE_TOP);
  const std::uint8_t old = w.dispscan;
  // Cleared before the lookup, so a target without bands shows no mode.
  w.dispbld = 0, w.dispscan = NO_SCAN;
  if (const auto* b = kx::tables::ScanBands(w.gameId)) {
    w.dispscan = ScanMode(*b, v);
    w.dispbld = w.dispscan != NO_SCAN ? 1 : 0;
  }
  // The sound marks a change of mode, including a change to or from none.
  if (w.dispscan != old) k.Se_play(130);
}

bool scanData(Korvex& k, SUBW_X1000_WORK& w) {
  const std::uint32_t old = w.savedot;
  const int m = w.dispscan;
  const Rub rub = RubMask(w, k.TpWk.x, k.TpWk.y, m);
  if (rub.revealed != 0) {
    // Uploads only the rows the brush touched, within the block's columns.
    ApplyBGTexture(k, w.bgTextureHD, w.bg3PixelsHD, 9, rub.rowFrom, rub.rowTo, BLOCK_LEFT, BLOCK_RIGHT);
    // Every newly revealed pixel lies in the window, so the count follows without a recount.
    w.savedot += rub.revealed;
  }
  // Adds up newly revealed pixels between sounds. The excess is dropped: 1500 plus 300 passes
  // 1600, plays the sound and starts again from 0.
  w.sedot = w.sedot + w.savedot - old;
  if (w.sedot > SECALLDOT) {
    w.sedot = 0;
    k.Se_play(131);
  }
  // Testing revealed first also keeps m = 255 from indexing scandot and maskdot. Rubbing a
  // finished mode without new pixels returns false.
  return rub.revealed != 0 && w.scandot[static_cast<std::size_t>(m)] >= w.maskdot[static_cast<std::size_t>(m)];
}

void numDisp(SUBW_X1000_WORK& w) {
  for (std::size_t i = 0; i < w.numcell.size(); ++i)
    if (i != 1) w.numcell[i].info.cellIdx = kDigitCells[static_cast<std::size_t>(ScannerRandom() & 15)];
}

bool dialTouchCheck(Korvex& k, SUB_WINDOW_WK& sw, SUBW_X1000_WORK& w) {
  w.movedir = 0;
  // A drag must begin within radius 28, but once the dial step runs it may stray out to 36 before
  // it is lost.
  const std::uint32_t r = sw.Top().Rno_1 == RNO1_X1000_DIAL ? DIAL_R + DIAL_RPLUS : DIAL_R;
  if (!k.TP_Check_Circle(DIAL_X, DIAL_Y, r)) return false;
  const std::uint16_t a = Sw_GetTouchDir(k, DIAL_X, DIAL_Y);
  // The step must be taken before dir is overwritten, because Dir() supplies the previous angle.
  w.movedir = DialStep(w.Dir(), a);
  w.dir = static_cast<std::int16_t>(a);
  return true;
}

void dialRoll(Korvex& k, SUBW_X1000_WORK& w) {
  w.moveadd += w.movedir;
  // The digits change only while the dial really moves the gauge; against either stop they stand
  // still.
  if (w.moveadd < MOVE_MIN) w.moveadd = MOVE_MIN;
  else if (w.moveadd > MOVE_MAX) w.moveadd = MOVE_MAX;
  else numDisp(w);
  // The order matters: scanDisp reads the line position that barPosSet has just written.
  barPosSet(w);
  scanDisp(k, w);
  k.Se_play(134);
}

}  // namespace kx::minigame
