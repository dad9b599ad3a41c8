// The fingerprint game's powder: puffs add random patterns, blows take powder off (slowly on
// the print, fast elsewhere) and throw particles, and every fourth frame the picture is
// uploaded and the print tested, each frame working on one 192-row band.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "minigame/finger.h"
#include "minigame/mg_frame.h"
#include "platform/host.h"
#include "platform/log.h"
#include "tables/engine/display_tables.h"
#include "tables/generated/chr_keys_data.h"

namespace kx::minigame {

namespace {

constexpr int POWDER_TARGET = 8;
constexpr int TP_EFF021 = 146;
constexpr std::array<std::string_view, POWPATNUM> kPatterns = {
    kx::tables::CKEY2D_CHR_POWPAT0, kx::tables::CKEY2D_CHR_POWPAT1, kx::tables::CKEY2D_CHR_POWPAT2,
    kx::tables::CKEY2D_CHR_POWPAT3};

// Both ends included.
int Rand(plat::Random& rnd, int lo, int hi) { return rnd.Range(lo, hi + 1); }
// The mask keeps the start within four bands: trans_frame 2 begins at twice FINGER_BAND_PIXELS.
std::size_t BandStart(const SUBW_FINGER_WORK& w) {
  return static_cast<std::size_t>(w.trans_frame & 3) * FINGER_BAND_PIXELS;
}
// At a row's first pixel: true when the row holds nothing, and i moves to its last pixel.
bool SkipRow(const SUBW_FINGER_WORK& w, std::size_t& i) {
  if (i % FINGER_SCREEN_X != 0 || w.rowLive[i / FINGER_SCREEN_X] != 0) return false;
  // Stops on the row's last pixel because the caller's own ++i then steps to the next row. Callers
  // must start at a row boundary, as the bands do.
  i += FINGER_SCREEN_X - 1;
  return true;
}
void powderSet(Korvex& k, int x, int y, int z, int zang, int scale, int alpha) {
  k.Poly.DispPolyCommon(TP_EFF021, static_cast<float>(x), static_cast<float>(y), z, 64, 64, 0, 0, zang, scale, 0, 0,
                        64, 64, alpha == 0 ? 31 : alpha, 0, 0, 0, false, -1, false);
}

}  // namespace

// The fallback generator is static, so successive calls continue one sequence instead of
// restarting it.
plat::Random& FingerRandom() {
  static plat::Random own;
  return plat::Host::HasInstance() ? plat::Host::Instance().random() : own;
}

// Clips a pattern centred on (px, py) to the screen. offset_w collects the columns cut on both
// sides, so w + offset_w stays the pattern's width. With px 100 and pw 512 the left edge is -156:
// offset_x and offset_w become 156, w 356 and x 0. A pattern wholly outside leaves w or h at zero
// or below, which the caller must test.
FingerClip calc_offset(int px, int py, int pw, int ph) {
  FingerClip c;
  px -= pw / 2;
  if (px < 0) {
    c.offset_x = -px, c.offset_w = -px;
    c.w = px + pw, c.x = 0;
  } else {
    c.w = pw, c.x = px;
  }
  if (px + pw > FINGER_SCREEN_X) {
    c.offset_w += px + pw - FINGER_SCREEN_X;
    c.w -= px + pw - FINGER_SCREEN_X;
  }
  py -= ph / 2;
  if (py < 0) {
    // Unlike offset_x this is a pixel count, whole rows already multiplied out. Using ph as the
    // row length holds only for square patterns.
    c.offset_y += std::abs(ph * py);
    c.h = py + ph, c.y = 0;
  } else {
    c.h = ph, c.y = py;
  }
  if (py + ph >= FINGER_SCREEN_Y + 1) c.h -= py + ph - FINGER_SCREEN_Y;
  return c;
}

void Init_staff(Korvex& k, SUBW_FINGER_WORK& w, plat::Random& rnd) {
  w.BGTexture = MakeHdTexture("fingerprint powder");
  w.BGPixels.assign(HD_PIXELS, Color32WhiteClear);
  // Marks every row as changed so that the first upload sends the whole blank picture.
  w.dirtyFrom = 0, w.dirtyTo = HD_H;
  UpdateBgByFinger(k, w);
  w.block_powder2.assign(static_cast<std::size_t>(POWPATNUM) * POWPATSIZSE, 0);
  for (int p = 0; p < POWPATNUM; ++p) {
    const BytePlane alpha =
        GetAlphaPixelsForMask(kPatterns[static_cast<std::size_t>(p)], POWDER2_DROPWIDTH, POWDER2_DROPHEIGHT);
    // Reduces the pattern to 0 or 1; drop_powder only asks whether a pixel is set and draws the
    // amount itself.
    for (std::size_t i = 0; i < alpha.size(); ++i)
      w.block_powder2[static_cast<std::size_t>(p) * POWPATSIZSE + i] = alpha[i] != 0 ? 1 : 0;
  }
  w.calc_tbl.assign(HD_PIXELS, 0);
  w.calc_tbl2.assign(HD_PIXELS, 0);
  // Fixed random sieves for the particles: about one pixel in 20 is set in calc_tbl and one in 4
  // in calc_tbl2.
  for (std::size_t i = 0; i < HD_PIXELS; ++i) {
    w.calc_tbl[i] = Rand(rnd, 0, 19) == 0 ? 1 : 0;
    w.calc_tbl2[i] = Rand(rnd, 0, 3) == 0 ? 1 : 0;
  }
  w.membmp.assign(HD_PIXELS, 0);
  w.memtmp.assign(HD_PIXELS, 0);
  // Allowed only because powder, particles and shown alpha have all just been cleared; a row
  // marked 0 here is skipped until something is written into it.
  w.rowLive.fill(0);
  w.trans_frame = 0;
}

// The red channel of the mask picture becomes memmask. An id with no table entry returns false,
// leaving a full-sized mask of zeros.
bool Init_finger(Korvex& k, SUBW_FINGER_WORK& w, std::uint16_t id, plat::Random& rnd) {
  Init_staff(k, w, rnd);
  w.memmask.assign(HD_PIXELS, 0);
  const auto* check = kx::tables::FingerCheck(id);
  if (!check) return false;
  const Pixels mask = GetPixelsForMask(check->file_id, HD_W, HD_H);
  std::transform(mask.begin(), mask.end(), w.memmask.begin(), [](const Color32& c) { return c.r; });
  return true;
}

// Takes a point in 256 x 192 screen units and scales it by 4. Rows are stored bottom-up, so y is
// flipped: y 191 lands on row 0 and y 0 on row 764.
void drop_powder(SUBW_FINGER_WORK& w, plat::Random& rnd, int idx, int x, int y, int shift) {
  const int px = static_cast<int>(4.0f * static_cast<float>(x));
  const int py = static_cast<int>(4.0f * static_cast<float>(191 - y));
  const FingerClip c = calc_offset(px, py, POWDER2_DROPWIDTH, POWDER2_DROPHEIGHT);
  if (c.h >= 1 && c.w >= 1) {
    std::size_t pat = static_cast<std::size_t>(c.offset_x + idx * POWPATSIZSE + c.offset_y);
    std::size_t buf = static_cast<std::size_t>(c.y) * FINGER_SCREEN_X + static_cast<std::size_t>(c.x);
    for (int r = 0; r < c.h; ++r) {
      w.rowLive[static_cast<std::size_t>(c.y + r)] = 1;
      for (int col = 0; col < c.w; ++col) {
        // The pattern's empty pixels add nothing and draw no number.
        const int a = w.block_powder2[pat + static_cast<std::size_t>(col)] != 0 ? Rand(rnd, 0, 95) : 0;
        std::uint8_t& p = w.membmp[buf + static_cast<std::size_t>(col)];
        // With shift 1 a set pixel gains 0 to 190, and repeated puffs saturate at 255 instead of
        // wrapping back to thin powder.
        p = static_cast<std::uint8_t>(std::min(255, (a << shift) + p));
      }
      // Steps over the clipped columns too, a full pattern row in all: 356 + 156 = 512.
      pat += static_cast<std::size_t>(c.w + c.offset_w);
      buf += FINGER_SCREEN_X;
    }
  }
  w.calc_flag = 1;
}

// The first call only stores the point and returns 0. The next five each draw two sprites and drop
// one pattern, and the fifth returns 1. Rno_0 stays 1 afterwards, so ending the effect is up to
// the caller.
int finger_eff(Korvex& k, SUBW_FINGER_WORK& w, plat::Random& rnd, int slot, int x, int y, bool follow) {
  kx::engine::EFF_WK& e = *k.EfWk[static_cast<std::size_t>(slot)];
  if (e.Rno_0 == 0) {
    e.info[0].ang = e.info[1].ang = 0;
    e.info[0].frame = 0;
    e.info[1].x = e.info[1].y = e.info[2].x = e.info[2].y = 0;
    w.finger_eff_x1 = static_cast<std::int16_t>(x), w.finger_eff_y1 = static_cast<std::int16_t>(y);
    e.Rno_0 = 1;
    return 0;
  }
  if (e.Rno_0 != 1) return 0;
  // Half a degree per frame, cut to whole degrees, with the two sprites turning opposite ways. At
  // frame 4, b is 2, giving 364 and 65171 in units of 65536 per turn.
  const int b = static_cast<int>(e.info[0].frame * 0.5);
  const int zang1 = static_cast<int>(b * 65536 / 360) + e.info[0].ang;
  const int zang2 = static_cast<int>((360 - b) * 65536 / 360) + e.info[1].ang;
  const bool held = k.TpWk.state == kx::engine::TP_WK::TP_TOUCH || k.TpWk.state == kx::engine::TP_WK::TP_HOLD;
  if (follow && held) {
    w.finger_eff_x1 = static_cast<std::int16_t>(k.TpWk.x);
    w.finger_eff_y1 = static_cast<std::int16_t>(k.TpWk.y);
  }
  powderSet(k, w.finger_eff_x1 - 32, w.finger_eff_y1 - 32, 0, zang1, 3276, 31);
  powderSet(k, w.finger_eff_x1 - 32, w.finger_eff_y1 - 32, 28672, zang2, 3276, 31);
  drop_powder(w, rnd, Rand(rnd, 0, 3), w.finger_eff_x1, w.finger_eff_y1, 1);
  return e.info[0].frame++ == 4 ? 1 : 0;
}

// Takes a new speed only on band 0, so it does not change the speed partway through the four
// bands. A drag of (6, 8) has length 10 and is ignored, leaving velocity as it was; (12, 9) gives
// 15.
void MeasureBlow(Korvex& k, SUBW_FINGER_WORK& w) {
  std::int16_t dx = 0, dy = 0;
  if (w.trans_frame != 0 || !k.TP_Check_Drag(0, 0, 255, 192, dx, dy)) return;
  const float v = std::sqrt(static_cast<float>(dx * dx + dy * dy));
  // A byte would keep a long swipe's low bits only, blowing it weakly: it saturates instead.
  if (v > 10) w.velocity = static_cast<std::uint8_t>(std::min(255, static_cast<int>(v)));
}

// On the print only the speed above the mask value removes powder, plus a random 0 or 1; elsewhere
// half the speed does. With vel 100, a mask of 90 loses 10 or 11 and a mask of 0 loses 50. Empty
// pixels are passed before any draw, so skipping dead rows leaves the random sequence unchanged.
void Blow_finger(SUBW_FINGER_WORK& w, plat::Random& rnd, int vel, bool everyRow) {
  const std::size_t from = BandStart(w), to = from + FINGER_BAND_PIXELS;
  for (std::size_t i = from; i < to; ++i) {
    if (!everyRow && SkipRow(w, i)) continue;
    int p = w.membmp[i];
    if (p == 0) continue;
    const int m = w.memmask[i];
    if (m > 80) {
      const int c = std::max(vel - m, 0), r = Rand(rnd, 0, 1);
      p = std::max(p - c - r, 0);
      // calc_tbl2 holds 0 or 1, so a particle starts only where it is 1 and the loss c + r is odd.
      w.memtmp[i] = static_cast<std::uint8_t>((c + r) & w.calc_tbl2[i]);
    } else {
      p = std::max(p - vel / 2, 0);
      w.memtmp[i] = w.calc_tbl[i];
    }
    w.membmp[i] = static_cast<std::uint8_t>(p);
    w.calc_flag = 1;
  }
}

// Ignores the mask, so print and background lose powder alike. About one powdered pixel in four
// throws a particle on itself and another 252 to 1795 pixels earlier in the buffer.
void Blow_finger3(SUBW_FINGER_WORK& w, plat::Random& rnd, int vel, bool everyRow) {
  const std::size_t from = BandStart(w), to = from + FINGER_BAND_PIXELS;
  for (std::size_t i = from; i < to; ++i) {
    if (!everyRow && SkipRow(w, i)) continue;
    const int p = w.membmp[i];
    if (p == 0) continue;
    if (Rand(rnd, 0, 3) == 0) {
      const int e0 = Rand(rnd, 0, 7);
      const std::size_t e = static_cast<std::size_t>(e0 + Rand(rnd, 0, 6) * 256 + 252);
      // The comparison keeps the unsigned i - e from wrapping. The target row may hold no powder
      // and be marked dead, so it must be made live or its particle would never be shown.
      if (e < i) w.memtmp[i - e] = 1, w.rowLive[(i - e) / FINGER_SCREEN_X] = 1;
      w.memtmp[i] = 1;
    }
    w.membmp[i] = static_cast<std::uint8_t>(std::max(p - vel, 0));
    w.calc_flag = 1;
  }
}

void mem2bg_finger(SUBW_FINGER_WORK& w, plat::Random& rnd, bool everyRow) {
  const int t = w.trans_frame & 3;
  // Rows run from high to low because particles move to higher rows. Their targets in this band
  // are already done, so no particle moves twice in one pass; those beyond it wait for a later
  // band.
  for (int n = FINGER_BAND_ROWS - 1; n >= 0; --n) {
    const int row = FINGER_BAND_ROWS * t + n;
    if (!everyRow && w.rowLive[static_cast<std::size_t>(row)] == 0) continue;
    const std::size_t base = static_cast<std::size_t>(row) * FINGER_SCREEN_X;
    bool changed = false, live = false;
    for (int c = 0; c < FINGER_SCREEN_X; ++c) {
      const std::size_t q = base + static_cast<std::size_t>(c);
      std::uint8_t shown;
      if (w.memtmp[q] != 0) {
        const int a = Rand(rnd, 0, 63);
        shown = (a & 1) != 0 ? 255 : 0;
        const int j = c - 512;
        // Particles drift outward from the centre column and rise most near it. At c 768, j is
        // 256: dx is 16 and d is 80 to 143. Across the row d stays at 32 or more, so a particle
        // always leaves its own row.
        const int dx = 4 * static_cast<int>(static_cast<float>(j) * (1.0f / 512) * 8);
        if (c + dx >= 0 && c + dx <= FINGER_SCREEN_X - 1) {
          const int d = static_cast<int>(128 - std::fabs(static_cast<float>(j) * (1.0f / 512) * 96) + a);
          if (row + d <= FINGER_SCREEN_Y - 1) {
            w.memtmp[q + static_cast<std::size_t>(FINGER_SCREEN_X * d + dx)] = w.memtmp[q];
            w.rowLive[static_cast<std::size_t>(row + d)] = 1;
          }
        }
        // Cleared whether or not the particle was copied, so one that would leave the screen
        // disappears.
        w.memtmp[q] = 0;
      } else {
        shown = w.membmp[q];
      }
      // A row still showing a spark stays live without powder, so that the next pass can erase it.
      live = live || shown != 0 || w.membmp[q] != 0;
      if (w.BGPixels[q].a != shown) w.BGPixels[q].a = shown, changed = true;
    }
    // A particle moved here from a lower row later in this pass marks the row again.
    w.rowLive[static_cast<std::size_t>(row)] = live ? 1 : 0;
    if (changed) w.dirtyFrom = std::min(w.dirtyFrom, row), w.dirtyTo = std::max(w.dirtyTo, row + 1);
  }
}

void UpdateBgByFinger(Korvex& k, SUBW_FINGER_WORK& w) {
  // Only the rows that changed since the last upload go out again.
  ApplyBGTexture(k, w.BGTexture, w.BGPixels, POWDER_TARGET, w.dirtyFrom, std::max(w.dirtyFrom, w.dirtyTo));
  w.dirtyFrom = HD_H, w.dirtyTo = 0;
}

// The upload waits for the fourth band, so it carries a full pass over the picture. Band work
// called after this falls on the next band, since trans_frame has moved on.
void Update_finger(Korvex& k, SUBW_FINGER_WORK& w, plat::Random& rnd) {
  mem2bg_finger(w, rnd);
  if (w.trans_frame == 3) {
    UpdateBgByFinger(k, w);
    w.calc_flag = 0;
  }
  w.trans_frame = static_cast<std::int8_t>((w.trans_frame + 1) % 4);
}

// Gives its verdict only on band 3, from counts gathered since band 0, so it must run once for
// each band in order. Success needs at least min_cnt print pixels with powder above 128 and no
// powder at all off the print.
int Mg_check_clear_finger(SUBW_FINGER_WORK& w, std::uint32_t min_cnt, bool everyRow) {
  const int t = w.trans_frame & 3;
  if (t == 0) w.score = 0, w.useless = 0;
  if (w.useless <= 0) {
    const std::size_t from = BandStart(w), to = from + FINGER_BAND_PIXELS;
    for (std::size_t i = from; i < to; ++i) {
      if (!everyRow && SkipRow(w, i)) continue;
      if (w.memmask[i] > 79) {
        if (w.membmp[i] > 128) ++w.score;
      } else if (w.membmp[i] != 0) {
        ++w.useless;
        // One stray pixel already fails the test, and useless above 0 also spares the remaining
        // bands the scan.
        break;
      }
    }
  }
  if (t != 3) return 0;
  return w.useless <= 0 && w.score >= static_cast<std::int64_t>(min_cnt) ? 1 : 0;
}

}  // namespace kx::minigame
