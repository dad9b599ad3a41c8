/*
 * Sets up background layers for the touch screen's sub-windows, the button bar over the main
 * window and a frame-by-frame picture pattern on the story screen's BG2. Layouts change the
 * registers in KorvexSystemLayer directly and queue screen loads or clears there, while Bgwk[0]
 * and Bgwk[1] hold the story and touch screens' picture state. A pattern runs from KX_BgPtnInit
 * through repeated KX_BgPtnMove calls to KX_BgPtnFinish, with its table and row kept in this
 * object and its wait count in the caller's work.
 */
#include "display/graphics/bg_layout.h"

#include <algorithm>
#include <array>
#include <string>

#include "display/nitro/nitro_bg_drawer.h"
#include "platform/log.h"
#include "tables/display/object_table.h"
#include "tables/engine/subwindow_tables.h"

namespace kx::nitro {

namespace {

using L = KorvexSystemLayer;

// (flag set, flag, map part) triples, then the end byte.
constexpr std::array<std::uint8_t, 37> kMapParts = {2, 4,  26, 2, 5, 38, 2, 6, 28, 2, 0,  25, 2, 1,  37, 2,   2, 34, 2,
                                                     3, 21, 2,  7, 22, 2, 8, 35, 2, 9, 32, 2, 10, 29, 3, 225, 30, 255};

}  // namespace

void KorvexBgLayout::subBG_commonLoad(std::uint16_t no) {
  BG_WK& t = bg_.Bgwk[1];
  // The outgoing number must be saved before it is overwritten; the same holds in
  // subBG_commonLoad256.
  t.Bg256_no_old = t.Bg256_no;
  t.Bg256_no = no;
  layer_.Vram_trans_set_bg(no, L::VTD_GX_LOADBG3SCR, 0, 0);
}

void KorvexBgLayout::subBG_commonLoad256(std::uint16_t no) {
  BG_WK& t = bg_.Bgwk[1];
  t.Bg256_no_old = t.Bg256_no;
  t.Bg256_no = no;
  layer_.Vram_trans_set_clear(L::VTD_GX_LOADBG3SCR);
}

void KorvexBgLayout::Sub_window_BG(int type) {
  REG_WK& r = layer_.Reg;
  BG_WK& touch = bg_.Bgwk[1];
  auto offsets0 = [&] { r.BG3HOFS2 = r.BG3VOFS2 = 0; };
  switch (type) {
    case 0:
      bg_.Bgcnt_set(28);
      // Bit 0x800 of DISPCNT2 shows the touch screen's BG3; 0x400 and 0x200, used further down, do
      // the same for BG2 and BG1.
      r.DISPCNT2 |= 0x800;
      offsets0();
      subBG_commonLoad256(4);
      break;
    case 1:
      r.DISPCNT2 |= 0x800;
      bg_.Bgcnt_set(35);
      offsets0();
      subBG_commonLoad(22);
      layer_.Vram_trans_set_clear(L::VTD_GX_LOADBG3SCR);
      break;
    case 2:
      r.DISPCNT2 &= ~0x400u;
      layer_.Vram_trans_set_clear(L::VTD_GX_LOADBG3SCR);
      break;
    case 4:
    case 14:
      layer_.Vram_trans_set(L::VpacFh_2D, L::PACKAGE_VPAC_2D_SCN, "bg_grid01", L::VTD_GX_LOADBG2SCR, 0, 0);
      touch.Bg_trans_flag |= 4;
      break;
    case 5: subBG_commonLoad(11); break;
    case 6: subBG_commonLoad(12); break;
    case 15: subBG_commonLoad(13); break;
    case 7:
      bg_.Bgcnt_set(28);
      subBG_commonLoad256(5);
      break;
    case 8:
    case 9: layer_.Vram_trans_set_clear(L::VTD_GX_LOADBG3SCR); break;
    case 10:
      bg_.Bgcnt_set(28);
      layer_.Vram_trans_set_clear(L::VTD_GX_LOADBG3SCR);
      break;
    case 12:
      offsets0();
      layer_.Vram_trans_set(L::VpacFh_2D, L::PACKAGE_VPAC_2D_SCN, "bg_grid02", L::VTD_GX_LOADBG3SCR, 0, 0);
      break;
    case 13: {
      r.DISPCNT2 |= 0x400;
      // Clearing first leaves BG2 blank when no opening demo holds a scan-line texture.
      layer_.Vram_trans_set_clear(L::VTD_GX_LOADBG2SCR);
      links_.KX_Obj3dInit();
      if (auto tex = links_.OpeningScanLineTexture()) {
        layer_.Vram_trans_set_texture(tex, L::VTD_GX_LOADBG2SCR);
        if (NitroBgDrawer* d = layer_.GetBGDrawer(L::VTD_GX_LOADBG2SCR)) {
          // The low five bits of BLDALPHA2 count sixteenths, with anything above 16 taken as 16.
          // PutBarMainWin sets 0x1F04 before asking for this layout, which gives 4 / 16 = 0.25.
          d->SetAlphaVal(static_cast<float>(std::clamp(r.BLDALPHA2 & 0x1F, 0, 16)) * 0.0625f);
          d->SetBlendTypeAdd();
        }
      }
      touch.Bg_trans_flag |= 4;
      break;
    }
    case 16:
      r.DISPCNT2 |= 0x200;
      layer_.Vram_trans_set_clear(L::VTD_GX_LOADBG1SCR);
      break;
    case 18:
      r.BG0CNT = 0x0007;
      offsets0();
      layer_.Vram_trans_set(L::VpacFh_2D, L::PACKAGE_VPAC_2D_SCN, "bg_grid02", L::VTD_GXS_LOADBG0SCR, 0, 0);
      break;
    case 19:
      bg_.Bgcnt_set(28);
      // Only the two priority bits change. A lower number is nearer the front, so the order from
      // front to back is BG3, BG1, BG2, BG0.
      r.BG0CNT2 = static_cast<std::uint16_t>((r.BG0CNT2 & ~3u) | 3);
      r.BG1CNT2 = static_cast<std::uint16_t>((r.BG1CNT2 & ~3u) | 1);
      r.BG2CNT2 = static_cast<std::uint16_t>((r.BG2CNT2 & ~3u) | 2);
      r.BG3CNT2 = static_cast<std::uint16_t>(r.BG3CNT2 & ~3u);
      layer_.Vram_trans_set_bg(276, L::VTD_GX_LOADBG3SCR, 0, 0);
      break;
    case 20:
      // Puts back the picture already recorded. A 16-colour one is loaded again; for others BG3 is
      // only cleared. Passing the current number also makes Bg256_no_old equal to it.
      if (KorvexBg::BG256_info(touch.Bg256_no) & KorvexBg::BG_AT_16COLOR)
        subBG_commonLoad(touch.Bg256_no);
      else
        subBG_commonLoad256(touch.Bg256_no);
      break;
    default: break;  // 3, 11, 17 and anything past 20
  }
}

void KorvexBgLayout::SetBarMainWin() {
  REG_WK& r = layer_.Reg;
  r.BLDCNT = 0x1C5C;
  r.BLDALPHA = 0x021F;
  r.BG2HOFS = r.BG2VOFS = 0;
  if (OBJ_WORK* w = links_.KX_ObjSet(310)) {
    auto& info = w->pCellAnim.info;
    info.rsMode = 1;
    // 4096 is 1.0, so the object starts at its own size without rotation.
    info.scaleX = info.scaleY = 4096;
    KorvexSystemLayer::VnsCellAffineCalc(info.mtx, 4096, 4096, 0);
    w->be_flag &= ~ObjWorkConsts::BE_TRANS;  // hidden until the bar code shows it
  }
  // The touch screen's current picture goes to the story screen's work, so the number is read from
  // Bgwk[1] and applied to Bgwk[0].
  const std::uint16_t no = bg_.Bgwk[1].Bg256_no;
  bg_.Bg256_expansion_all(bg_.Bgwk[0], no);
  bg_.Bg256_set3(bg_.Bgwk[0], no, 0);
  layer_.Vram_trans_set_clear(L::VTD_GXS_LOADBG3SCR);
  r.BG2CNT = 0x4407;
  // The two control words differ only in bit 0x80, the 256-colour mode, which must match the
  // picture's data.
  r.BG3CNT = (KorvexBg::BG256_info(no) & KorvexBg::BG_AT_16COLOR) ? 0x464A : 0x46CA;
}

void KorvexBgLayout::PutBarMainWin() {
  // Object 310 is the one SetBarMainWin made and hid.
  for (std::uint32_t id : {308u, 310u, 309u}) links_.KX_ObjKill(id);
  REG_WK& r = layer_.Reg;
  r.BG2HOFS = 8;
  r.BLDCNT2 = 0x0946;
  // Must come before Sub_window_BG(13), which reads the blend weight from this register.
  r.BLDALPHA2 = 0x1F04;
  Sub_window_BG(20);
  layer_.Vram_trans_set_clear(L::VTD_GXS_LOADBG2SCR);
  links_.SetObjDispFlag(5);
  links_.SetBarReq(60);
  Sub_window_BG(13);
  bg_.Bgcnt_set(KorvexBg::CNT_BG2);
  bg_.Bgcnt_set(KorvexBg::CNT_BG3);
}

void KorvexBgLayout::KX_BgPtnInit(OBJ_WORK& w, BgPtnTable table) {
  bg_.Bgcnt_set(KorvexBg::CNT_MINAMI_SP);
  REG_WK& r = layer_.Reg;
  r.DISPCNT |= 0x400;
  r.BG2HOFS = r.BG2VOFS = 0;
  links_.SetMainBg2Keep(0, 0);  // a quake ends at offset 0
  layer_.Vram_trans_set_clear(L::VTD_GXS_LOADBG2SCR);
  KX_BgPtnInit_forVerir(w, table);
}

// Resets only the pattern state and leaves registers and layers alone. The table is a span, so its
// rows must outlive the running pattern. A caller that wants its own loader has to set
// BgPtn_TransFunc after this call, which installs the default.
void KorvexBgLayout::KX_BgPtnInit_forVerir(OBJ_WORK& w, BgPtnTable table) {
  BgPtn_Table = table;
  w.cnt0 = 0;
  BgPtn_TransFunc = [this](OBJ_WORK& o, std::string_view key) { bgptn_load_mem(o, key); };
  BgPtn_Index = 0;
}

// Meant to be called once per frame. While cnt0 is above zero a call only counts down; at zero it
// takes the next row.
int KorvexBgLayout::KX_BgPtnMove(OBJ_WORK& w) {
  if (w.cnt0 != 0) {
    --w.cnt0;
    return 1;
  }
  auto row = [&](std::uint32_t i) -> const BGPTN* { return i < BgPtn_Table.size() ? BgPtn_Table[i] : nullptr; };
  const BGPTN* r = row(BgPtn_Index);
  if (!r) {
    plat::LogError("KX_BgPtnMove: pattern row " + std::to_string(BgPtn_Index) + " past its table");
    return 0;
  }
  // A row without a picture is a marker: time 0 ends the pattern, and the index stays there so
  // later calls return 0 again; any other time jumps back that many rows. BGPTN_LOOP(3) in row 5
  // continues at row 2.
  if (!r->bgId) {
    if (r->time == 0) return 0;
    // The index is unsigned, so a jump longer than the index would wrap to a huge row number.
    if (r->time > BgPtn_Index) {
      plat::LogError("KX_BgPtnMove: a loop jumps before the pattern's start");
      return 0;
    }
    BgPtn_Index -= r->time;
    r = row(BgPtn_Index);
    if (!r || !r->bgId) {
      plat::LogError("KX_BgPtnMove: a loop lands on a marker row");
      return 0;
    }
  }
  // This call counts as the first frame, hence the minus one: time 5 stores 4, four calls count
  // down and the next one loads a new row. Only the low byte of time counts, and a low byte of 0
  // wraps to 255, giving 256 frames.
  w.cnt0 = static_cast<std::uint8_t>((r->time & 0xFF) - 1);
  bgptn_load_buffer(w, *r->bgId);
  ++BgPtn_Index;
  return 1;
}

// Turns BG2 off and clears it, but keeps the table, index and count, so a further KX_BgPtnMove
// would go on loading pictures.
void KorvexBgLayout::KX_BgPtnFinish(OBJ_WORK& w) {
  w.pPrt = nullptr;
  w.pTgt = nullptr;
  bg_.Bgcnt_set(KorvexBg::CNT_BG2);
  REG_WK& r = layer_.Reg;
  r.DISPCNT &= ~0x400u;
  r.BG2HOFS = r.BG2VOFS = 0;
  layer_.Vram_trans_set_clear(L::VTD_GXS_LOADBG2SCR);
}

void KorvexBgLayout::bgptn_load_mem(OBJ_WORK&, std::string_view key) {
  layer_.Vram_trans_set_bg(key, L::VTD_GXS_LOADBG2SCR, 0, 0);
}

// Serves as an extra-background hook: EXTBG_QUITFUNC passes 0 and EXTBG_INITFUNC passes 1.
// Quitting removes 138 and 139, the two objects set_map_parts uses.
void KorvexBgLayout::bgext_init09(int sw) {
  if (sw == 0) {
    links_.SetScanFlag(1);
    links_.KX_ObjKill(138);
    links_.KX_ObjKill(139);
    return;
  }
  links_.SetBarReq(94);
  links_.SetScanFlag(0);
  layer_.Reg.DISPCNT2 &= ~0x400u;
  bg_.Bgwk[1].Bg_trans_flag &= static_cast<std::uint8_t>(~4u);
  // Only the first byte of a triple is tested for the end mark. The first triple, for example,
  // shows part 26 when flag 4 of set 2 is on.
  for (std::size_t i = 0; i + 2 < kMapParts.size() && kMapParts[i] != 255; i += 3)
    if (links_.Flag_check(kMapParts[i], kMapParts[i + 1])) set_map_parts(kMapParts[i + 2]);
}

void KorvexBgLayout::set_map_parts(std::uint32_t part) {
  const kx::tables::EXPL_DATA* e = kx::tables::ExplCharData(part);
  if (!e) return;
  const kx::tables::KX_CellAnimInfo* info = kx::tables::FindCellAnimInfo(e->obj_id);
  if (!info) return;
  const std::uint16_t s = info->seqId;
  std::uint32_t target = 0;
  // Two objects serve eighteen sequences, nine apiece, so the motion is set explicitly afterwards.
  // Sequence 1120 goes to object 138; a sequence outside both ranges shows nothing.
  if (s >= 1118 && s <= 1126)
    target = 138;
  else if (s >= 1127 && s <= 1135)
    target = 139;
  else
    return;
  if (OBJ_WORK* w = links_.KX_ObjSet(target)) {
    links_.KX_ObjMotionSetEx(*w, s);
    links_.SetExplPos(*w, e->pos_x, e->pos_y);
  }
}

}  // namespace kx::nitro
