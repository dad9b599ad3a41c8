/*
 * Plays the demo as a two-level state machine: op_rno_0 picks the cut, op_rno_1 the step inside
 * it, and a step moves on by writing the next op_rno_1 or by calling Advance. Cut 0 has to run
 * first, because it makes the record in which the steps share timers, figures and positions. Steps
 * write the display registers in k_.Reg and load pictures into the story layers; motion is kept in
 * 20.12 fixed point and shifted right by 12 for whole pixels. Timer passes from step to step, so a
 * step that used it leaves it at 0 for the next. The end cut and the short variant drop the
 * record.
 */
#include "cinema/opening_demo3.h"

#include <string>

#include "display/graphics/affine_bg.h"
#include "display/graphics/color_effect_bg.h"
#include "engine/korvex.h"
#include "engine/opening_demo_records.h"
#include "platform/log.h"
#include "tables/generated/engine_demo_data.h"

namespace kx::cinema {

namespace {

namespace t = kx::tables;
using kx::nitro::OBJ_WORK;
using Layer = kx::nitro::KorvexSystemLayer;
using Bg = kx::nitro::KorvexBg;

// DISP_MODE is a two-bit field rather than a single switch: OR sets both bits, and clearing with
// its complement drops both. The others are one bit each.
constexpr std::uint32_t DISP_MODE = 3, DISP_BG0 = 0x100, DISP_BG1 = 0x200, DISP_BG2 = 0x400, DISP_BG3 = 0x800,
                        DISP_OBJ = 0x1000, DISP_OBJWIN = 0x8000;
constexpr std::uint32_t MESS_ST2_OBJWIN = 0x4000;
constexpr std::uint8_t OBJMODE_WINDOW = 2;
constexpr std::uint16_t BG_BLACK = 4095, STILL_PICTURE = 83;
// In whole pixels, compared with pos_x and not with the 20.12 ObjPosX.
constexpr std::int16_t FIGURE_RESTART_X = -300;
// The two values belong together: an offset of 512 turned into a drawer position gives 384 - 512 =
// -128, the panned x.
constexpr float BG0_PANNED_X = -128.0f, BG0_REG2POS_BASE = 384.0f;

// Offsets are stored as unsigned 16-bit values but compared as signed ones. Reg16(-2) stores
// 65534, and Signed(65534) gives -2 again.
std::int16_t Signed(std::uint16_t v) { return static_cast<std::int16_t>(v); }
std::uint16_t Reg16(std::int32_t v) { return static_cast<std::uint16_t>(v); }

}  // namespace

// ---- dispatch ---------------------------------------------------------------------------

void OpeningDemo3::OpDemo3_Main(MESSAGE_WK& mess) {
  using Cut = void (OpeningDemo3::*)(MESSAGE_WK&);
  // Selected by op_rno_0.
  static constexpr std::array<Cut, 8> cuts = {
      &OpeningDemo3::OpDemo3_Init,   &OpeningDemo3::OpDemo3_Cut01,  &OpeningDemo3::OpDemo3_Cut02,
      &OpeningDemo3::OpDemo3_Cut03,  &OpeningDemo3::OpDemo3_Cut040, &OpeningDemo3::OpDemo3_Cut041,
      &OpeningDemo3::OpDemo3_End,    &OpeningDemo3::OpDemo3_Cut01M};
  // The table is indexed without a check below, so this test must stay in front of it.
  if (mess.op_rno_0 >= cuts.size()) {
    plat::LogError("opening demo 3 has no cut " + std::to_string(mess.op_rno_0) + "; skipped");
    Advance(mess);
    return;
  }
  cut_ = mess.op_rno_0;
  (this->*cuts[mess.op_rno_0])(mess);
}

// ---- pictures and layers ----------------------------------------------------------------

void OpeningDemo3::Load(std::string_view key, int code) {
  k_.Vram_trans_set(Layer::VpacFh_2D, Layer::PACKAGE_VPAC_2D_SCN, key, code, 1, 1);
}

// Index is a row of BgData, not of the stage order; StageTick does that translation. A row outside
// the table leaves the present picture in place.
void OpeningDemo3::Cut01StageBgSet(std::uint32_t Index) {
  if (Index >= t::BgData.size()) {
    plat::LogError("opening demo 3: no stage picture " + std::to_string(Index));
    return;
  }
  Load(t::BgData[Index].ScnID, Layer::VTD_GXS_LOADBG3SCR);
  // Repeated after every stage load while the mono effect is on, because the colours are changed
  // on the drawer of the layer just loaded.
  if (k_.Gwk.SpEf_status != SPEF_STAT_MONO) return;
  if (auto* d = k_.GetBGDrawer(Layer::VTD_GXS_LOADBG3SCR)) kx::nitro::BgColorEffect::CLUT_To_Monochrome(*d, 31, 0);
}

// The interval is measured on the system timer, not from the start of the cut, so the first change
// can come at once or up to one interval later. NowBgNo is raised before it is used: starting from
// 0, the first change shows row 1, and row 0 comes up only after the wrap.
void OpeningDemo3::StageTick(OPDEMO03_WK& w) {
  if (k_.Gwk.System_timer % t::CUT01_BG_CHANGE_INTERVAL != 0) return;
  if (++w.NowBgNo >= t::Cut01BgSetTbl.size()) w.NowBgNo = 0;
  Cut01StageBgSet(t::Cut01BgSetTbl[w.NowBgNo]);
}

// CUT01_BG_SCROLL_SPEED is a divisor, in effect the number of frames a strip travels. With a start
// of 96, a stop of 0 and a divisor of 16, a strip would move 6 pixels a frame, held as 24576.
// SlideStrips subtracts the speed, so a start must lie above its stop.
void OpeningDemo3::Cut01InitBgPos(OPDEMO03_WK& w) {
  for (int i = 0; i < 4; ++i) {
    const auto start = t::Cut01BgInitPosTbl[static_cast<std::size_t>(i)];
    const auto stop = t::Cut01StopPosTbl[static_cast<std::size_t>(i)];
    k_.Cut01VOfsTbl.Set(i, static_cast<std::uint16_t>(start));
    w.BgPosY[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(start) * 4096;
    w.BgSpeed[static_cast<std::size_t>(i)] =
        t::FX32_CONST(static_cast<float>(static_cast<std::int32_t>(start) - stop) /
                      static_cast<float>(t::CUT01_BG_SCROLL_SPEED));
  }
  k_.Reg.BG3HOFS = k_.Reg.BG2HOFS = 0;
}

// BG1 is not switched on here; Cut01Start has done that before the call. The stage goes on BG3 and
// the three other pictures on BG2 to BG0.
void OpeningDemo3::Cut01Bgset() {
  auto& r = k_.Reg;
  r.BG3CNT = 0x86D3, r.BG2CNT = 0x840C, r.BG1CNT = 0x8205, r.BG0CNT = 0x801E;
  r.DISPCNT |= DISP_BG2 | DISP_BG0;
  Cut01StageBgSet(1);
  Load(t::CKEY2D_SCN_OP301_02, Layer::VTD_GXS_LOADBG2SCR);
  Load(t::CKEY2D_SCN_OP301_03, Layer::VTD_GXS_LOADBG1SCR);
  Load(t::CKEY2D_SCN_OP301_04, Layer::VTD_GXS_LOADBG0SCR);
}

// Moves each strip towards its stop and reports true in the first call that finds all four there.
// Arrival is tested before moving, so a strip that steps past its stop is put right one call
// later: with a stop of 0, an offset of 3 and a speed of 5 it goes to -2, and the next call sets
// it to 0 and counts it.
bool OpeningDemo3::SlideStrips(OPDEMO03_WK& w) {
  int arrived = 0;
  for (int i = 0; i < 4; ++i) {
    const auto n = static_cast<std::size_t>(i);
    // The signed reading matters here: an offset just below 0 is stored as a large unsigned number
    // and would otherwise never count as arrived.
    if (t::Cut01StopPosTbl[n] >= Signed(k_.Cut01VOfsTbl.Get(i))) {
      k_.Cut01VOfsTbl.Set(i, static_cast<std::uint16_t>(t::Cut01StopPosTbl[n]));
      ++arrived;
    } else if (static_cast<std::int64_t>(w.Timer) >= t::Cut01StartTimeTbl[n]) {
      // The fraction stays in BgPosY; reading it back from the offset table would lose it and
      // change the speed.
      w.BgPosY[n] -= w.BgSpeed[n];
      k_.Cut01VOfsTbl.Set(i, Reg16(w.BgPosY[n] >> 12));
    }
  }
  ++w.Timer;
  return arrived == 4;
}

// Hands the current blend registers to the upper screen's renderer. Cut 2 calls it after its step
// on each frame, so values a step has just written take effect in the same frame.
void OpeningDemo3::UpperBlend() {
  if (auto* g = k_.G2S()) g->UpdateBGBlend(k_.Reg.BLDCNT, k_.Reg.BLDALPHA, k_.Reg.BLDY);
}

// Num is the end of the range, not a count: (1, 2) makes entry 1 alone. The list and the record's
// slots use the same index, and whichever is shorter ends the loop.
void OpeningDemo3::OpDemo3_Cut02ObjInit(std::span<const t::OPDEMO03_OBJ_DATA> pList, std::uint32_t Satrt,
                                        std::uint32_t Num, OPDEMO03_WK& w) {
  for (std::uint32_t i = Satrt; i < Num && i < pList.size() && i < w.pObjWk.size(); ++i) {
    const auto& row = pList[i];
    OBJ_WORK* o = SetObject(row.ObjID);
    w.pObjWk[i] = o;
    // Positions are stored even when no object was available, so the movement loops can go on
    // counting for an empty slot.
    w.ObjPosX[i] = row.PosX * 4096;
    w.ObjPosY[i] = row.PosY * 4096;
    if (!o) continue;
    o->pos_x = static_cast<std::int16_t>(row.PosX);
    o->pos_y = static_cast<std::int16_t>(row.PosY);
    o->pCellAnim.info.bgPrio = static_cast<std::uint8_t>(row.Pio);
  }
}

// Goes by ObjNum, so it has to run before ObjNum is set for another list, or figures of a longer
// old list would stay behind. Emptying the slots keeps a second call from releasing an object
// twice.
void OpeningDemo3::ReleaseFigures(OPDEMO03_WK& w) {
  for (std::uint32_t i = 0; i < w.ObjNum && i < w.pObjWk.size(); ++i) {
    if (w.pObjWk[i]) k_.KX_PutObjWork(w.pObjWk[i]);
    w.pObjWk[i] = nullptr;
  }
}

void OpeningDemo3::WriteSceneOffsets(const OPDEMO03_WK& w) {
  k_.Reg.BG1HOFS = k_.Reg.BG2HOFS = Reg16(w.BgPos >> 12);
  k_.Reg.BG0HOFS = Reg16(w.HumBgPos >> 12);
}

// Moves the two scroll positions in opposite directions without any limit; callers that need an
// end test BG2's offset themselves.
void OpeningDemo3::ScrollScene(OPDEMO03_WK& w) {
  w.BgPos -= t::CUT02_BG3_SPEED;
  w.HumBgPos += t::CUT02_BG0_SPEED;
  WriteSceneOffsets(w);
}

// Needs figure 0 made and its scale in slot 1 beforehand, since BG3's rotation and scale are
// worked out from that object. All offsets are zeroed first and BG0's start is written after that,
// so the order of those two lines counts.
void OpeningDemo3::OpDemo3_Cut02BgInit2(OPDEMO03_WK& w) {
  auto& r = k_.Reg;
  k_.Bgwk[0].Bg_trans_flag &= static_cast<std::uint8_t>(~0xFu);
  r.DISPCNT |= DISP_BG0 | DISP_BG1;
  r.BG3CNT = 0x465C, r.BG2CNT = 0x448F, r.BG1CNT = 0x4206, r.BG0CNT = 0x401C;
  r.BG0HOFS = r.BG0VOFS = r.BG1HOFS = r.BG1VOFS = r.BG2HOFS = r.BG2VOFS = r.BG3HOFS = r.BG3VOFS = 0;
  r.BG0HOFS = t::CUT02_BG0_POS_X;
  r.DISPCNT |= DISP_MODE;
  if (w.pObjWk[0]) kx::graphics::SetAffineBGPrmBG3(r, *w.pObjWk[0]);
  Load(t::CKEY2D_SCN_OP303_02, Layer::VTD_GXS_LOADBG1SCR);
  Load(t::CKEY2D_SCN_OP303_03, Layer::VTD_GXS_LOADBG2SCR);
  Load(t::CKEY2D_SCN_OP303_05, Layer::VTD_GXS_LOADBG3SCR);
  Load(t::CKEY2D_SCN_OP303_01, Layer::VTD_GXS_LOADBG0SCR);
}

// Prepares the layers for the second list but loads only BG1. The pictures for BG0, BG3 and BG2
// follow in later steps, one load to a step.
void OpeningDemo3::OpDemo3_Cut02Init2() {
  auto& r = k_.Reg;
  r.BG0HOFS = t::CUT02_BG0_POS_X2;
  r.DISPCNT |= DISP_BG0 | DISP_BG1 | DISP_BG2 | DISP_BG3;
  k_.Bgwk[0].Bg_trans_flag &= static_cast<std::uint8_t>(~4u);
  r.BG3CNT = 0x465C, r.BG2CNT = 0x448E, r.BG1CNT = 0x4205, r.BG0CNT = 0x401C;
  k_.Vram_trans_set_texture(Layer::LoadBGScn("op304_02"), Layer::VTD_GXS_LOADBG1SCR);
}

void OpeningDemo3::OpDemo03_Cut02_Reg2Pos() {
  // From here BG0's scroll rides on its drawer, which the picture's width needs.
  if (auto* d = k_.GetBGDrawer(Layer::VTD_GXS_LOADBG0SCR)) {
    // Expects the offset that ScrollScene has just written: 200 becomes x = 384 - 200 = 184, with
    // y kept. The register is then zeroed so the scroll is not applied twice. A second call
    // without a new offset would therefore put the picture at 384.
    const auto p = d->GetPos(true);
    d->SetPos(BG0_REG2POS_BASE - Signed(k_.Reg.BG0HOFS), p.y, true);
  }
  k_.Reg.BG0HOFS = 0;
}

// Picture 0 is shown right away and Index left at 1, so the first flash in Cut03Shrink brings
// picture 1.
void OpeningDemo3::OpDemo3_Cut03BgInit(OPDEMO03_WK& w) {
  auto& r = k_.Reg;
  r.DISPCNT |= DISP_BG3 | DISP_BG1;
  r.DISPCNT &= ~(DISP_BG2 | DISP_BG0);
  r.BG1CNT = 0x0207;
  r.BG3CNT = 0x4651;
  w.Index = 0;
  OpDemo3_Cut03BgSet(0);
  w.Index = 1;
  Load(t::CKEY2D_SCN_OP305_01, Layer::VTD_GXS_LOADBG3SCR);
}

// Cut03Shrink raises its index without a limit, so running past the table is handled here: the
// last picture stays up.
void OpeningDemo3::OpDemo3_Cut03BgSet(std::uint32_t Index) {
  if (Index >= t::Cut03BgTbl.size()) {
    plat::LogError("opening demo 3 cut 3: no flashing picture " + std::to_string(Index) + "; kept the last");
    return;
  }
  Load(t::Cut03BgTbl[Index], Layer::VTD_GXS_LOADBG1SCR);
}

// Has to run after the general setup in OpDemo3_Cut040, because it switches BG0 off again and
// replaces the BLDCNT value written there.
void OpeningDemo3::OpDemo3Cut04BgSet() {
  auto& r = k_.Reg;
  r.BG3CNT = 0x86CB, r.BG2CNT = 0x8416, r.BG1CNT = 0x4206;
  r.DISPCNT &= ~DISP_BG0;
  r.BLDCNT = 0x1D42;
  r.BLDALPHA = 0x071F;
  k_.Bg.Bgcnt_set(Bg::CNT_BG0);
  r.BG2VOFS = r.BG2HOFS = 0;
  Cut01StageBgSet(1);
  Load(t::CKEY2D_SCN_OP301_07, Layer::VTD_GXS_LOADBG2SCR);
  k_.Bgwk[0].Bg_trans_flag |= 2;
}

// ---- cut 0: the record and the sound table ----------------------------------------------

void OpeningDemo3::OpDemo3_Init(MESSAGE_WK& mess) {
  // The message work shares ownership, which keeps the record alive across frames until pOpDemoWk
  // is cleared. The sound object is optional: without it the cut still advances.
  auto w = std::make_shared<OPDEMO03_WK>();
  w->Clear();
  mess.pOpDemoWk = w;
  if (OBJ_WORK* snd = SetObject(OBJID_OP2_SND)) {
    snd->pTgt = kx::engine::DemoSoundTableRef(3);
    snd->pPrt = kx::engine::DemoRef(w.get(), kx::engine::DemoRecord::Record, 3);
    snd->free32().Set(0, static_cast<std::uint32_t>(t::OpDemo3SndTbl.size()));
  }
  Advance(mess);
}

// ---- cut 1: the strips slide up over the changing stage ---------------------------------

void OpeningDemo3::OpDemo3_Cut01(MESSAGE_WK& mess) {
  // Selected by op_rno_1.
  static constexpr std::array<Step, 4> steps = {&OpeningDemo3::Cut01Start, &OpeningDemo3::Cut01Slide,
                                                &OpeningDemo3::Cut01Stage, &OpeningDemo3::Cut01Exit};
  RunSteps(mess, steps);
}

// Used by cuts 1 and 7, whose tables both hold Cut01Slide at entry 1. Timer must be 0 before
// sliding starts, since the strips' start times are counted from it.
void OpeningDemo3::Cut01Start(MESSAGE_WK& mess, OPDEMO03_WK& w) {
  k_.Reg.DISPCNT |= DISP_BG1;
  k_.Bgwk[0].Bg_trans_flag &= static_cast<std::uint8_t>(~(8u | 1u | 2u));
  Cut01InitBgPos(w);
  Cut01Bgset();
  k_.Reg.BLDCNT = 0x1D02;
  w.Timer = 0;
  w.NowBgNo = 0;
  mess.op_rno_1 = 1;
}

// The step number 2 means Cut01Stage in cut 1 but Cut01MStill in cut 7, so the two tables must
// keep their layout.
void OpeningDemo3::Cut01Slide(MESSAGE_WK& mess, OPDEMO03_WK& w) {
  if (!SlideStrips(w)) return;
  mess.op_rno_1 = 2;
  w.Timer = 0;
}

// Counts from 0 up to and including CUT01_TIME. The test is for equality, so a Timer that entered
// above that value would miss it.
void OpeningDemo3::Cut01Stage(MESSAGE_WK& mess, OPDEMO03_WK& w) {
  StageTick(w);
  if (w.Timer == t::CUT01_TIME)
    mess.op_rno_1 = 3;
  else
    ++w.Timer;
}

// Cut 2 does not reset Timer before Cut02FirstList measures its length with it, so the zero has to
// come from here.
void OpeningDemo3::Cut01Exit(MESSAGE_WK& mess, OPDEMO03_WK& w) {
  w.Timer = 0;
  Advance(mess);
}

// ---- cut 2: the scene scrolls behind the two lists of figures ---------------------------

void OpeningDemo3::OpDemo3_Cut02(MESSAGE_WK& mess) {
  // Selected by op_rno_1.
  static constexpr std::array<Step, 10> steps = {
      &OpeningDemo3::Cut02Figures,    &OpeningDemo3::Cut02Scene, &OpeningDemo3::Cut02FirstList,
      &OpeningDemo3::Cut02SecondMask, &OpeningDemo3::Cut02Stand, &OpeningDemo3::Cut02SecondFigure,
      &OpeningDemo3::Cut02Pan,        &OpeningDemo3::Cut02Front, &OpeningDemo3::Cut02MoreFigures,
      &OpeningDemo3::Cut02SecondList};
  RunSteps(mess, steps);
  UpperBlend();
}

// Sprites are hidden until the next step has turned figure 0 into a window; until then it would be
// drawn as an ordinary figure.
void OpeningDemo3::Cut02Figures(MESSAGE_WK& mess, OPDEMO03_WK& w) {
  w.ObjNum = static_cast<std::uint32_t>(t::Cut02ObjList.size());
  OpDemo3_Cut02ObjInit(t::Cut02ObjList, 0, w.ObjNum, w);
  k_.Reg.DISPCNT &= ~DISP_OBJ;
  mess.op_rno_1 = 1;
}

void OpeningDemo3::Cut02Scene(MESSAGE_WK& mess, OPDEMO03_WK& w) {
  auto& r = k_.Reg;
  r.DISPCNT |= DISP_OBJ;
  OBJ_WORK* mask = w.pObjWk[0];
  // Set before OpDemo3_Cut02BgInit2, which works out BG3 from this object.
  if (mask) mask->free32().Set(1, 4096);
  OpDemo3_Cut02BgInit2(w);
  r.DISPCNT |= DISP_OBJWIN;
  r.WINOUT = 0x3D33;
  r.BLDCNT = 0x1C48;
  r.BLDALPHA = 0x1E03;
  // In window mode the figure's shape marks out the object window instead of being drawn itself.
  if (mask) mask->pCellAnim.info.objMode = OBJMODE_WINDOW;
  mess.status2 |= MESS_ST2_OBJWIN;
  w.BgPos = 0;
  // Matches the BG0 offset written by the setup above, so the first scrolled frame continues from
  // it without a jump.
  w.HumBgPos = t::CUT02_BG0_POS_X * 4096;
  mess.op_rno_1 = 2;
  if (auto* d = k_.GetBGDrawer(Layer::VTD_GXS_LOADBG1SCR)) d->SetMasked(false, true);
}

// Runs the first list until the exit time, then releases it and readies the second half in a
// single call. The release comes before the next step changes ObjNum, and Timer and Index go to 0
// because Cut02SecondList starts from both.
void OpeningDemo3::Cut02FirstList(MESSAGE_WK& mess, OPDEMO03_WK& w) {
  auto& r = k_.Reg;
  if (w.Timer >= t::CUT02_EXIT_TIME) {
    mess.op_rno_1 = 3;
    w.BackBgPos = w.BgPos;
    ReleaseFigures(w);
    OpDemo3_Cut02Init2();
    w.HumBgPos = t::CUT02_BG0_POS_X2 * 4096;
    w.Timer = 0;
    w.Index = 0;
    // The scene turns round here: BgPos takes its first step down, and ScrollScene carries on from
    // there.
    w.BgPos -= t::CUT02_BG3_SPEED;
    WriteSceneOffsets(w);
    return;
  }
  // BG2's offset is the limit for all three layers. Once it reaches 256 it is held there, and BG1,
  // BG0 and the stored positions stay as they were.
  if (Signed(r.BG2HOFS) < 256) {
    // The scene moves the other way while the first list passes.
    w.BgPos += t::CUT02_BG3_SPEED;
    w.HumBgPos -= t::CUT02_BG0_SPEED;
    WriteSceneOffsets(w);
  } else {
    r.BG2HOFS = 256;
  }
  for (std::uint32_t i = 0; i < w.ObjNum && i < w.pObjWk.size(); ++i) {
    const auto& row = t::Cut02ObjList[i];
    w.ObjPosX[i] -= row.SpeedX;
    OBJ_WORK* o = w.pObjWk[i];
    if (!o) continue;
    o->pos_x = static_cast<std::int16_t>(w.ObjPosX[i] >> 12);
    // Only the stored position restarts; the object itself jumps back on the next frame. Figure 0
    // is left out because it is the mask, which stops instead of going round.
    if (i > 0 && o->pos_x <= FIGURE_RESTART_X) w.ObjPosX[i] = row.PosX * 4096;
  }
  // This holds the object only, while ObjPosX keeps falling, so the limit has to be applied again
  // on each frame.
  if (OBJ_WORK* mask = w.pObjWk[0]; mask && mask->pos_x <= t::CUT02_MASK_OBJ_STOP_POS)
    mask->pos_x = static_cast<std::int16_t>(t::CUT02_MASK_OBJ_STOP_POS);
  ++w.Timer;
}

// ObjNum takes the length of the whole second list although only entry 0 is made here;
// Cut02MoreFigures uses it as its goal.
void OpeningDemo3::Cut02SecondMask(MESSAGE_WK& mess, OPDEMO03_WK& w) {
  w.ObjNum = static_cast<std::uint32_t>(t::Cut02ObjList2.size());
  OpDemo3_Cut02ObjInit(t::Cut02ObjList2, 0, 1, w);
  if (OBJ_WORK* mask = w.pObjWk[0]) {
    mask->pCellAnim.info.objMode = OBJMODE_WINDOW;
    auto f = mask->free32();
    f.Set(0, 40000), f.Set(1, 6800), f.Set(2, 50), f.Set(3, 20);
    kx::graphics::SetAffineBGPrmBG3(k_.Reg, *mask);
  }
  ScrollScene(w);
  mess.op_rno_1 = 4;
}

void OpeningDemo3::Cut02Stand(MESSAGE_WK& mess, OPDEMO03_WK& w) {
  Load(t::CKEY2D_SCN_OP304_01, Layer::VTD_GXS_LOADBG0SCR);
  ScrollScene(w);
  OpDemo03_Cut02_Reg2Pos();
  mess.op_rno_1 = 5;
}

// The count starts at 2 because entries 0 and 1 now exist. It is kept both in figure 1's slot 0
// and in the member.
void OpeningDemo3::Cut02SecondFigure(MESSAGE_WK& mess, OPDEMO03_WK& w) {
  OpDemo3_Cut02ObjInit(t::Cut02ObjList2, 1, 2, w);
  secondListMade_ = 2;
  if (OBJ_WORK* o = w.pObjWk[1]) {
    o->free32().Set(0, secondListMade_);
    o->pCellAnim.info.objMode = OBJMODE_WINDOW;
  }
  ScrollScene(w);
  OpDemo03_Cut02_Reg2Pos();
  Load(t::CKEY2D_SCN_OP303_05, Layer::VTD_GXS_LOADBG3SCR);
  mess.op_rno_1 = 6;
}

void OpeningDemo3::Cut02Pan(MESSAGE_WK& mess, OPDEMO03_WK& w) {
  ScrollScene(w);
  OpDemo03_Cut02_Reg2Pos();
  mess.op_rno_1 = 7;
}

void OpeningDemo3::Cut02Front(MESSAGE_WK& mess, OPDEMO03_WK& w) {
  Load(t::CKEY2D_SCN_OP304_03, Layer::VTD_GXS_LOADBG2SCR);
  ScrollScene(w);
  OpDemo03_Cut02_Reg2Pos();
  mess.op_rno_1 = 8;
}

// Makes one figure a frame. With five entries the calls see counts of 2, 3 and 4, and the third
// raises it to 5 and moves on. With two entries or fewer nothing is made and the step ends at
// once.
void OpeningDemo3::Cut02MoreFigures(MESSAGE_WK& mess, OPDEMO03_WK& w) {
  // Figure 1 counts the figures made; the demo's own count stands in when it is missing.
  OBJ_WORK* counter = w.pObjWk[1];
  const std::uint32_t c = counter ? counter->free32().Get(0) : secondListMade_;
  OpDemo3_Cut02ObjInit(t::Cut02ObjList2, c, c + 1, w);
  secondListMade_ = c + 1;
  if (counter) counter->free32().Set(0, secondListMade_);
  if (secondListMade_ >= w.ObjNum) mess.op_rno_1 = 9;
  ScrollScene(w);
  OpDemo03_Cut02_Reg2Pos();
}

void OpeningDemo3::Cut02SecondList(MESSAGE_WK& mess, OPDEMO03_WK& w) {
  auto& r = k_.Reg;
  if (w.Timer >= t::CUT02_EXIT_TIME) {
    w.Timer = 0;
    Advance(mess);
    if (auto* d = k_.GetBGDrawer(Layer::VTD_GXS_LOADBG1SCR)) d->ResetMasked();
    return;
  }
  // Once BG2's offset falls below 1 it is held at 0. ScrollScene is no longer called then, so this
  // branch is taken until the cut ends.
  if (Signed(r.BG2HOFS) < 1) {
    r.BG2HOFS = 0;
    r.BG0HOFS = Reg16(w.HumBgPos >> 12);
    if (auto* d = k_.GetBGDrawer(Layer::VTD_GXS_LOADBG0SCR)) d->SetPos(BG0_PANNED_X, d->GetPos(true).y, true);
  } else {
    ScrollScene(w);
    OpDemo03_Cut02_Reg2Pos();
  }
  for (std::uint32_t i = w.Index; i < w.ObjNum && i < w.pObjWk.size(); ++i) {
    const auto& row = t::Cut02ObjList2[i];
    w.ObjPosX[i] += row.SpeedX;
    w.ObjPosY[i] += row.SpeedY;
    if (OBJ_WORK* o = w.pObjWk[i]) {
      o->pos_x = static_cast<std::int16_t>(w.ObjPosX[i] >> 12);
      o->pos_y = static_cast<std::int16_t>(w.ObjPosY[i] >> 12);
    }
  }
  // From the next frame on the loop starts at 2, so the mask and figure 1 stand still while the
  // others go on. The test follows the move, so the mask may rest slightly beyond the stop
  // position.
  if (OBJ_WORK* mask = w.pObjWk[0]; mask && mask->pos_x >= t::CUT02_MASK_OBJ_STOP_POS2) w.Index = 2;
  ++w.Timer;
}

// ---- cut 3: the rotated background shrinks under the flashing pictures ------------------

void OpeningDemo3::OpDemo3_Cut03(MESSAGE_WK& mess) {
  // Selected by op_rno_1.
  static constexpr std::array<Step, 4> steps = {&OpeningDemo3::Cut03Start, &OpeningDemo3::Cut03FirstFade,
                                                &OpeningDemo3::Cut03Shrink, &OpeningDemo3::StepsDone};
  RunSteps(mess, steps);
}

// The old figures must go before slot 0 is reused, or the mask object would be lost without being
// released.
void OpeningDemo3::Cut03Start(MESSAGE_WK& mess, OPDEMO03_WK& w) {
  auto& r = k_.Reg;
  ReleaseFigures(w);
  mess.status2 &= ~MESS_ST2_OBJWIN;
  r.DISPCNT &= ~DISP_OBJWIN;
  r.DISPCNT |= DISP_MODE;
  OBJ_WORK* g = SetObject(OBJID_OP3_G);
  w.pObjWk[0] = g;
  if (g) {
    auto f = g->free32();
    // Slot 1 holds the scale that Cut03Shrink lowers, so it must be filled before BG3 is set from
    // the object.
    f.Set(0, 0), f.Set(1, t::CUT03_HUM_BG_INIT_SCALE), f.Set(2, 0), f.Set(3, 33);
    kx::graphics::SetAffineBGPrmBG3(r, *g);
  }
  OpDemo3_Cut03BgInit(w);
  r.BLDCNT = 0x82;
  r.BLDY = 16;
  mess.op_rno_1 = 1;
  if (auto* s = k_.G2S()) s->ResetBGBlend();
}

// Lasts one call, so BLDY is 16 or 15 when the shrinking begins.
void OpeningDemo3::Cut03FirstFade(MESSAGE_WK& mess, OPDEMO03_WK& w) {
  if (k_.Gwk.System_timer % t::CUT03_BG_FADE_INTERVAL1 == 0) --k_.Reg.BLDY;
  mess.op_rno_1 = 2;
  if (w.pObjWk[0]) kx::graphics::SetAffineBGPrmBG3(k_.Reg, *w.pObjWk[0]);
}

void OpeningDemo3::Cut03Shrink(MESSAGE_WK& mess, OPDEMO03_WK& w) {
  auto& r = k_.Reg;
  if (k_.Gwk.System_timer % t::CUT03_BG_SCALE_INTERVAL_OPDEMO3 == 0) {
    OBJ_WORK* g = w.pObjWk[0];
    // Without the holder there is no scale to shrink: the cut goes on at once.
    std::int32_t scale = g ? static_cast<std::int32_t>(g->free32().Get(1)) : 0;
    scale -= static_cast<std::int32_t>(t::CUT03_BG_SCALE_SPEED);
    constexpr std::int32_t SCALE_END = 1440;
    // Holding the value keeps a large last step from going under the end: 1500 less 100 gives
    // 1400, which is stored as 1440, and the step ends.
    if (scale <= SCALE_END) {
      scale = SCALE_END;
      mess.op_rno_1 = 3;
    }
    if (g) {
      g->free32().Set(1, static_cast<std::uint32_t>(scale));
      kx::graphics::SetAffineBGPrmBG3(r, *g);
    }
  }
  // The flash falls on every frame, apart from the slower scale interval. From 16 it takes 16
  // frames to reach 0; the next picture is loaded and BLDY is back at 16 within the same call.
  if (--r.BLDY == 0) {
    OpDemo3_Cut03BgSet(w.Index);
    ++w.Index;
    r.BLDY = 16;
  }
}

void OpeningDemo3::StepsDone(MESSAGE_WK& mess, OPDEMO03_WK&) { Advance(mess); }

// ---- cut 4: the stage comes back --------------------------------------------------------

void OpeningDemo3::OpDemo3_Cut040(MESSAGE_WK& mess) {
  // This cut has no steps and fetches the record itself; without one it returns before touching
  // the display and does not advance.
  OPDEMO03_WK* w = frame_.CutWork<OPDEMO03_WK>(mess, "OPDEMO03_WK");
  if (!w) return;
  auto& r = k_.Reg;
  r.DISPCNT &= ~DISP_MODE;
  r.BG0HOFS = r.BG1HOFS = r.BG2HOFS = r.BG3HOFS = 0;
  // Puts the strips straight at the positions where cut 1 left them, with no slide.
  for (int i = 0; i < 4; ++i)
    k_.Cut01VOfsTbl.Set(i, static_cast<std::uint16_t>(t::Cut01StopPosTbl[static_cast<std::size_t>(i)]));
  r.DISPCNT |= DISP_BG0 | DISP_BG1 | DISP_BG2 | DISP_BG3;
  r.BLDCNT = 0x1D02;
  r.BLDY = 0;
  r.BRIGHT = 16;
  OpDemo3Cut04BgSet();
  // From here the object changes the stage and lowers BRIGHT by itself while cut 5 counts the
  // time.
  SetObject(OBJID_OP3_STAGE);
  w->Timer = 0;
  w->NowBgNo = 0;
  Advance(mess);
}

void OpeningDemo3::OpDemo3StageSet(OBJ_WORK&) {
  OPDEMO03_WK* w = frame_.ObjectWork<OPDEMO03_WK>(k_.Mess, "OPDEMO03_WK");
  if (!w) return;
  StageTick(*w);
  // The test for 0 ends the fade; without it BRIGHT would go on into negative values.
  if (k_.Reg.BRIGHT != 0 && k_.Gwk.System_timer % t::CUT041_FADE_SPEED == 0) --k_.Reg.BRIGHT;
}

// ---- cut 5: the stage plays, then the screen goes black and fades -----------------------

void OpeningDemo3::OpDemo3_Cut041(MESSAGE_WK& mess) {
  // Selected by op_rno_1.
  static constexpr std::array<Step, 5> steps = {&OpeningDemo3::Cut041Enter, &OpeningDemo3::Cut041Stage,
                                                &OpeningDemo3::Cut041Black, &OpeningDemo3::Cut041Fade,
                                                &OpeningDemo3::StepsDone};
  RunSteps(mess, steps);
}

void OpeningDemo3::Cut041Enter(MESSAGE_WK& mess, OPDEMO03_WK&) { mess.op_rno_1 = 1; }

void OpeningDemo3::Cut041Stage(MESSAGE_WK& mess, OPDEMO03_WK& w) {
  if (w.Timer != t::CUT04_BG_WAIT_TIME1) {
    ++w.Timer;
    return;
  }
  // The object must be gone before Cut041Black raises BRIGHT, because it would lower the same
  // register alongside Cut041Fade.
  k_.Obj.KX_ObjKill(OBJID_OP3_STAGE);
  w.Timer = 0;
  mess.op_rno_1 = 2;
}

// The last stage picture stands still for this wait. BRIGHT then returns to 16 in the same call
// that swaps the layers for the black picture, so the fade starts on the new screen.
void OpeningDemo3::Cut041Black(MESSAGE_WK& mess, OPDEMO03_WK& w) {
  if (w.Timer != t::CUT04_BG_WAIT_TIME3) {
    ++w.Timer;
    return;
  }
  k_.Reg.BRIGHT = 16;
  w.Timer = 0;
  mess.op_rno_1 = 3;
  k_.Reg.DISPCNT &= ~(DISP_BG1 | DISP_BG2 | DISP_BG3);
  k_.Bg.Bgcnt_set(Bg::CNT_BG3);
  k_.Bg.Bg256_set3(k_.Bgwk[0], BG_BLACK, 0);
}

void OpeningDemo3::Cut041Fade(MESSAGE_WK& mess, OPDEMO03_WK&) {
  // Counting from 16 down to -1 takes 17 steps, each on a multiple of the interval.
  if (k_.Gwk.System_timer % t::CUT04_FADE_INTERVAL != 0) return;
  // Kept as it was: the fade stops one past 0, at -1.
  if (--k_.Reg.BRIGHT < 0) mess.op_rno_1 = 4;
}

// ---- cut 6: the end ---------------------------------------------------------------------

void OpeningDemo3::OpDemo3_End(MESSAGE_WK& mess) {
  // Clears what the demo leaves behind: BG0, the record and all object works, after which the
  // object system is set up anew.
  k_.Reg.BG0HOFS = k_.Reg.BG0VOFS = 0;
  k_.Reg.DISPCNT &= ~DISP_BG0;
  mess.pOpDemoWk = nullptr;
  k_.KX_PutAllObjWork();
  k_.Obj.playerInit();
  k_.Obj.Obj_init();
  k_.Mess_yajirusi_init(0);
  mess.op_rno_0 = 0;
  Advance(mess);
}

// ---- cut 7: the short variant -----------------------------------------------------------

void OpeningDemo3::OpDemo3_Cut01M(MESSAGE_WK& mess) {
  // Selected by op_rno_1.
  static constexpr std::array<Step, 3> steps = {&OpeningDemo3::Cut01MStart, &OpeningDemo3::Cut01Slide,
                                                &OpeningDemo3::Cut01MStill};
  RunSteps(mess, steps);
}

// While a fade is running, op_rno_1 stays at 0 and this step is tried again. The sound object is
// removed before the strips start.
void OpeningDemo3::Cut01MStart(MESSAGE_WK& mess, OPDEMO03_WK& w) {
  if (k_.Gwk.Fade_status != 0) return;
  k_.Obj.KX_ObjKill(OBJID_OP2_SND);
  Cut01Start(mess, w);
}

// Stands in for an end cut: it lets go of the record and resets op_rno_0 itself, so no further
// step may follow. Unlike OpDemo3_End it does not release the object works.
void OpeningDemo3::Cut01MStill(MESSAGE_WK& mess, OPDEMO03_WK&) {
  auto& r = k_.Reg;
  for (int preset : {Bg::CNT_BG0, Bg::CNT_BG1, Bg::CNT_BG2, Bg::CNT_BG3}) k_.Bg.Bgcnt_set(preset);
  k_.Bg.BG_all_init();
  // Map rows 14 to 23 of the message layer.
  std::fill(k_.Bg1_buff.begin() + 448, k_.Bg1_buff.begin() + 768, std::uint16_t{0});
  r.BG1VOFS = 0;
  r.BLDCNT = 0x1D42;
  r.BG3VOFS = 8;
  r.BG3HOFS = 8;
  r.BG2VOFS = 0;
  r.BG2HOFS = 8;
  r.BG0VOFS = r.BG0HOFS = 0;
  r.DISPCNT &= ~DISP_BG2;
  k_.Bg.Bg256_expansion_all(k_.Bgwk[0], STILL_PICTURE);
  k_.Bg.Bg256_set3(k_.Bgwk[0], STILL_PICTURE, 0);
  mess.pOpDemoWk = nullptr;
  mess.op_rno_0 = 0;
  Advance(mess);
}

}  // namespace kx::cinema
