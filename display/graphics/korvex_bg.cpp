/*
 * Puts large background pictures on BG3 of the story or touch screen and works out where their
 * scrolling starts. Bg256_set3 is the centre: it transfers the picture, reads its size back from
 * the drawer, turns the size into an attribute word and derives the scroll position and offset
 * registers from that word. The order matters, since the size comes from the texture just
 * transferred. Attribute words are shared through the engine tables' bgAttrBuff, which BG_all_init
 * seeds and later sets rewrite. A record whose win_type is 1 means the touch screen.
 * Bg256_expansion marks a record as pending, and BGControlSP later acts on that mark for Bgwk[0].
 */
#include "display/graphics/korvex_bg.h"

#include <stdexcept>
#include <utility>

#include "display/graphics/color_effect_bg.h"
#include "display/nitro/nitro_bg_drawer.h"
#include "platform/log.h"
#include "tables/engine/engine_state.h"

namespace kx::nitro {

namespace {

using Field = std::uint16_t REG_WK::*;
// One register, named by member pointer, and the whole value it receives.
struct PresetWrite {
  Field reg;
  std::uint16_t value;
};
// Only the first count writes are meaningful; presets 33 and 48 use all four.
struct Preset {
  std::array<PresetWrite, 4> writes;
  int count;
};

// Indexed by preset number; row 0 and the presets that write nothing are empty.
const std::array<Preset, 54>& PresetTable() {
  // Built once, on the first call, and constant afterwards.
  static const std::array<Preset, 54> t = [] {
    std::array<Preset, 54> p{};
    // The list may hold at most four writes and n must be below 54, as neither is checked here.
    auto set = [&](int n, std::initializer_list<PresetWrite> w) {
      int i = 0;
      for (const auto& x : w) p[static_cast<std::size_t>(n)].writes[static_cast<std::size_t>(i++)] = x;
      p[static_cast<std::size_t>(n)].count = i;
    };
    set(1, {{&REG_WK::BG0CNT, 0x0004}});
    set(2, {{&REG_WK::BG1CNT, 0x4205}});
    set(3, {{&REG_WK::BG2CNT, 0x4404}});
    set(4, {{&REG_WK::BG3CNT, 0x46CB}});
    set(5, {{&REG_WK::BG0CNT, 0x408A}});
    set(6, {{&REG_WK::BG0CNT, 0x0007}});
    set(7, {{&REG_WK::BG2CNT, 0x4417}});
    set(8, {{&REG_WK::BG2CNT, 0x4414}});
    set(9, {{&REG_WK::BG2CNT, 0x468B}, {&REG_WK::BG3CNT, 0x4497}});
    set(10, {{&REG_WK::BG2CNT, 0x840A}, {&REG_WK::BG1CNT2, 0x9B02}});
    set(11, {{&REG_WK::BG1CNT, 0x8205}});
    set(12, {{&REG_WK::BG2CNT, 0x840A}, {&REG_WK::BG3CNT, 0x4697}, {&REG_WK::BG1CNT2, 0x9B02}});
    set(13, {{&REG_WK::BG2CNT, 0x4405}});
    set(14, {{&REG_WK::BG2CNT, 0x441B}});
    set(15, {{&REG_WK::BG2CNT, 0x4417}});
    set(16, {{&REG_WK::BG3CNT, 0x46CB}});
    set(17, {{&REG_WK::BG3CNT, 0x66CB}});
    set(18, {{&REG_WK::BG2CNT, 0x641B}, {&REG_WK::BG3CNT, 0x660B}});
    set(19, {{&REG_WK::BG2CNT, 0x8488}});
    set(20, {{&REG_WK::BG2CNT, 0x4415}, {&REG_WK::BG3CNT, 0x460B}});
    set(21, {{&REG_WK::BG2CNT, 0x4497}});
    set(22, {{&REG_WK::BG2CNT, 0x4409}, {&REG_WK::BG3CNT, 0x4615}});
    set(23, {{&REG_WK::BG0CNT, 0x004A}, {&REG_WK::BG3CNT, 0x064B}});
    set(24, {{&REG_WK::BG0CNT2, 0x1A0E}});
    set(25, {{&REG_WK::BG1CNT2, 0x1B0C}});
    set(26, {{&REG_WK::BG2CNT2, 0x3D0D}});
    set(27, {{&REG_WK::BG3CNT2, 0x5E03}});
    set(28, {{&REG_WK::BG3CNT2, 0x5E83}});
    set(29, {{&REG_WK::BG0CNT2, 0x1A0E}, {&REG_WK::BG2CNT2, 0x3D0E}});
    set(30, {{&REG_WK::BG1CNT2, 0x421D}});
    set(31, {{&REG_WK::BG1CNT2, 0x5B0D}});
    set(32, {{&REG_WK::BG2CNT2, 0x1D0A}});
    set(33, {{&REG_WK::BG0CNT2, 0x0006}, {&REG_WK::BG1CNT2, 0x4216}, {&REG_WK::BG2CNT2, 0x440E},
             {&REG_WK::BG3CNT2, 0x4607}});
    set(34, {{&REG_WK::BG3CNT2, 0x1E01}});
    set(35, {{&REG_WK::BG3CNT2, 0x1E03}});
    set(36, {{&REG_WK::BG3CNT2, 0x4687}});
    set(37, {{&REG_WK::BG3CNT2, 0x9E03}});
    set(38, {{&REG_WK::BG0CNT2, 0x1A0C}, {&REG_WK::BG2CNT2, 0x3D09}});
    set(39, {{&REG_WK::BG2CNT2, 0x3D09}, {&REG_WK::BG3CNT2, 0x5E03}});
    set(41, {{&REG_WK::BG3CNT, 0x46C4}});
    set(42, {{&REG_WK::BG2CNT, 0x4485}, {&REG_WK::BG3CNT, 0x46D3}});
    set(43, {{&REG_WK::BG3CNT, 0x44D3}});
    set(47, {{&REG_WK::BG3CNT, 0x464B}});
    set(48, {{&REG_WK::BG0CNT2, 0x1A0D}, {&REG_WK::BG1CNT2, 0x3B18}, {&REG_WK::BG2CNT2, 0x7D11},
             {&REG_WK::BG3CNT2, 0x9E03}});
    set(49, {{&REG_WK::BG2CNT2, 0x3D11}, {&REG_WK::BG3CNT2, 0x5E03}});
    set(51, {{&REG_WK::BG2CNT, 0x241A}, {&REG_WK::BG3CNT, 0xA60B}});
    set(52, {{&REG_WK::BG1CNT2, 0x02B0}});
    set(53, {{&REG_WK::BG3CNT, 0x0648}, {&REG_WK::BG3CNT2, 0x1E00}});
    return p;
  }();
  return t;
}

// Tested with a plain AND, so either of the two bits is enough.
constexpr std::uint32_t BE_ALIVE_OR_TRANS = 0x30000000;
constexpr std::size_t kBgCount = kx::tables::kBgAttrCount;

// Adds size and scroll bits to a picture's base attribute. Width is tested before height, so one
// size bit at most is added. A 512x192 picture with base 0 gives 0x21, a 256x384 one gives 0x84,
// and a 0x0 size leaves the word as it was.
std::uint32_t Derive(std::uint32_t a, std::uint32_t w, std::uint32_t h) {
  if (w == 512)
    a |= KorvexBg::BG_AT_512X192;
  else if (w == 384)
    a |= KorvexBg::BG_AT_384X192;
  else if (h == 384)
    a |= KorvexBg::BG_AT_256X384;
  // A direction already in the base attribute wins: 384x192 with base 0x10 becomes 0x12, not 0x32.
  // A width such as 300 gets a direction but no size bit, and Bg256_set3 then starts it at
  // position 0.
  if ((w == 512 || w == 384 || w > 256) && !(a & (KorvexBg::BG_AT_SCROLL_R_L | KorvexBg::BG_AT_SCROLL_L_R)))
    a |= KorvexBg::BG_AT_SCROLL_L_R;
  if (h > 256 && !(a & (KorvexBg::BG_AT_SCROLL_D_U | KorvexBg::BG_AT_SCROLL_U_D))) a |= KorvexBg::BG_AT_SCROLL_U_D;
  return a;
}

}  // namespace

KorvexBg::KorvexBg(KorvexSystemLayer& layer, BgLinks& links, ColorEffectTargets& color, BgFields fields)
    : layer_(layer), links_(links), color_(color), f_(fields) {
  // Checked once here, so the methods below dereference the bound fields without testing them.
  if (!f_.SpEf_status || !f_.SpEf_speed || !f_.Status_flag0 || !f_.Debug_flag || !f_.pPlayerWk)
    throw std::invalid_argument("KorvexBg: a global-work field is not bound");
}

// The number last given to LoadBGDataFromPackage, shared by all KorvexBg objects. 0xFFFFFFFF
// matches no real picture, so the next expansion is not skipped.
std::uint32_t& KorvexBg::bgLoadedNo() {
  static std::uint32_t n = 0xFFFFFFFF;
  return n;
}

// The base attributes, never changed after they are built. Derived words go to bgAttrBuff instead,
// so each derivation starts again from these rows.
const std::array<BGInfoTbl_T, 295>& KorvexBg::BGInfoTbl() {
  static const std::array<BGInfoTbl_T, 295> t = [] {
    std::array<BGInfoTbl_T, 295> rows{};
    for (std::uint32_t i = 0; i < rows.size(); ++i) rows[i].file_id = i;
    // This is BG_AT_SC384, BG_AT_SCROLL_D_U and BG_AT_256X384 together; Bg256_set3 gives the first
    // of them its own branch.
    rows[15].attr = BG_AT_EPISODE;
    rows[22].attr = BG_AT_SCROLL_SP;
    // A preset direction keeps Derive from choosing its default: 0x10 here stands against
    // BG_AT_SCROLL_L_R, and 0x40 below against BG_AT_SCROLL_U_D.
    for (int n : {93, 211, 231, 232, 254, 255, 268, 269, 272}) rows[static_cast<std::size_t>(n)].attr = 0x10;
    for (int n : {199, 220}) rows[static_cast<std::size_t>(n)].attr = 0x40;
    for (int n : {226, 240}) rows[static_cast<std::size_t>(n)].attr = 0x1;
    rows[233].attr = 0x11;
    return rows;
  }();
  return t;
}

// Numbers outside 1 to 53 are ignored, and presets without writes, such as 40, change nothing.
// Each write replaces the whole register, so preset 27 also drops the 0x80 bit that Bg256_set3 may
// have added to BG3CNT2.
void KorvexBg::Bgcnt_set(int preset) {
  if (preset < 1 || preset > 53) return;
  const Preset& p = PresetTable()[static_cast<std::size_t>(preset)];
  for (int i = 0; i < p.count; ++i) layer_.Reg.*(p.writes[static_cast<std::size_t>(i)].reg) = p.writes[static_cast<std::size_t>(i)].value;
}

void KorvexBg::Bgcnt_set_cnt_bg_def_all() {
  // The first four presets set the story screen's registers, 24 to 27 the matching registers of
  // the touch screen.
  for (int p : {CNT_BG0, CNT_BG1, CNT_BG2, CNT_BG3, 24, 25, 26, 27}) Bgcnt_set(p);
}

NitroBgDrawer* KorvexBg::StoryDrawer(int bg) const {
  // Relies on the four VTD_GXS_LOADBGnSCR values being consecutive. Callers test the result for
  // null.
  return layer_.GetBGDrawer(KorvexSystemLayer::VTD_GXS_LOADBG0SCR + bg);
}

void KorvexBg::BG256_init() {
  if (auto* d = StoryDrawer(3)) d->CreateEdgeMask();
  // The 8 matches the (8, 8) that Bg256_set3 passes with a picture and the 8 it adds to the scroll
  // position; the touch screen starts at 0 here.
  layer_.Reg.BG3HOFS = layer_.Reg.BG3VOFS = 8;
  layer_.Reg.BG3HOFS2 = layer_.Reg.BG3VOFS2 = 0;
}

void KorvexBg::BG_all_init() {
  Bg0_buff.fill(0);
  links_.ClearMainMessageWindow();
  Bg1_buff.fill(0);
  Bg2_buff.fill(0);
  layer_.Reg.BG2VOFS = 0;
  layer_.Reg.BG2HOFS = 8;
  BG256_init();
  // k stays below 0x300 and so never overlaps 0x2000: entry 5 becomes 0x2005. Entries from 768 up
  // keep their contents.
  for (std::uint16_t k = 0; k < 768; ++k) Bg3_buff2[k] = static_cast<std::uint16_t>(k | 0x2000);
  // Forgets the loaded picture, so that asking for the same number again derives its attribute
  // anew.
  bgLoadedNo() = 0xFFFFFFFF;
  auto& attrs = kx::tables::EngineTables().bgAttrBuff;
  // Drops the size bits derived earlier. kBgCount must not exceed the 295 rows of the table.
  for (std::size_t i = 0; i < kBgCount; ++i) attrs[i] = BGInfoTbl()[i].attr;
  links_.ClearMovieControl();
  // Three story drawers and the touch screen's BG3; the story BG3 is not in this list.
  for (int t : {KorvexSystemLayer::VTD_GXS_LOADBG0SCR, KorvexSystemLayer::VTD_GXS_LOADBG1SCR,
                KorvexSystemLayer::VTD_GXS_LOADBG2SCR, KorvexSystemLayer::VTD_GX_LOADBG3SCR})
    layer_.Vram_trans_set_clear(t);
}

std::uint32_t KorvexBg::BG256_info(std::uint32_t no) {
  // A number past the table, BG_NONE included, reads as 0: no size and no scrolling.
  return no < kBgCount ? kx::tables::EngineTables().bgAttrBuff[no] : 0;
}

// Uses the width and height already in the record and does not read the texture. A number past the
// table is treated as picture 0, and 0 is also what is remembered as loaded.
void KorvexBg::LoadBGDataFromPackage(BG_WK& p, std::uint32_t no) {
  const std::uint32_t n = no < kBgCount ? no : 0;
  p.attr = Derive(BGInfoTbl()[n].attr, p.width, p.height);
  bgLoadedNo() = n;
  kx::tables::EngineTables().bgAttrBuff[n] = p.attr;
}

// Works from the constant row rather than from bgAttrBuff, so size bits of an earlier derivation
// do not pile up. Unlike LoadBGDataFromPackage it leaves the loaded number alone, and a refused
// number leaves p.attr as it was.
void KorvexBg::Bg256_UpdateAttribute(BG_WK& p, std::uint32_t no) {
  if (no >= kBgCount) {
    plat::LogError("Bg256_UpdateAttribute: background number " + std::to_string(no) + " past the table");
    return;
  }
  p.attr = Derive(BGInfoTbl()[no].attr, p.width, p.height);
  kx::tables::EngineTables().bgAttrBuff[no] = p.attr;
}

void KorvexBg::Bg256_GetTextureInfo(BG_WK& p, int layer) {
  NitroGraphic2D* engine = p.win_type == 1 ? layer_.G2() : layer_.G2S();
  NitroBgDrawer* d = engine && layer >= 0 && layer < 4 ? engine->BG[static_cast<std::size_t>(layer)].get() : nullptr;
  auto t = d ? d->Texture() : nullptr;
  if (!t) {
    // With no engine, drawer or texture the size is 0x0, for which Derive adds nothing.
    p.width = p.height = 0;
    return;
  }
  float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
  // HD textures are four times as large on each axis. Derive compares with exact sizes, so 2048
  // has to come back to 512 first.
  if (d->IsHD()) {
    w *= 0.25f;
    h *= 0.25f;
  }
  p.width = static_cast<std::uint16_t>(w);
  p.height = static_cast<std::uint16_t>(h);
}

void KorvexBg::Bg256_expansion_all(BG_WK& p, std::uint32_t no) {
  // Bit 15 only asks for the reversed direction, so it must not make a loaded picture look like a
  // new one.
  no &= ~0x8000u;
  if (no == BG_NONE || no == bgLoadedNo()) return;
  LoadBGDataFromPackage(p, no);
}

void KorvexBg::Bg256_expansion_force(BG_WK& p, std::uint32_t no) {
  // 0x8FFF is BG_NONE with the reverse bit. There is no test against the loaded number, so the
  // attribute is derived again even for the same picture.
  if (no == BG_NONE || no == 0x8FFF) return;
  LoadBGDataFromPackage(p, no & ~0x8000u);
}

void KorvexBg::Bg256_expansion(BG_WK& p, std::uint32_t no) {
  if (no == BG_NONE) {
    // Both 11 and the 7 below meet BGControlSP's test for 7 or more, so an empty request is
    // carried out too.
    p.Bg256_rno_0 = 11;
    return;
  }
  Bg256_expansion_all(p, no);
  p.Bg256_rno_0 = 7;
}

void KorvexBg::Vram_trans_set_bg2(BG_WK& p, std::uint32_t no, float ex, float ey) {
  layer_.Vram_trans_set_bg(no, p.win_type == 1 ? KorvexSystemLayer::VTD_GX_LOADBG2SCR
                                               : KorvexSystemLayer::VTD_GXS_LOADBG2SCR, ex, ey);
}

void KorvexBg::Vram_trans_set_bg3(BG_WK& p, std::uint32_t no, float ex, float ey) {
  const bool touch = p.win_type == 1;
  layer_.Vram_trans_set_bg(no, touch ? KorvexSystemLayer::VTD_GX_LOADBG3SCR : KorvexSystemLayer::VTD_GXS_LOADBG3SCR,
                           ex, ey);
  // With the sub-window flag set, a new story picture also clears the touch screen's BG3.
  if (!touch && p.Bg256_subwin_flag) layer_.Vram_trans_set_clear(KorvexSystemLayer::VTD_GX_LOADBG3SCR);
}

// n is a picture number, with BG_SET_REVERSE if scrolling should start from the other end. With
// flag 1, bit 0 of MainStatus2 makes the picture monochrome and is then used up. The special cut,
// BG_NONE and BG_AT_SC384 return early, before the colour effects at the end.
void KorvexBg::Bg256_set3(BG_WK& p, std::uint32_t n, std::uint8_t flag) {
  REG_WK& r = layer_.Reg;
  const bool touch = p.win_type == 1;
  if (!touch) {
    links_.SlockStartPause();
    if ((n == 37 || n == 38) && !(p.Bg256_SP_Flag & BG_WK::BG_FLAG_SP_RYUCHIJO)) {
      // The picture must be in the BG0 drawer before the next call, which cuts the glass out of
      // that drawer's texture.
      layer_.Vram_trans_set_bg(n, KorvexSystemLayer::VTD_GXS_LOADBG0SCR, 0, 0);
      Sce_Ryuchijo_set(1);
    } else {
      Sce_Ryuchijo_set(0);
    }
    // Set before the switch at the end, which reads this status to recolour the new picture.
    if (flag == 1 && (links_.MainStatus2() & 1)) *f_.SpEf_status = SPEFF_STAT_MONO;
    HouteiTableReset();
  }
  std::uint16_t& hofs = touch ? r.BG3HOFS2 : r.BG3HOFS;
  std::uint16_t& vofs = touch ? r.BG3VOFS2 : r.BG3VOFS;
  // The early returns below leave the registers at this value.
  hofs = vofs = 8;

  p.Bg256_scroll_flag = 0;
  p.Bg256_pos_x = p.Bg256_pos_y = 0;
  p.Bg_trans_flag |= 8;
  const auto m = static_cast<std::uint16_t>(n & ~0x8000u);
  p.Bg256_no = m;

  // Tests the word left in the table by an earlier set or by BG_all_init, because this picture's
  // size is not known yet. The picture goes in at x 0 instead of 8.
  if ((BG256_info(m) & BG_AT_SCROLL_SP) && (p.Bg256_SP_Flag & BG_WK::BG_FLAG_UP_CUT)) {
    p.Bg_trans_flag |= 8;
    p.Bg256_scroll_flag = 1;
    Vram_trans_set_bg3(p, m, 0, 8);
    Bg256_GetTextureInfo(p, 3);
    Bg256_UpdateAttribute(p, m);
    return;
  }
  if (m == BG_NONE) {
    if (flag == 1) links_.ClearMainStatus2Bit0();
    layer_.Vram_trans_set_black(touch ? KorvexSystemLayer::VTD_GX_LOADBG3SCR : KorvexSystemLayer::VTD_GXS_LOADBG3SCR,
                                8, 8);
    return;
  }
  Vram_trans_set_bg3(p, m, 8, 8);
  Bg256_GetTextureInfo(p, 3);
  if (m < kBgCount) Bg256_UpdateAttribute(p, m);  // a number past the table keeps the old attribute
  std::uint32_t a = BG256_info(m);

  // Swaps the direction in the local copy only, so the table and p.attr keep the forward one: 0x21
  // is used as 0x11. The else chain stops a direction just swapped from being swapped back.
  if (n & BG_SET_REVERSE) {
    if (a & BG_AT_SCROLL_D_U)
      a = (a & ~BG_AT_SCROLL_D_U) | BG_AT_SCROLL_U_D;
    else if (a & BG_AT_SCROLL_U_D)
      a = (a & ~BG_AT_SCROLL_U_D) | BG_AT_SCROLL_D_U;
    else if (a & BG_AT_SCROLL_R_L)
      a = (a & ~BG_AT_SCROLL_R_L) | BG_AT_SCROLL_L_R;
    else if (a & BG_AT_SCROLL_L_R)
      a = (a & ~BG_AT_SCROLL_L_R) | BG_AT_SCROLL_R_L;
  }
  if (flag == 1 && (links_.MainStatus2() & 1)) {
    links_.ClearMainStatus2Bit0();
    if (auto* d = StoryDrawer(3)) BgColorEffect::CLUT_To_Monochrome(*d, 31, 0);
  }
  // The bit is or-ed in, so a 0 result leaves the control register unchanged.
  if (!(a & BG_AT_16COLOR)) (touch ? r.BG3CNT2 : r.BG3CNT) |= Set_color256_mode(p, 3);
  // Keeps the size and direction bits, after any reversal; the flags above bit 15 are lost.
  p.Bg256_dir = static_cast<std::int16_t>(a & 0xFFFF);

  if (a & BG_AT_SC384) {
    // Returns before the offsets are derived, so the registers stay at 8 although Bg256_pos_y is
    // 384.
    p.Bg256_next_line = 46;
    p.Bg256_buff_pos = 23;
    p.Bg256_pos_y = 384;
    p.Bg256_stop_line = 46;
    return;
  }
  if (a & BG_AT_SIZE_MASK) {
    if (a & BG_AT_LONG_MASK) {
      // Starts at the lower end: 384 less the screen's 192 lines is 192, which makes the vertical
      // offset 200.
      if (a & BG_AT_SCROLL_D_U) {
        p.Bg256_next_line = 22;
        p.Bg256_buff_pos = 23;
        p.Bg256_pos_y = 192;
        p.Bg256_stop_line = 42;
      } else {
        p.Bg256_pos_y = 0;
        p.Bg256_next_line = 25;
        p.Bg256_buff_pos = 0;
        p.Bg256_stop_line = 1;
      }
    } else if (a & BG_AT_SCROLL_R_L) {
      p.Bg256_buff_pos = 32;
      // Starts at the right end, the picture's width less the screen's 256: 512 gives 256 and 384
      // gives 128, so the horizontal offset is 264 or 136.
      if (a & BG_AT_512X192) {
        p.Bg256_next_line = 30;
        p.Bg256_pos_x = 256;
        p.Bg256_stop_line = 62;
      } else {
        p.Bg256_next_line = 14;
        p.Bg256_pos_x = 128;
        p.Bg256_stop_line = 46;
      }
    } else if (a & BG_AT_SCROLL_L_R) {
      p.Bg256_pos_x = 0;
      p.Bg256_next_line = 33;
      p.Bg256_buff_pos = 0;
      p.Bg256_stop_line = 1;
    }
  }
  vofs = static_cast<std::uint16_t>(p.Bg256_pos_y + 8);
  hofs = static_cast<std::uint16_t>(p.Bg256_pos_x + 8);
  // Keeps the touch screen's BG3 offsets in step with the story's while the sub-window flag is
  // set.
  if (!touch && p.Bg256_subwin_flag) {
    r.BG3VOFS2 = r.BG3VOFS;
    r.BG3HOFS2 = r.BG3HOFS;
  }
  // During a quake the kept offsets are replaced too, so its end restores this picture's position
  // and not the previous one's.
  if (*f_.Status_flag0 & 1) links_.KeepBg3Offsets(hofs, vofs);

  if (!touch) {
    // A colour effect in force has to be applied again, since the new picture arrives in its own
    // colours. Monochrome and red fade share their calls and differ in the mode, 0 or 1.
    switch (*f_.SpEf_status) {
      case SPEFF_STAT_NEGAPOSI: color_.Bg256_NegaPosi(32, m); break;
      case SPEFF_STAT_SEPIA:
        color_.Bg256_sepia(m, 32, 0, 0);
        color_.Table_sepia(m, 32, 0);
        break;
      case SPEFF_STAT_MONO:
      case SPEFF_STAT_REDFADE: {
        const std::uint16_t mode = *f_.SpEf_status == SPEFF_STAT_MONO ? 0 : 1;
        color_.Bg256_monochrome(m, 32, mode, 0);
        color_.Table_monochrome(m, 32, mode);
        break;
      }
      default: break;
    }
  }
}

// Sets bit when flag asks for the opposite of the direction in p.attr. With p.attr 0x21 and flag
// 0x11, bit is 0x10 and the picture is set reversed. The test uses p.attr as it stands before the
// call, not the row of no.
void KorvexBg::Bg256_set_ex(BG_WK& p, std::uint32_t no, std::uint32_t flag) {
  const std::uint32_t a = p.attr;
  std::uint32_t bit = 0;
  if (a & 0x40)
    bit = 0x80;
  else if (a & 0x80)
    bit = 0x40;
  else if (a & 0x10)
    bit = 0x20;
  else if (a & 0x20)
    bit = 0x10;
  if (bit && (flag & bit)) no |= BG_SET_REVERSE;
  Bg256_set3(p, no, 0);
}

void KorvexBg::Bg256_restore(std::uint32_t no) {
  BG_WK& p = Bgwk[0];
  const std::uint16_t old = p.Bg256_no_old;
  // Bg256_dir still holds the direction of the last set, so a picture shown reversed comes back
  // reversed.
  Bg256_set_ex(p, no, static_cast<std::uint16_t>(p.Bg256_dir));
  p.Bg256_no_old = old;
}

// Blackens the layer only; the picture number and scroll state in the record stay.
void KorvexBg::Bg3_BlackInit() {
  layer_.Vram_trans_set_black(KorvexSystemLayer::VTD_GXS_LOADBG3SCR, 8, 8);
  Bgwk[0].Bg_trans_flag |= 8;
}

std::uint16_t KorvexBg::Set_color256_mode(const BG_WK& p, int layer) const {
  // The low three bits of DISPCNT are the BG mode. Bit 7 of the control register is returned for
  // BG3 in modes 0 to 2 and for BG2 in modes 0 to 4.
  const std::uint32_t m = (p.win_type == 1 ? layer_.Reg.DISPCNT2 : layer_.Reg.DISPCNT) & 7;
  if (layer == 3) return m <= 2 ? 128 : 0;
  if (layer == 2) return m <= 4 ? 128 : 0;
  return 0;
}

void KorvexBg::HouteiTableReset() {
  // Having no object 5 is not an error.
  if (OBJ_WORK* w = layer_.KX_FindObjWork(5)) w->rno0 = 0;
}

// With 0, empties and hides BG0. Otherwise replaces the BG0 picture with a copy that has a
// transparent window in it, so that the layers behind show through, and turns BG0 on.
void KorvexBg::Sce_Ryuchijo_set(int sw) {
  REG_WK& r = layer_.Reg;
  if (sw == 0) {
    Bgcnt_set(CNT_BG0);
    Bg0_buff.fill(0);
    layer_.Vram_trans_set_clear(KorvexSystemLayer::VTD_GXS_LOADBG0SCR);
    Bgwk[0].Bg_trans_flag &= static_cast<std::uint8_t>(~1u);
    // 0x100 is the BG0 display bit.
    r.DISPCNT &= ~0x100u;
    return;
  }
  Bgcnt_set(CNT_BG0_1);
  NitroBgDrawer* d = StoryDrawer(0);
  auto src = d ? d->Texture() : nullptr;
  // The loop below copies four bytes per pixel. For another format the cut is skipped, yet BG0 is
  // still turned on.
  if (src && src->format() == plat::render::TextureFormat::Rgba8) {
    const int w = src->width(), h = src->height();
    // Raises the height to a power of two: 192 becomes 256, 768 becomes 1024, and 256 stays.
    int ph = 1;
    while (ph < h) ph <<= 1;
    const bool hd = d->IsHD();
    // The glass covers columns 16 to 239 and rows 0 to 151, or columns 64 to 959 and rows 0 to 605
    // in an HD picture.
    const int rows = hd ? 606 : 152, cols = hd ? 896 : 224, col0 = hd ? 64 : 16;
    auto t = plat::render::Texture::Create(w, ph, plat::render::TextureFormat::Rgba8, "ryuchijo glass");
    if (t) {
      auto out = t->MutablePixels();
      const auto& in = src->pixels();
      for (int y = 0; y < ph; ++y)
        for (int x = 0; x < w; ++x) {
          // Byte offset of the pixel: with w 256, x 2 and y 1 it is 1032.
          const std::size_t o = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
          // Must be tested first, because the source has no rows from h on and the copy would read
          // past its end. These rows become opaque black.
          if (y >= h) {  // rows added below the picture
            out[o] = out[o + 1] = out[o + 2] = 0;
            out[o + 3] = 255;
          } else if (y < rows && x >= col0 && x < col0 + cols) {  // the glass
            out[o] = out[o + 1] = out[o + 2] = out[o + 3] = 0;
          } else {
            for (int c = 0; c < 4; ++c) out[o + static_cast<std::size_t>(c)] = in[o + static_cast<std::size_t>(c)];
          }
        }
      t->SetWrap(plat::render::WrapMode::Repeat);
      layer_.Vram_trans_set_texture(t, KorvexSystemLayer::VTD_GXS_LOADBG0SCR);
    }
  }
  r.DISPCNT |= 0x100;
  r.BG0HOFS = r.BG0VOFS = 0;
  Bgwk[0].Bg_trans_flag |= 1;
  *f_.Debug_flag |= 4;
}

// Places the character by the end at which the picture's scrolling starts. With bit 15 set,
// direction 0x10 gives x -128; direction 0x20 gives 384 if bit 14 is set too, and 128 if not. Bit
// 13 is passed on within be.
OBJ_WORK* KorvexBg::CharSet(std::uint32_t charNo, std::uint32_t be, std::uint32_t seq, std::uint32_t /*addr*/) {
  const auto dir = static_cast<std::uint16_t>(Bgwk[0].Bg256_dir);
  int x = 128;
  if (charNo & 0x8000) {
    x = (dir & 0x10) ? -128 : 128;
    if ((charNo & 0x4000) && (dir & 0x20)) x += 256;
  }
  return links_.CharSetPos(charNo, seq, static_cast<std::int16_t>(x), 96, be | (charNo & 0x2000));
}

void KorvexBg::BGControlSP() {
  BG_WK& p = Bgwk[0];
  if (p.Bg256_rno_0 < 7) return;
  // Cleared before the work, so that one request is carried out once.
  p.Bg256_rno_0 = 0;
  if (p.u_work[0] != 0) {
    // Saved before Bg256_no may be put back to the old number below.
    links_.SaveStoryBgNo(p.Bg256_no);
    const std::uint8_t esc = p.u_work[0];
    // All three return to the previous picture's number, but only 5 also shows that picture.
    if (esc == 5 || esc == 6 || esc == 7) {
      links_.BG3_EscapePalet(p.Bg256_no);
      p.Bg256_no = p.Bg256_no_old;
      if (esc == 5) Bg256_set3(p, p.Bg256_no, 1);
    }
    p.u_work[0] = 0;
    return;
  }
  // Reached when u_work[0] is 0. The two special values are reset to 0 once handled; any other
  // value is left in place.
  switch (links_.ActiveOpWork7()) {
    case 0xFFFD:
      if (OBJ_WORK* pl = *f_.pPlayerWk; pl && (pl->be_flag & BE_ALIVE_OR_TRANS)) color_.Char_monochrome(*f_.SpEf_speed, 0);
      *f_.SpEf_status = 0;
      // SpEf_status is 0 by now, so the picture keeps its own colours unless bit 0 of MainStatus2
      // turns monochrome on again.
      Bg256_set3(p, p.Bg256_no, 1);
      links_.SetActiveOpWork7(0);
      break;
    case 0xFFFE:
      links_.RunDemoProc18();
      Bg256_set3(p, p.Bg256_no, 1);
      links_.SetActiveOpWork7(0);
      break;
    default: Bg256_set3(p, p.Bg256_no, 1); break;
  }
}

}  // namespace kx::nitro
