/*
 * Runs the numbered demo procedures that a message work selects with op_para. Demo_proc looks the
 * number up in a table and calls its handler, which reads its arguments from all_work. Quick
 * handlers change engine state and finish with op_proc_exit in the same call; longer ones return
 * early, keep their step and counters in op_work or all_work, and carry on at the next call.
 * Release is the separate act of letting the script move on, so handlers that hold the script pair
 * it with op_proc_exit. The mallet procedures leave a picture on layer 2 that demo_proc0f fades
 * away and demo_proc12 removes at once.
 */
#include "cinema/demo_procs.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string>

#include "engine/korvex.h"
#include "platform/host.h"
#include "platform/log.h"
#include "platform/random.h"
#include "tables/display/picture_keys.h"
#include "engine/demo_scene_links.h"

namespace kx::cinema {

namespace {

using kx::nitro::OBJ_WORK;
using Layer = kx::nitro::KorvexSystemLayer;

constexpr std::uint16_t OBJID_MALLET_A = 3, OBJID_MALLET_B = 4;
constexpr std::uint16_t OBJID_ARMBAND = 24, OBJID_CUT_IN_BACK = 33, OBJID_TITLE = 208;
constexpr std::uint16_t OBJID_OVERLAY_A = 317, OBJID_OVERLAY_B = 318, OBJID_EVIDENCE_ICON = 0x90;
constexpr std::uint16_t BG_NONE = 4095;
constexpr std::uint16_t MALLET_BG = 9;
constexpr std::uint8_t SW_REQ_UDEWA_FORCE = 89;
constexpr std::uint32_t VERIR_BUSY = 0x80000000u;
constexpr std::uint16_t DISP_BG2 = 0x400, DISP_WIN0 = 0x2000;
constexpr std::uint32_t BE_SPEAKING = 0x10000000u | 0x20000000u;

// With no G2S object the blend type is left alone and the register writes around the call still
// take effect.
void SetBlendReset(Korvex& k) {
  if (auto* g = k.G2S()) g->BGBlendType = kx::nitro::NitroGraphic2D::BlendType::RESET;
}
void SetBlendEnable(Korvex& k) {
  if (auto* g = k.G2S()) g->BGBlendType = kx::nitro::NitroGraphic2D::BlendType::ENABLE;
}

// The text plate's rest row by language, where the plate opcode puts it back.
std::int32_t PlateY(const Korvex& k) { return k.Gwk.Language_flag != 0 ? 134 : 148; }

// Without a host instance the numbers come from a local generator that lives until the program
// ends, so the procedures also run without a platform host.
plat::Random& Rng() {
  static plat::Random own;
  return plat::Host::HasInstance() ? plat::Host::Instance().random() : own;
}

}  // namespace

DemoProcs::DemoProcs(Korvex& k) : evidence(k), k_(k) {
  // The fill comes first so that a number without a handler, such as 0x10, runs demo_dummy instead
  // of an unset pointer. SLOTS must exceed the highest number listed, 0x7A.
  tbl_.fill(&DemoProcs::demo_dummy);
  const std::pair<std::uint8_t, Handler> slots[] = {
      {0x00, &DemoProcs::demo_stay},   {0x01, &DemoProcs::demo_proc01}, {0x02, &DemoProcs::demo_proc02},
      {0x03, &DemoProcs::demo_proc03}, {0x04, &DemoProcs::demo_proc04}, {0x05, &DemoProcs::demo_proc05},
      {0x06, &DemoProcs::demo_proc06}, {0x07, &DemoProcs::demo_proc07},
      {0x08, &DemoProcs::demo_proc08}, {0x09, &DemoProcs::demo_proc09}, {0x0A, &DemoProcs::demo_proc0a},
      {0x0B, &DemoProcs::demo_proc0b}, {0x0C, &DemoProcs::demo_proc0c}, {0x0D, &DemoProcs::demo_proc0d},
      {0x0E, &DemoProcs::demo_proc0e}, {0x0F, &DemoProcs::demo_proc0f}, {0x11, &DemoProcs::demo_proc11},
      {0x12, &DemoProcs::demo_proc12}, {0x13, &DemoProcs::demo_proc13}, {0x14, &DemoProcs::demo_proc14},
      {0x3A, &DemoProcs::demo_proc3a}, {0x3D, &DemoProcs::demo_proc3d}, {0x3E, &DemoProcs::demo_proc3e},
      {0x43, &DemoProcs::demo_proc43}, {0x65, &DemoProcs::demo_proc65}, {0x67, &DemoProcs::demo_proc67},
      {0x68, &DemoProcs::demo_proc68}, {0x71, &DemoProcs::demo_proc71}, {0x72, &DemoProcs::demo_proc72},
      {0x73, &DemoProcs::demo_proc73}, {0x77, &DemoProcs::demo_proc77}, {0x78, &DemoProcs::demo_proc78},
      {0x79, &DemoProcs::demo_proc79}, {0x7A, &DemoProcs::demo_proc7a},
  };
  for (const auto& [no, h] : slots) tbl_[no] = h;
}

void DemoProcs::Demo_proc(MESSAGE_WK& pS) {
  // The bound is checked before the table is indexed. A number outside it is logged and ended
  // without moving the script index.
  if (pS.op_para >= SLOTS) {
    plat::LogError("demo procedure " + std::to_string(pS.op_para) + " does not exist; the demo ends");
    op_proc_exit(pS);
    return;
  }
  (this->*tbl_[pS.op_para])(pS);
}

// Clears the procedure's selection and scratch work but leaves all_work, op_flg and index alone.
// Anything still needed from op_work must be read before this call, and a signal for the script
// must be written after it.
void DemoProcs::op_proc_exit(MESSAGE_WK& pMess) {
  pMess.op_work.fill(0);
  pMess.op_workno = DONE;
  pMess.op_rno_0 = pMess.op_rno_1 = 0;
  pMess.op_para = 0;
}

void DemoProcs::Release(MESSAGE_WK& pS) {
  // The low four bits hold the script and are dropped, while the high four stay: 0x31 becomes
  // 0x30. The index then steps past three entries, so a second call for the same command would
  // skip too far.
  pS.op_flg &= 0xF0;
  pS.index += 3;
}

void DemoProcs::MoveNextScript(MESSAGE_WK& scp) {
  scp.op_work[0] = scp.op_work[1] = 0;
  op_proc_exit(scp);
  Release(scp);
}

std::uint16_t DemoProcs::CutInObjId(std::uint16_t a1, std::uint32_t status_flag0) {
  static constexpr std::array<std::uint16_t, 3> kIds{35, 35, 37};
  // Values 0 and 1 give 35, 2 gives 37, and anything past the table, such as 4, falls back to 35.
  // STSF_BREVAN then turns 35 into 50 but leaves 37 as it is.
  const std::uint16_t id = a1 < kIds.size() ? kIds[a1] : 35;
  return id == 35 && (status_flag0 & Korvex::STSF_BREVAN) ? 50 : id;
}

// Status switches.
void DemoProcs::demo_proc01(MESSAGE_WK& pS) {
  auto& sf = k_.Gwk.Status_flag[0];
  auto put = [&sf](std::uint32_t bit, bool on) { sf = on ? (sf | bit) : (sf & ~bit); };
  const bool on = pS.all_work[1] != 0;
  switch (pS.all_work[0]) {
    // Switching the UI bit either way also clears the enable bit, so a script that wants both has
    // to send command 1 after command 0.
    case 0: put(Korvex::STSF_MINUKU_UI, on), put(Korvex::STSF_MINUKU_ENABLE, false); break;
    case 1: put(Korvex::STSF_MINUKU_ENABLE, on); break;
    case 4: put(Korvex::STSF_TALISMAN_UI, on); break;
    case 2:
      // The request is made just when no armband object exists, so one already on screen is not
      // asked for again.
      if (!k_.KX_FindObjWork(OBJID_ARMBAND)) {
        k_.SwWk.req = SW_REQ_UDEWA_FORCE;
        sf |= Korvex::STSF_NOTE_OFF;
      }
      break;
    default: break;
  }
  op_proc_exit(pS);
}

void DemoProcs::demo_proc02(MESSAGE_WK& pS) {
  k_.Obj.ExplKillAll();
  op_proc_exit(pS);
}

// The chronicle system.
void DemoProcs::demo_proc03(MESSAGE_WK& pS) {
  auto& v = k_.VerirSystemWk;
  switch (pS.all_work[0]) {
    case 0:
      // The first call posts the request and returns; the busy bit is first read on the next call.
      // Testing it at once could see it still clear and end the wait before the request was taken
      // up.
      if (pS.op_work[0] == 0) {
        v.req = 1;
        pS.op_work[0] = 1;
        return;
      }
      if (v.status & VERIR_BUSY) return;
      Release(pS);
      op_proc_exit(pS);
      return;
    case 1: v.req = 6; break;
    case 2:
      k_.Gwk.Status_flag[0] &= ~Korvex::STSF_VERIR_DEMO;
      k_.Gwk.verirSv.age = 0;
      k_.Flag_set(2, 16, 0);
      break;
    case 3:
      k_.Gwk.verirSv.age = 0;
      k_.Flag_set(2, 29, 1);
      break;
    default: return;  // stays
  }
  op_proc_exit(pS);
}

// Waits on the armband's panel.
void DemoProcs::demo_proc04(MESSAGE_WK& pS) {
  if (pS.op_work[0] == 0) {
    // Key input from before the wait is wiped once, so a press that led here is not taken as input
    // for the panel.
    k_.Joy.on = k_.Joy.trg = 0;
    pS.op_work[0] = 1;
    return;
  }
  // A stack value beyond the table falls back to entry 0, which keeps the index in range.
  auto& panel = k_.SwWk.Rtn[k_.SwWk.stack < k_.SwWk.Rtn.size() ? k_.SwWk.stack : 0].rtn3d[2];
  // As long as the armband object exists its state is set again on each call. The script hold is
  // dropped once the object is gone, and the panel then goes from state 8 to 2.
  if (OBJ_WORK* w = k_.KX_FindObjWork(OBJID_ARMBAND)) {
    w->rno1 = 2;
    k_.setTalkEndFlg(k_.Gwk, pS.now_no);
    panel.Rno_0 = 8, panel.Rno_1 = 0;
    return;
  }
  pS.op_flg &= 0xF0;
  op_proc_exit(pS);
  panel.Rno_0 = 2, panel.Rno_1 = 0;
}

// The evidence demo. Once it has put the screens back, the script is the upper window's again:
// that window reads on past this opcode too, and this one reads no further this frame.
void DemoProcs::demo_proc05(MESSAGE_WK& pS) {
  switch (evidence.MainDispEvidenceDemo(pS)) {
    case EvidenceDemo::RELEASE:
      // The script is let go while op_para and op_work are kept, unlike with op_proc_exit, so the
      // evidence demo does not lose its selection or its step here.
      pS.op_workno = DONE;
      pS.index += 3;
      pS.op_no = 0;
      pS.op_flg &= 0xF0;
      return;
    case EvidenceDemo::ENDED: {
      op_proc_exit(pS);
      Release(pS);
      MESSAGE_WK& now = k_.Get_Active_Mess();
      // When pS is itself the active message it has already been released; doing it again would
      // move its index by 6 instead of 3.
      if (&now == &pS) return;
      op_proc_exit(now);
      Release(now);
      return;
    }
    default: return;
  }
}

void DemoProcs::demo_proc07(MESSAGE_WK& pS) {
  k_.Obj.KX_ObjMotionStopEx(k_.Obj.pPlayerWk, 129);
  op_proc_exit(pS);
}

void DemoProcs::demo_proc08(MESSAGE_WK& pS) {
  if (k_.DemoScene().demo_proc08) k_.DemoScene().demo_proc08(k_, pS.all_work[0] == 255 ? 255 : pS.all_work[0] & 0xFF);
  op_proc_exit(pS);
}

void DemoProcs::demo_proc09(MESSAGE_WK& pS) {
  if (OBJ_WORK* pl = k_.Obj.pPlayerWk) {
    // The cast lets a script give negative positions in unsigned words: 0xFFF0 becomes -16.
    pl->pos_x = static_cast<std::int16_t>(pS.all_work[0]);
    pl->pos_y = static_cast<std::int16_t>(pS.all_work[1]);
  }
  op_proc_exit(pS);
}

// The wrap; past its six motions the scenario's body logs and makes nothing.
void DemoProcs::demo_proc0a(MESSAGE_WK& pS) {
  if (k_.DemoScene().demo_proc0a) k_.DemoScene().demo_proc0a(k_, pS.all_work[0], pS.all_work[1]);
  op_proc_exit(pS);
}

void DemoProcs::demo_proc0b(MESSAGE_WK& pS) {
  // Holds the script, with nothing changed, until the room-in bit has been cleared elsewhere.
  if (k_.Gwk.Status_flag[0] & Korvex::STSF_VERIR_ROOMIN) return;
  Release(pS);
  op_proc_exit(pS);
}

void DemoProcs::demo_proc0c(MESSAGE_WK& pS) {
  k_.Bg.Bgcnt_set(3);
  k_.Reg.DISPCNT &= ~DISP_BG2;
  k_.Reg.BG2HOFS = k_.Reg.BG2VOFS = 0;
  k_.Obj.KX_ObjKill(216);
  k_.Obj.KX_ObjKill(217);
  k_.Se_stop(121, 30);
  op_proc_exit(pS);
}

void DemoProcs::demo_proc0e(MESSAGE_WK& pS) {
  k_.Obj.KX_ObjMotionStopEx(k_.KX_FindObjWork(pS.all_work[0]), pS.all_work[1] & 0xFF);
  op_proc_exit(pS);
}

// Fade of the story screen to black: a 24-frame cross-fade, then BLDY stepped up to 16.
void DemoProcs::demo_proc0f(MESSAGE_WK& pS) {
  auto& r = k_.Reg;
  auto& g = k_.Gwk;
  auto& a0 = pS.all_work[0];
  switch (pS.op_work[0]) {
    case 0:
      r.BLDALPHA = 0x0F18;
      pS.op_work[1] = 0;
      // Both arguments are saved for the later darkening before all_work[0] is reused as the
      // cross-fade's calls per step.
      g.Fade_time = static_cast<std::uint8_t>(pS.all_work[0] & 0xFF);
      g.Fade_speed = static_cast<std::uint8_t>(pS.all_work[1] & 0xFF);
      a0 = 1;
      pS.op_work[0] = 1;
      return;
    case 1: {
      if (a0 == 0) a0 = 1;  // a restored work may hold any a0
      pS.op_work[1] += 1;
      // The low byte of BLDALPHA drops by one every a0 calls. With a0 at 1, call 1 writes 0x0F17
      // and call 24 writes 0x0F00; call 25 falls through to remove the layer.
      if (pS.op_work[1] <= 24u * a0) {
        r.BLDALPHA = static_cast<std::uint16_t>(0x0F18 - pS.op_work[1] / a0);
        return;
      }
      r.DISPCNT &= ~DISP_BG2;
      k_.Bg.Bgcnt_set(3);
      k_.Bgwk[0].Bg_trans_flag &= ~0x10;
      k_.Bg2_buff.fill(0);
      r.BG2HOFS = 8, r.BG2VOFS = 0;
      r.BLDALPHA = 0x071F;
      // Takes layer 2 out of the first blend targets (bit 2) and puts it among the second (bit
      // 10). demo_proc12 writes the same resting values, so change the two together.
      r.BLDCNT = static_cast<std::uint16_t>((r.BLDCNT & ~4) | 0x400);
      k_.Vram_trans_set_clear(Layer::VTD_GXS_LOADBG2SCR);
      SetBlendReset(k_);
      pS.op_work[0] = 2;
      return;
    }
    default: {
      r.BLDCNT = 0x00DF;
      const std::uint16_t from = r.BLDY & 0x1F;
      if (g.Fade_speed != 0 && ++g.Fade_timer >= g.Fade_time) {
        g.Fade_timer = 0;
        const unsigned next = from + g.Fade_speed;
        // A step that can never meet 16 by wrapping ends at 16 when it would wrap.
        const unsigned gcd = std::gcd(static_cast<unsigned>(g.Fade_speed), 32u);
        // Steps modulo 32 reach 16 just when gcd(speed, 32) divides the distance to it. From 0
        // with speed 6 the level runs 6, 12, 18, 24, 30, 4, 10, 16, so wrapping is allowed. From 2
        // with speed 4 it would run 6, 10 and on to 30 and then wrap to 2 forever, so the step
        // that reaches 34 is set to 16.
        const bool meets16 = ((16u + 32u - from) % gcd) == 0;
        r.BLDY = static_cast<std::uint16_t>(!meets16 && next >= 32 ? 16 : next & 0x1F);
      }
      // A speed of 0 would never move the level, so it goes straight to 16 and the script
      // continues.
      if ((r.BLDY & 0x1F) == 16 || g.Fade_speed == 0) {
        r.BLDY = 16;
        g.Fade_timer = -1;
        k_.Obj.KX_ObjKill(OBJID_MALLET_A);
        k_.Obj.KX_ObjKill(OBJID_MALLET_B);
        MoveNextScript(pS);
      }
      return;
    }
  }
}

// Loads the mallet picture with layer 2 switched off, so it stays unseen until a strike turns the
// layer on.
void DemoProcs::Mallet_Init() {
  k_.Quake_off();
  k_.Reg.DISPCNT &= ~DISP_BG2;
  k_.Reg.BG2VOFS = 0, k_.Reg.BG2HOFS = 8;
  k_.Vram_trans_set_bg(MALLET_BG, Layer::VTD_GXS_LOADBG2SCR, 8, 0);
  // Sound banks load their clips on demand: nothing to load here.
}

void DemoProcs::mallet_sub(MESSAGE_WK& pS) {
  k_.Reg.DISPCNT |= DISP_BG2;
  k_.Se_play(pS.all_work[0] != 0 ? 21 : 19);
  auto& sf = k_.Gwk.Status_flag[0];
  // The scroll offsets are kept just when no quake is running. During one they may hold shaken
  // values, and saving those would lose the true resting position. Each strike still restarts the
  // timer at 10.
  if (!(sf & Korvex::STSF_QUAKE_ON)) {
    const auto& r = k_.Reg;
    const bool upper = pS.mes_type == 0;
    pS.bg0_keep_h = upper ? r.BG0HOFS : r.BG0HOFS2, pS.bg0_keep_v = upper ? r.BG0VOFS : r.BG0VOFS2;
    pS.bg1_keep_h = upper ? r.BG1HOFS : r.BG1HOFS2, pS.bg1_keep_v = upper ? r.BG1VOFS : r.BG1VOFS2;
    pS.bg2_keep_h = upper ? r.BG2HOFS : r.BG2HOFS2, pS.bg2_keep_v = upper ? r.BG2VOFS : r.BG2VOFS2;
    pS.bg3_keep_h = upper ? r.BG3HOFS : r.BG3HOFS2, pS.bg3_keep_v = upper ? r.BG3VOFS : r.BG3VOFS2;
  }
  k_.Gwk.Quake_timer = 10;
  sf |= Korvex::STSF_QUAKE_ON;
  k_.Gwk.Quake_power = 1;
}

void DemoProcs::mallet_finish(MESSAGE_WK& pS) {
  Release(pS);
  // op_proc_exit is not used here because op_para is to stay as it is; slots 0 to 6 are cleared
  // and slot 7 carries the signal that the strike is over.
  std::fill(pS.op_work.begin(), pS.op_work.begin() + 7, std::uint16_t{0});
  pS.op_work[7] = SIGNAL_MALLET;
  pS.op_workno = DONE;
}

void DemoProcs::MalletFirstStrike(MESSAGE_WK& pS) {
  mallet_sub(pS);
  k_.Bgwk[0].Bg_trans_flag |= 0x10;
  k_.Reg.DISPCNT |= DISP_BG2;
  k_.Reg.BLDCNT = 0x1946;
  // This is the blend level from which demo_proc0f starts its cross-fade, so the picture does not
  // jump in strength when the fade takes over.
  k_.Reg.BLDALPHA = 0x0F18;
  SetBlendEnable(k_);
}

// Returns true on the call that did the set-up, and the caller then stops for that call. Counting
// therefore starts at 1 on the next one, and a strike at 22 falls 22 calls after the set-up.
bool DemoProcs::MalletStart(MESSAGE_WK& pS) {
  if (pS.op_work[0] != 0) return false;
  k_.Bg.Bgcnt_set(8);
  Mallet_Init();
  pS.op_work[0] = 1, pS.op_work[1] = 0;
  return true;
}

void DemoProcs::demo_proc11(MESSAGE_WK& pS) {
  if (MalletStart(pS)) return;
  if (++pS.op_work[1] == 22) {
    MalletFirstStrike(pS);
    mallet_finish(pS);
  }
}

void DemoProcs::demo_proc13(MESSAGE_WK& pS) {
  if (MalletStart(pS)) return;
  // The picture shows from 22 to 32 and from 44 to 54, then comes back at 67 and stays on when the
  // procedure ends. Blending is set by the first strike alone; the later ones rely on it and just
  // turn the layer on again.
  switch (++pS.op_work[1]) {
    case 22: MalletFirstStrike(pS); break;
    case 32:
    case 54: k_.Reg.DISPCNT &= ~DISP_BG2; break;
    case 44: mallet_sub(pS); break;
    case 67:
      mallet_sub(pS);
      mallet_finish(pS);
      break;
    default: break;
  }
}

void DemoProcs::demo_proc12(MESSAGE_WK& pS) {
  auto& r = k_.Reg;
  k_.Vram_trans_set_clear(Layer::VTD_GXS_LOADBG2SCR);
  k_.Bg2_buff.fill(0);
  k_.Bg.Bgcnt_set(3);
  k_.Bgwk[0].Bg_trans_flag &= ~0x10;
  r.BLDALPHA = 0x071F;
  r.BG2HOFS = 8, r.BG2VOFS = 0;
  r.BLDCNT = static_cast<std::uint16_t>((r.BLDCNT & ~4) | 0x400);
  r.DISPCNT &= ~DISP_BG2;
  k_.Obj.KX_ObjKill(OBJID_MALLET_A);
  k_.Obj.KX_ObjKill(OBJID_MALLET_B);
  SetBlendReset(k_);
  op_proc_exit(pS);
}

namespace {

// Screen size, area over, screen base, colour mode, mosaic, char base, priority.
constexpr std::uint16_t Bg3Cnt(int size, int colour) {
  // Size and colour mode are the parts that vary: Bg3Cnt(0, 0) is 0x064B for the noise and
  // Bg3Cnt(1, 1) is 0x46CB for the room picture.
  return static_cast<std::uint16_t>((size << 14) | (0 << 13) | (6 << 8) | (colour << 7) | (1 << 6) | (2 << 2) | 3);
}

}  // namespace

// Noise burst of a1 frames.
void DemoProcs::demo_proc14(MESSAGE_WK& pS) {
  auto& r = k_.Reg;
  auto& a = pS.all_work;
  // Here all_work holds the progress: a[0] is the step, a[1] the length and a[2] the frames done.
  // A length of 0 starts the sound and stops it on the next call without scrolling.
  switch (a[0]) {
    case 0:
      r.BG3CNT = Bg3Cnt(0, 0);
      k_.Vram_trans_set(Layer::VpacFh_2D, Layer::PACKAGE_VPAC_2D_CHR, kx::tables::CKEY2D_CHR_OP408_04,
                        Layer::VTD_GXS_LOADBG3CHAR, 0, 0);
      k_.Se_play(200);
      a[0] = 1;
      return;
    case 1:
      if (a[2] >= a[1]) {
        a[0] = 2;
        k_.Se_stop(200, 0);
        return;
      }
      // New offsets are drawn when the system timer is a multiple of 4, so each random position
      // normally holds for four ticks.
      if ((k_.Gwk.System_timer & 3) == 0) {
        r.BG3VOFS = static_cast<std::uint16_t>(Rng().Range(0, 256));
        r.BG3HOFS = static_cast<std::uint16_t>(Rng().Range(0, 192));
      }
      a[2] += 1;
      return;
    default:
      r.BG3VOFS = r.BG3HOFS = 8;
      r.BG3CNT = Bg3Cnt(1, 1);
      k_.Bg.BG256_init();
      // The noise took the picture's own layer: the room's picture is loaded again.
      k_.Bgwk[0].Bg256_rno_0 = 1;
      // op_proc_exit does not touch all_work, so the step and counter are cleared by hand; a step
      // left at 2 would send a later run straight to this clean-up.
      a[0] = a[1] = a[2] = 0;
      Release(pS);
      op_proc_exit(pS);
      return;
  }
}

void DemoProcs::demo_proc3a(MESSAGE_WK& pS) {
  auto& sf = k_.Gwk.Status_flag[0];
  sf = pS.all_work[0] != 0 ? (sf | Korvex::STSF_SAVE_OFF) : (sf & ~Korvex::STSF_SAVE_OFF);
}

void DemoProcs::demo_proc3d(MESSAGE_WK& pS) {
  // This bit stays set after the procedure ends, until demo_proc3e clears it.
  pS.status |= 0x10000;
  op_proc_exit(pS);
}

void DemoProcs::demo_proc3e(MESSAGE_WK& pS) {
  pS.status &= ~0x10000u;
  op_proc_exit(pS);
}

void DemoProcs::icon_force_close() {
  // Works on the active message, which need not be the one running the procedure. Its mes_type
  // picks the icon object, 0x90 for 0 and 0x91 otherwise.
  MESSAGE_WK& m = k_.Get_Active_Mess();
  k_.Obj.KX_ObjKill(m.mes_type != 0 ? (OBJID_EVIDENCE_ICON | 1) : OBJID_EVIDENCE_ICON);
  m.Item_rno_0 = 0;
  m.Item_win_status = 2;
  m.Item_win_width = 0;
}

void DemoProcs::demo_proc43(MESSAGE_WK& pS) {
  icon_force_close();
  op_proc_exit(pS);
}

// Reuses a living object before making one, so asking again for the same overlay does not create a
// second.
OBJ_WORK* DemoProcs::FindOrGetObjWork(std::uint32_t objId) {
  if (OBJ_WORK* w = k_.KX_FindObjWork(objId)) return w;
  return k_.Obj.KX_ObjSet(objId);
}

// Draws the cut-in for slide count n, from 0 to 24. At 24 on a screen with Language_flag 0, the
// plate is at 148 - 24 = 124, the cut-in object at 96, BG1VOFS at 6 and the darkening at its cap
// of 18.
void DemoProcs::CutInCommon(MESSAGE_WK& pS, std::uint16_t id) {
  auto& r = k_.Reg;
  const std::uint16_t n = pS.op_work[0];
  const auto vofs = static_cast<std::uint16_t>(n / 4);
  // Compared before the register is overwritten. As n / 4 changes once in four counts, the text
  // offset is passed on at 4, 8 and so on up to 24, not on each call.
  const bool changed = r.BG1VOFS != vofs;
  r.BG1VOFS = vofs;
  pS.plate_pos_y = static_cast<std::int16_t>(PlateY(k_) - n);
  if (changed) k_.SetOffsetMessageManager(0, n);
  if (OBJ_WORK* w = k_.KX_FindObjWork(id)) w->pos_y = static_cast<std::int16_t>(120 - n);
  const std::uint16_t level = std::min<std::uint16_t>(n, 18);
  pS.op_work[1] = level;
  const std::uint16_t bg = k_.Bgwk[0].Bg256_no;
  // With no picture loaded, or with all_work[1] at 4, the background keeps its colours; the table
  // is still darkened.
  if (bg != BG_NONE && pS.all_work[1] != 4) k_.FadeLinks.Bg256_monochrome(bg, level, 3, 0);
  if (const OBJ_WORK* pl = k_.Obj.pPlayerWk; pl && (pl->be_flag & BE_SPEAKING))
    k_.FadeLinks.Char_monochrome(level, 3);
  k_.FadeLinks.Table_monochrome(0, level, 3);
}

// Cut-in: the message window slides up over a darkened story screen until the next message.
void DemoProcs::demo_proc65(MESSAGE_WK& pS) {
  auto& r = k_.Reg;
  auto& g = k_.Gwk;
  // The id is worked out afresh on each call and not stored. The closing call removes the right
  // object only if its argument and STSF_BREVAN still lead to the id used at the opening.
  const std::uint16_t id = CutInObjId(pS.all_work[1], g.Status_flag[0]);
  if (pS.all_work[0] == 255) {
    if (k_.Bgwk[0].Bg256_no != BG_NONE) {
      g.SpEf_status = 4, g.SpEf_sw = 3, g.SpEf_timer = 0, g.SpEf_time = 1, g.SpEf_speed = 1;
    }
    if (OBJ_WORK* o = k_.KX_FindObjWork(0)) o->be_flag &= ~0x100u;
    pS.plate_pos_y = static_cast<std::int16_t>(PlateY(k_));
    r.BG1VOFS = 0;
    k_.SetOffsetMessageManager(0, 0);
    k_.Obj.KX_ObjKill(id);
    k_.Obj.KX_ObjKill(OBJID_CUT_IN_BACK);
    r.DISPCNT |= DISP_WIN0;
    r.WIN0H = 255, r.WIN0V = 95, r.WININ = 0x1F1F, r.WINOUT = 0x3F3F;
    g.Comeback_flag &= ~1u;
    op_proc_exit(pS);
    return;
  }
  if (pS.all_work[0] != 0) return;
  auto& a2 = pS.all_work[2];
  // all_work[2] is the step: 0 sets up, 1 slides for 24 calls, and above that the script is
  // released. The first two also fall through to CutInCommon, so the set-up call already draws
  // count 0.
  if (a2 == 0) {
    g.Comeback_flag |= 1;
    k_.Quake_off();
    r.DISPCNT &= ~DISP_WIN0;
    r.WIN0H = r.WIN0V = r.WININ = r.WINOUT = 0;
    k_.Obj.KX_ObjMotionStopEx(k_.Obj.pPlayerWk, 129);
    pS.op_work[0] = 0;
    k_.Obj.KX_ObjSet(id);
    icon_force_close();
    a2 = 1;
  } else if (a2 == 1) {
    if (++pS.op_work[0] > 23) {
      pS.op_work[0] = 24;
      k_.Obj.KX_ObjSet(OBJID_CUT_IN_BACK);
      a2 = 2;
    }
  } else {
    MoveNextScript(pS);
    // Written after MoveNextScript, which clears op_work and would wipe the signal.
    pS.op_work[7] = SIGNAL_CUT_IN_END;
    return;
  }
  CutInCommon(pS, id);
}

void DemoProcs::demo_proc67(MESSAGE_WK& pS) {
  // The value 2 is a command to clear the layer's characters and leaves the sub-window flag as it
  // was; other values are stored in that flag.
  if (pS.all_work[0] == 2) k_.Vram_trans_set_clear(Layer::VTD_GX_LOADBG3CHAR);
  else k_.Bgwk[0].Bg256_subwin_flag = static_cast<std::uint8_t>(pS.all_work[0]);
  op_proc_exit(pS);
}

void DemoProcs::demo_proc68(MESSAGE_WK& pS) {
  k_.Message_active_win_set(pS.all_work[0]);
  op_proc_exit(pS);
}

// Moves a title card one step per call and returns 1 when it is over. The step and timer belong to
// the caller and must both start from 0. Window type 0 uses the first fade and screen, any other
// type the second.
int DemoProcs::demo_SetTitle(std::uint8_t WinType, std::uint16_t no, std::uint16_t& step, std::uint16_t& timer,
                             int use_master_fade) {
  const bool lower = WinType != 0;
  auto fade = [&](std::uint32_t master, std::uint32_t blend) {
    const std::uint32_t kind = use_master_fade ? master : blend;
    if (lower) k_.Fade.Fade_set2(kind, 4, 1, 31);
    else k_.Fade.Fade_set(kind, 4, 1, 31);
  };
  const bool fading = lower ? k_.Gwk.Fade_status2 != 0 : k_.Gwk.Fade_status != 0;
  const int type = lower ? Layer::VTD_GX_LOADBG3SCR : Layer::VTD_GXS_LOADBG3SCR;
  OBJ_WORK* title = k_.KX_FindObjWork(OBJID_TITLE);
  if (title) title->free32().Set(3, step < 4 ? 1 : 0);
  switch (step) {
    case 0:
      if (lower) k_.sw_bar_init();
      k_.Vram_trans_set_bg(no, type, 0, 0);
      fade(7, 1);
      timer = 0;
      step = 1;
      return 0;
    case 1:
      if (!fading) step = 2;
      return 0;
    case 2:
      // Counts calls after the fade-in has ended, so the 90 frames are full-strength picture time.
      if (++timer < 90) return 0;
      fade(8, 2);
      step = 3;
      return 0;
    case 3:
      // The picture is cleared after the fade-out has finished; clearing it earlier would make it
      // vanish in mid-fade. Step 4 still returns 0 here, and the next call reports the end.
      if (fading) return 0;
      k_.Vram_trans_set_clear(type);
      step = 4;
      if (title) title->free32().Set(3, 0);
      return 0;
    default: return 1;
  }
}

// Title card: one of four pictures faded in, held 90 frames and faded out while the script waits.
void DemoProcs::demo_proc71(MESSAGE_WK& pS) {
  static constexpr std::array<std::uint16_t, 4> kPictures{16, 17, 18, 19};
  const std::uint16_t a0 = pS.all_work[0];
  const std::uint16_t no = a0 < kPictures.size() ? kPictures[a0] : BG_NONE;
  // Runs once, since demo_SetTitle raises op_work[0] to 1 in this same call. The old op_flg is
  // parked in op_work[2] while the low bits are set to 1 to hold the script.
  if (pS.op_work[0] == 0) {
    k_.Reg.DISPCNT2 &= ~0x400u;
    k_.Reg.DISPCNT2 |= 0x800u;
    if (a0 != 0) k_.SwWk.Srtn[4].Rno_0 = 0;
    pS.op_work[2] = pS.op_flg;
    pS.op_flg = static_cast<std::uint8_t>((pS.op_flg & 0xF0) | 1);
  }
  if (demo_SetTitle(k_.Bgwk[1].win_type, no, pS.op_work[0], pS.op_work[1], 0) == 1) {
    // Restored before op_proc_exit, which clears the op_work slot holding the saved flag.
    pS.op_flg = static_cast<std::uint8_t>(pS.op_work[2]);
    op_proc_exit(pS);
  }
}

void DemoProcs::demo_proc72(MESSAGE_WK& pS) {
  // Kind 2 is the fade-out that demo_SetTitle uses, and kind 1 in demo_proc73 the matching
  // fade-in, both on the second screen.
  k_.Fade.Fade_set2(2, pS.all_work[0], pS.all_work[1], pS.all_work[2]);
  op_proc_exit(pS);
}

void DemoProcs::demo_proc73(MESSAGE_WK& pS) {
  k_.Fade.Fade_set2(1, pS.all_work[0], pS.all_work[1], pS.all_work[2]);
  op_proc_exit(pS);
}

void DemoProcs::demo_proc77(MESSAGE_WK& pS) {
  k_.Quake_off();
  op_proc_exit(pS);
}

void DemoProcs::demo_proc78(MESSAGE_WK& pS) {
  const std::uint16_t a0 = pS.all_work[0];
  if (pS.op_work[0] == 0) {
    k_.Guruguru.GuruGuruBG_set(a0, pS.all_work[1]);
    if (a0 != 2) {
      op_proc_exit(pS);
      return;
    }
    pS.op_work[0] = 1;
    return;
  }
  // With argument 2 the script is held here. This method does not raise the step past 1 itself, so
  // the wait lasts until op_work[0] is changed from elsewhere.
  if (pS.op_work[0] == 1) return;
  pS.op_flg &= 0xF0;
  // The low bits are already gone, so a value above 15 means that one of the high four bits is
  // set.
  if (pS.op_flg > 15 || a0 == 2) pS.index += 3;
  op_proc_exit(pS);
}

void DemoProcs::demo_proc79(MESSAGE_WK& pS) {
  if (k_.GuruGuruWork.status != 0) return;
  Release(pS);
  op_proc_exit(pS);
}

void DemoProcs::demo_proc7a(MESSAGE_WK& pS) {
  auto show = [this](std::uint16_t cell, std::uint8_t flip) {
    if (OBJ_WORK* w = FindOrGetObjWork(OBJID_OVERLAY_A)) {
      k_.Obj.KX_ObjMotionSetEx(w, cell, true);
      w->hv_flip = flip;
    }
  };
  switch (pS.all_work[0]) {
    case 0:
      k_.Obj.KX_ObjKill(OBJID_OVERLAY_A);
      k_.Obj.KX_ObjKill(OBJID_OVERLAY_B);
      break;
    case 1:
      show(0, 0);
      k_.Obj.KX_ObjKill(OBJID_OVERLAY_B);
      break;
    case 2:
    case 3:
      // Modes 2 and 3 share cell 1, and 3 mirrors it through hv_flip. Mode 1 sets the flip back to
      // 0, because the object may be left over from mode 3.
      show(1, pS.all_work[0] == 3 ? 1 : 0);
      FindOrGetObjWork(OBJID_OVERLAY_B);
      break;
    default: break;
  }
}

}  // namespace kx::cinema
