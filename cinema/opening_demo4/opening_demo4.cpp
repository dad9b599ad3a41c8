/*
 * Drives the fourth demo by op_rno_0 for the cut and op_rno_1 for the step, with the shared state
 * in a record that cut 0 hangs on the message work. Cut 1 runs a chain in which object programs
 * and timers decide when to go on: an effect, a picture change, a fade and a progress object,
 * after which control passes to verir_ until it reports that it is done. Object slot 0 is used for
 * one object after another, so each must be finished with before the next is stored. The two end
 * cuts drop the record.
 */
#include "cinema/opening_demo4/opening_demo4.h"

#include <string>

#include "cinema/opening_demo4/opening_demo4_scan_line.h"
#include "engine/korvex.h"
#include "engine/opening_demo_records.h"
#include "platform/log.h"
#include "tables/generated/cell_objects_data.h"
#include "tables/generated/engine_demo_data.h"

namespace kx::cinema {

namespace {

namespace t = kx::tables;
using kx::nitro::OBJ_WORK;
using Layer = kx::nitro::KorvexSystemLayer;
using Bg = kx::nitro::KorvexBg;

constexpr std::uint32_t DISP_BG0 = 0x100;
constexpr std::uint32_t MESS_ST2_OBJWIN = 0x4000;
constexpr std::uint16_t BG_ZEBRA = 276;
constexpr std::uint16_t SE_EFFECT = 141, SE_PROGRESS = 142;
// Compared with BRIGHT after each fade step in Cut01Fade, where it starts the noise object.
constexpr std::int16_t SPECIAL_FLASH_BRIGHT = 8;

}  // namespace

// ---- dispatch ---------------------------------------------------------------------------

void OpeningDemo4::OpDemo4_Main(MESSAGE_WK& mess) {
  using Cut = void (OpeningDemo4::*)(MESSAGE_WK&);
  // Selected by op_rno_0.
  static constexpr std::array<Cut, 17> cuts = {
      &OpeningDemo4::OpDemo4_Init,    &OpeningDemo4::OpDemo4_Cut01,   nullptr,
      &OpeningDemo4::OpDemo4_Cut03,   nullptr,                        &OpeningDemo4::OpDemo4_Cut05,
      &OpeningDemo4::OpDemo4_Cut06,   &OpeningDemo4::OpDemo4_Cut07,   &OpeningDemo4::OpDemo4_Cut08,
      &OpeningDemo4::OpDemo4_Cut09,   &OpeningDemo4::OpDemo4_End,     &OpeningDemo4::OpDemo4_Cut08M,
      &OpeningDemo4::OpDemo4_Cut070M, &OpeningDemo4::OpDemo4_Cut071M, &OpeningDemo4::OpDemo4_Cut051,
      &OpeningDemo4::OpDemo4_EndM,    &OpeningDemo4::OpDemo4_Cut08M2};
  // Entries 2 and 4 are empty, and calling through a null member pointer is undefined, so both
  // tests must come before the call.
  if (mess.op_rno_0 >= cuts.size() || !cuts[mess.op_rno_0]) {
    Skip(mess);
    return;
  }
  cut_ = mess.op_rno_0;
  (this->*cuts[mess.op_rno_0])(mess);
}

void OpeningDemo4::Skip(MESSAGE_WK& mess) {
  plat::LogInfo("opening demo 4 has no cut " + std::to_string(mess.op_rno_0) + "; skipped");
  Advance(mess);
}

void OpeningDemo4::CutDone(MESSAGE_WK& mess, OPDEMO04_WK&) { Advance(mess); }

// Accepts an empty slot and changes just the one flag bit, leaving the object's other flags alone.
void OpeningDemo4::Show(OBJ_WORK* o, bool on) {
  if (!o) return;
  if (on) o->be_flag |= OBJ_WORK::BE_TRANS;
  else o->be_flag &= ~OBJ_WORK::BE_TRANS;
}

void OpeningDemo4::UpperBlendType(kx::nitro::NitroGraphic2D::BlendType type) {
  if (auto* g = k_.G2S()) g->BGBlendType = type;
}

void OpeningDemo4::Load(std::string_view key, int code) {
  k_.Vram_trans_set(Layer::VpacFh_2D, Layer::PACKAGE_VPAC_2D_SCN, key, code, 1, 1);
}

// ---- cut 0: the record, the music table and the scan lines ------------------------------

void OpeningDemo4::OpDemo4_Init(MESSAGE_WK& mess) {
  // The message work keeps the record alive after this function returns. It is attached before the
  // scan lines are loaded, so that call gets a message work that already has it.
  auto w = std::make_shared<OPDEMO04_WK>();
  w->Clear();
  mess.pOpDemoWk = w;
  if (OBJ_WORK* snd = SetObject(t::OBJID_OP2_SND)) {
    snd->pTgt = kx::engine::DemoSoundTableRef(4);
    snd->free32().Set(0, static_cast<std::uint32_t>(t::OpDemo4SndTbl.size()));
  }
  Advance(mess);
  OpDemo4_Load_ScanLine(&mess);
}

// ---- cut 1: the change into the chronicle opening ---------------------------------------

void OpeningDemo4::OpDemo4_Cut01(MESSAGE_WK& mess) {
  // Selected by op_rno_1.
  static constexpr std::array<Step, 10> steps = {
      &OpeningDemo4::Cut01Start,    &OpeningDemo4::Cut01Effect,   &OpeningDemo4::Cut01Zebra,
      &OpeningDemo4::Cut01Fade,     &OpeningDemo4::Cut01Sound,    &OpeningDemo4::Cut01Progress,
      &OpeningDemo4::Cut01Handover, &OpeningDemo4::Cut01VerirInit, &OpeningDemo4::Cut01Verir,
      &OpeningDemo4::CutDone};
  RunSteps(mess, steps);
}

// Relies on the zero that Clear left in Timer. The object is kept in slot 0 so the next step can
// watch for its end.
void OpeningDemo4::Cut01Start(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  if (w.Timer != t::CUT01_STRAT_WAIT) {
    ++w.Timer;
    return;
  }
  w.Timer = 0;
  w.pObjWk[0] = SetObject(t::OBJID_VERIR_EFT);
  k_.Se_play(SE_EFFECT);
  mess.op_rno_1 = 1;
}

void OpeningDemo4::Cut01Effect(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  if (!Finished(w.pObjWk[0])) return;
  auto& r = k_.Reg;
  r.BG3HOFS = r.BG3VOFS = 0;
  if (w.pObjWk[0]) k_.KX_PutObjWork(w.pObjWk[0]);
  // Emptied after the release so that nothing uses the old object before Cut01Zebra stores the
  // next one here.
  w.pObjWk[0] = nullptr;
  // Sets the level from which Cut01Fade counts down; the picture is changed at this brightness.
  r.BRIGHT = t::CUT01_BG_BRIGHT;
  k_.Bgwk[0].Bg_trans_flag &= static_cast<std::uint8_t>(~8u);
  r.BG3CNT = 0x064B;
  Load(t::CKEY2D_SCN_OP400_00, Layer::VTD_GXS_LOADBG3SCR);
  mess.op_rno_1 = 2;
}

void OpeningDemo4::Cut01Zebra(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  if (w.Timer != t::CUT01_ZEBRA_BG_WAIT) {
    ++w.Timer;
    return;
  }
  w.Timer = 0;
  k_.Reg.BG3CNT = 0x06CB;
  k_.Vram_trans_set_bg(BG_ZEBRA, Layer::VTD_GXS_LOADBG3SCR, 1, 1);
  w.pObjWk[0] = SetObject(t::OBJID_VERIR_PRG);
  mess.op_rno_1 = 3;
}

// Acts on multiples of the interval only. The comparison follows the decrement, so the noise
// object is made once on the way down: from 16 it would appear at the eighth step, and the
// sixteenth would end the fade.
void OpeningDemo4::Cut01Fade(MESSAGE_WK& mess, OPDEMO04_WK&) {
  auto& r = k_.Reg;
  if (k_.Gwk.System_timer % t::CUT01_FADE_INTERVAL != 0) return;
  --r.BRIGHT;
  if (r.BRIGHT == SPECIAL_FLASH_BRIGHT) SetObject(t::OBJID_VERIR_NOISE);
  if (r.BRIGHT > 0) return;
  r.BRIGHT = 0;
  mess.op_rno_1 = 4;
}

// A step of its own, left at once, so the sound is started a single time.
void OpeningDemo4::Cut01Sound(MESSAGE_WK& mess, OPDEMO04_WK&) {
  k_.Se_play(SE_PROGRESS);
  mess.op_rno_1 = 5;
}

void OpeningDemo4::Cut01Progress(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  if (Finished(w.pObjWk[0])) mess.op_rno_1 = 6;
}

// Clears away the objects of this cut by their numbers, so slot 0 must be emptied as well or it
// would point to a killed object. The zebra picture then moves to the second background work, and
// the layer it used is cleared.
void OpeningDemo4::Cut01Handover(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  for (std::uint32_t id : {t::OBJID_VERIR_EFT, t::OBJID_VERIR_PRG, t::OBJID_VERIR_NOISE}) k_.Obj.KX_ObjKill(id);
  w.pObjWk[0] = nullptr;
  k_.Reg.BG3CNT = 0x464B;
  k_.Vram_trans_set_clear(Layer::VTD_GXS_LOADBG3SCR);
  k_.Bg.Bg256_expansion_all(k_.Bgwk[1], BG_ZEBRA);
  k_.Bg.Bg256_set3(k_.Bgwk[1], BG_ZEBRA, 0);
  k_.Gwk.disp_select_flag = 2;
  mess.op_rno_1 = 7;
}

void OpeningDemo4::Cut01VerirInit(MESSAGE_WK& mess, OPDEMO04_WK&) {
  verir_.VerirOpInit(0);
  mess.op_rno_1 = 8;
}

// A nonzero result means the opening is still running, so the step repeats. VerirOpFinish is
// called once, on the frame that returns 0.
void OpeningDemo4::Cut01Verir(MESSAGE_WK& mess, OPDEMO04_WK&) {
  if (verir_.VerirOpDemo() != 0) return;
  verir_.VerirOpFinish();
  mess.op_rno_1 = 9;
}

// ---- cuts 10 and 15: the ends -----------------------------------------------------------

void OpeningDemo4::OpDemo4_End(MESSAGE_WK& mess) {
  // The full end: both routine numbers go to 0, all object works are returned and BG0's settings
  // are restored before the script advances.
  auto& r = k_.Reg;
  mess.op_rno_0 = mess.op_rno_1 = 0;
  k_.KX_PutAllObjWork();
  k_.Obj.playerInit();
  k_.Obj.Obj_init();
  k_.Mess_yajirusi_init(0);
  mess.pOpDemoWk = nullptr;
  mess.status2 &= ~MESS_ST2_OBJWIN;
  r.DISPCNT2 |= DISP_BG0;
  r.BLDCNT = 0x1D42;
  r.BLDALPHA = 0x071F;
  k_.Bg.Bgcnt_set(Bg::CNT_BG0);
  k_.Vram_trans_set_clear(Layer::VTD_GXS_LOADBG0SCR);
  Advance(mess);
}

// The short end: it drops the record and the window flag and turns BG0 back on, but leaves the
// objects and blend registers as they are.
void OpeningDemo4::OpDemo4_EndM(MESSAGE_WK& mess) {
  mess.pOpDemoWk = nullptr;
  mess.op_rno_0 = mess.op_rno_1 = 0;
  mess.status2 &= ~MESS_ST2_OBJWIN;
  k_.Reg.DISPCNT2 |= DISP_BG0;
  Advance(mess);
}

}  // namespace kx::cinema
