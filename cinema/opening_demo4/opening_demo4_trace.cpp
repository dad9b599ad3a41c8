// The fourth opening demo's cut 3: a marker runs along a trace on the scan-line screen, twice,
// with a white flash between.
#include "cinema/opening_demo4/opening_demo4.h"
#include "cinema/opening_demo4/opening_demo4_scan_line.h"
#include "engine/korvex.h"
#include "tables/generated/cell_objects_data.h"
#include "tables/generated/engine_demo_data.h"

namespace kx::cinema {

namespace {

namespace t = kx::tables;
using kx::nitro::OBJ_WORK;
using Layer = kx::nitro::KorvexSystemLayer;
using Blend = kx::nitro::NitroGraphic2D::BlendType;

constexpr std::uint32_t DISP_BG0 = 0x100, DISP_BG2 = 0x400, DISP_OBJWIN = 0x8000;
constexpr std::uint32_t MESS_ST2_OBJWIN = 0x4000;
constexpr std::uint8_t OBJMODE_WINDOW = 2;
constexpr int BGCNT2_BG3 = 27, BGCNT2_BG3_256 = 28;
constexpr std::uint16_t SE_SEVENTH_POINT = 197, SE_LINE = 198, SE_WHITE = 205;
constexpr std::uint32_t SEVENTH_POINT = 6;
constexpr std::int16_t WHITE = 16;
// Values of BG2HOFS: the scroll counts down, wraps from below 1 to 512, is put at 415 for the last
// run and stops that run at 272 or less.
constexpr std::int16_t LINE_WRAP = 512, LINE_RESTART = 415, LINE_STOP = 272;
// Six values wide because the scroll moves by CUT03_LINE_SPEED and need not land on one exact
// number; a speed above 6 could step over it.
constexpr std::int16_t LINE_HIDE_FROM = 411, LINE_HIDE_TO = 416;
constexpr std::uint16_t CELL_LINE_AGAIN = 4, CELL_LINE2_AGAIN = 9;
constexpr std::uint32_t LINE_STOP_FADE = 160;
constexpr std::uint32_t VERIR_DEMO_PRESENT = 1;

// The scroll register is unsigned; read as signed, 65535 becomes -1 and compares as below the
// limits instead of far above them.
std::int16_t Signed(std::uint16_t v) { return static_cast<std::int16_t>(v); }

// The trace line scrolls left and comes round again at 512.
std::int16_t ScrollLine(kx::nitro::REG_WK& r) {
  std::int16_t line = static_cast<std::int16_t>(Signed(r.BG2HOFS) - t::CUT03_LINE_SPEED);
  if (line < 1) line = LINE_WRAP;
  r.BG2HOFS = static_cast<std::uint16_t>(line);
  return line;
}

void PlaceAt(OBJ_WORK* o, const t::POINT& p) {
  if (!o) return;
  o->pos_x = static_cast<std::int16_t>(p.x);
  o->pos_y = static_cast<std::int16_t>(p.y);
}

}  // namespace

// Steps 2 and 3 alternate while the trace comes round; when the display time is up, step 4 takes
// over and the rest runs in order to 10.
void OpeningDemo4::OpDemo4_Cut03(MESSAGE_WK& mess) {
  // Selected by op_rno_1.
  static constexpr std::array<Step, 11> steps = {
      &OpeningDemo4::Cut03Start,   &OpeningDemo4::Cut03Wait,      &OpeningDemo4::Cut03Trace,
      &OpeningDemo4::Cut03Again,   &OpeningDemo4::Cut03White,     &OpeningDemo4::Cut03WhiteHold,
      &OpeningDemo4::Cut03FadeIn,  &OpeningDemo4::Cut03Restart,   &OpeningDemo4::Cut03Out,
      &OpeningDemo4::Cut03Hold,    &OpeningDemo4::Cut03Exit};
  RunSteps(mess, steps);
}

void OpeningDemo4::Cut03BgInit(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  auto& r = k_.Reg;
  r.DISPCNT |= DISP_BG0;
  r.BG3CNT = 0x06CB;
  r.BG2CNT = 0x4496;
  Load(t::CKEY2D_SCN_OP403_00, Layer::VTD_GXS_LOADBG3SCR);
  Load(t::CKEY2D_SCN_OP403_04, Layer::VTD_GXS_LOADBG2SCR);
  OpDemo4_Load_ScanLine(&mess);
  // The loader fills the record behind mess, which has to be the same one as w; if the texture is
  // still null, nothing is sent to BG0.
  if (w.ScanLineTexture) k_.Vram_trans_set_texture(w.ScanLineTexture, Layer::VTD_GXS_LOADBG0SCR);
  r.BG3HOFS2 = r.BG3VOFS2 = 0;
  k_.Bg.Bgcnt_set(BGCNT2_BG3);
  k_.Bg.Bgcnt_set(kx::nitro::KorvexBg::CNT_BG0);
  k_.Vram_trans_set_clear(Layer::VTD_GX_LOADBG3SCR);
}

void OpeningDemo4::Cut03Start(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  auto& r = k_.Reg;
  k_.Bgwk[0].Bg_trans_flag &= static_cast<std::uint8_t>(~(8u | 4u));
  k_.Gwk.disp_select_flag = 1;
  Cut03BgInit(mess, w);
  if (OBJ_WORK* window = SetObject(t::OBJID_OP403_01)) window->pCellAnim.info.objMode = OBJMODE_WINDOW;
  r.DISPCNT |= DISP_OBJWIN;
  r.WINOUT = 0x3D39;
  r.BG2HOFS = t::CUT03_LINE_INIT_POS;
  r.BLDCNT = 0x1F41;
  r.BLDALPHA = 0x1F04;
  UpperBlendType(Blend::ENABLE);
  mess.status2 |= MESS_ST2_OBJWIN;
  w.Timer = 0;
  w.pObjWk[0] = SetObject(t::OBJID_OP403_032);
  PlaceAt(w.pObjWk[0], t::Cut03PointTbl[0]);
  w.pObjWk[1] = SetObject(t::OBJID_OP403_030);
  w.pObjWk[2] = SetObject(t::OBJID_OP403_031);
  for (OBJ_WORK* still : {w.pObjWk[1], w.pObjWk[2]})
    if (still) still->be_flag &= ~OBJ_WORK::BE_MOVE;
  if (w.pObjWk[2]) w.pObjWk[2]->free32().Set(1, 5);
  // The marker already stands on point 0, so its first target is point 1.
  w.Index = 1;
  r.DISPCNT &= ~DISP_BG2;
  Show(w.pObjWk[0], false);
  mess.op_rno_1 = 1;
  if (auto* d = k_.GetBGDrawer(Layer::VTD_GXS_LOADBG2SCR)) {
    d->SetMasked(true, false);
    d->SetBlendTypeAdd();
  }
  // Takes bit 10 out of the 0x1F41 set above, leaving 0x1B41; bit 2 was clear already.
  r.BLDCNT &= 0xFBFB;
}

void OpeningDemo4::Cut03Wait(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  if (auto* d = k_.GetBGDrawer(Layer::VTD_GXS_LOADBG2SCR)) d->SetBlendTypeAdd();
  if (w.Timer < t::CUT03_START_WAIT_TIME) {
    ++w.Timer;
    return;
  }
  k_.Reg.DISPCNT |= DISP_BG2;
  Show(w.pObjWk[0], true);
  w.Timer = 0;
  mess.op_rno_1 = 2;
}

// Walks the marker along the table: its x grows by CUT03_LINE_SPEED until it reaches the current
// point's x, then y jumps to that point's y and Index moves on. A point with x 0 closes the trace:
// the marker is hidden and Index stays there. The line scrolls in the same call and by the same
// speed, which keeps the two together.
void OpeningDemo4::Cut03Trace(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  auto& r = k_.Reg;
  const std::int16_t line = ScrollLine(r);
  const auto& points = t::Cut03PointTbl;
  const std::uint32_t last = static_cast<std::uint32_t>(points.size()) - 1;
  OBJ_WORK* marker = w.pObjWk[0];
  // Clamped because Index can run past the end of a table whose last x is not 0.
  const t::POINT& cur = points[std::min(w.Index, last)];
  if (marker) {
    if (cur.x != 0) marker->pos_x = static_cast<std::int16_t>(marker->pos_x + t::CUT03_LINE_SPEED);
    if (marker->pos_x >= static_cast<std::int16_t>(cur.x)) {
      marker->pos_y = static_cast<std::int16_t>(cur.y);
      if (cur.x != 0) ++w.Index;
      if (points[std::min(w.Index, last)].x == 0) Show(marker, false);
      // Tested only on arrival, so it does not sound again while the marker travels on to a point
      // with a nonzero x.
      if (w.Index == SEVENTH_POINT) k_.Se_play(SE_SEVENTH_POINT);
    }
  }
  // Counts the calls of this step over all passes, as Cut03Again leaves Timer alone and waits on
  // Timer2. When the time is up, 2 + 2 leads to Cut03White.
  if (w.Timer < t::CUT03_DISP_TIME) {
    ++w.Timer;
  } else {
    w.Timer = 0;
    mess.op_rno_1 = static_cast<std::uint16_t>(mess.op_rno_1 + 2);
  }
  if (line >= LINE_HIDE_FROM && line <= LINE_HIDE_TO) {
    r.DISPCNT &= ~DISP_BG2;
    // From 2 to 3: Cut03Again waits with the line hidden, then returns to step 2.
    ++mess.op_rno_1;
  }
}

void OpeningDemo4::Cut03Again(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  if (w.Timer2 < t::CUT03_LINE_WAIT_TIME) {
    ++w.Timer2;
    return;
  }
  k_.Reg.DISPCNT |= DISP_BG2;
  w.Timer2 = 0;
  w.Index = 0;
  Show(w.pObjWk[0], true);
  PlaceAt(w.pObjWk[0], t::Cut03PointTbl[0]);
  mess.op_rno_1 = 2;
}

void OpeningDemo4::Cut03White(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  auto& r = k_.Reg;
  ScrollLine(r);
  r.BRIGHT = static_cast<std::int16_t>(r.BRIGHT + t::CUT03_FADE_OUT_SPEED);
  if (r.BRIGHT < WHITE) return;
  // The sprites are swapped only once BRIGHT has reached 16, so that the white covers the change.
  for (OBJ_WORK* o : {w.pObjWk[1], w.pObjWk[2]}) {
    if (o) o->free32().Set(2, 1);
    Show(o, false);
  }
  k_.Obj.KX_ObjKill(t::OBJID_OP403_01);
  w.pObjWk[3] = SetObject(t::OBJID_OP403_02);
  if (w.pObjWk[3]) w.pObjWk[3]->pCellAnim.info.objMode = OBJMODE_WINDOW;
  r.BG2HOFS = LINE_RESTART;
  k_.Se_play(SE_WHITE);
  mess.op_rno_1 = 5;
}

void OpeningDemo4::Cut03WhiteHold(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  if (w.Timer < t::CUT03_FADE_WAIT) {
    ++w.Timer;
    return;
  }
  w.Timer = 0;
  mess.op_rno_1 = 6;
}

void OpeningDemo4::Cut03FadeIn(MESSAGE_WK& mess, OPDEMO04_WK&) {
  auto& r = k_.Reg;
  if (k_.Gwk.System_timer % t::CUT03_FADE_IN_INTERVAL != 0) return;
  r.BRIGHT = static_cast<std::int16_t>(r.BRIGHT - t::CUT03_FADE_IN_SPEED);
  if (r.BRIGHT > 0) return;
  r.BRIGHT = 0;
  mess.op_rno_1 = 7;
}

void OpeningDemo4::Cut03Restart(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  // Ends only on an exact match, so Timer must come in no higher than CUT03_WAIT_TIME;
  // Cut03WhiteHold sets it to 0.
  if (w.Timer != t::CUT03_WAIT_TIME) {
    ++w.Timer;
    return;
  }
  if (w.pObjWk[1]) w.pObjWk[1]->pCellAnim.info.cellIdx = CELL_LINE_AGAIN;
  if (w.pObjWk[2]) w.pObjWk[2]->pCellAnim.info.cellIdx = CELL_LINE2_AGAIN;
  PlaceAt(w.pObjWk[0], t::Cut03PointTbl[0]);
  for (int i = 0; i < 3; ++i) Show(w.pObjWk[static_cast<std::size_t>(i)], true);
  w.Timer = 0;
  mess.op_rno_1 = 8;
  k_.Se_play(SE_LINE);
}

void OpeningDemo4::Cut03Out(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  auto& r = k_.Reg;
  r.BG2HOFS = static_cast<std::uint16_t>(Signed(r.BG2HOFS) - t::CUT03_LINE_SPEED2);
  if (OBJ_WORK* marker = w.pObjWk[0]) {
    if (marker->pos_x < static_cast<std::int16_t>(t::CUT03_POINT_OUT_POS))
      marker->pos_x = static_cast<std::int16_t>(marker->pos_x + t::CUT03_LINE_SPEED2);
    else
      Show(marker, false);
  }
  // The line, not the marker, ends the run: from 415 it has to fall by 143 or more, in steps of
  // CUT03_LINE_SPEED2.
  if (Signed(r.BG2HOFS) > LINE_STOP) return;
  OpDemo4Cut03End();
  // OpDemo4Cut03End has killed these by id, so the pointers are dropped before a later step can
  // use them.
  w.pObjWk[0] = w.pObjWk[1] = w.pObjWk[2] = w.pObjWk[3] = nullptr;
  UpperBlendType(Blend::RESET);
  mess.op_rno_1 = 9;
}

void OpeningDemo4::Cut03Hold(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  if (w.Timer != t::CUT03_CINEMA_WAIT) {
    ++w.Timer;
    return;
  }
  w.Timer = 0;
  mess.op_rno_1 = 10;
  if (auto* d = k_.GetBGDrawer(Layer::VTD_GXS_LOADBG2SCR)) d->ResetMasked();
}

void OpeningDemo4::Cut03Exit(MESSAGE_WK& mess, OPDEMO04_WK&) {
  Advance(mess);
  k_.Reg.DISPCNT &= ~DISP_BG0;
  // This sound was started in Cut03Restart, three steps earlier.
  k_.Se_stop(SE_LINE, LINE_STOP_FADE);
  verir_.VerirOpSetup(VERIR_DEMO_PRESENT);
}

void OpeningDemo4::OpDemo4Cut03End() {
  auto& r = k_.Reg;
  for (int preset : {1, 2, 3, 4}) k_.Bg.Bgcnt_set(preset);
  r.DISPCNT &= ~(DISP_BG0 | DISP_BG2);
  k_.Bg.Bgcnt_set(BGCNT2_BG3_256);
  Load(t::CKEY2D_SCN_OP404_01, Layer::VTD_GX_LOADBG3SCR);
  k_.Gwk.disp_select_flag = 2;
  r.BG3CNT = 0x464B;
  k_.Vram_trans_set_clear(Layer::VTD_GXS_LOADBG3SCR);
  // OBJID_OP403_01 is absent because Cut03White has already killed it in favour of OBJID_OP403_02.
  for (std::uint32_t id : {t::OBJID_OP403_030, t::OBJID_OP403_031, t::OBJID_OP403_032, t::OBJID_OP403_02})
    k_.Obj.KX_ObjKill(id);
  r.DISPCNT &= ~DISP_OBJWIN;
}

}  // namespace kx::cinema
