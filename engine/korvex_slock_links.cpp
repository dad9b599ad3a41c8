/*
 * Carries the secret lock's requests to the engine, mostly as one forwarded call each, with
 * arguments narrowed to the widths the engine takes. Everything acts on the one Korvex behind k_,
 * so its global work, backgrounds and message works are shared with the rest of the game. The only
 * state held here serves a lock number out of range: an empty lock to read and the last number
 * logged. The last method runs the other way, from the background's links into the secret lock.
 */
#include "engine/korvex_slock_links.h"

#include <string>

#include "display/cell/nitro_cell_drawer.h"
#include "engine/korvex.h"
#include "platform/log.h"

KorvexSlockLinks::Lock KorvexSlockLinks::CurrentLock() {
  const std::uint8_t no = k_.Gwk.slock_no;
  if (no < k_.Gwk.slock.size()) return {k_.Gwk.slock[no].key_num, k_.Gwk.slock[no].level};
  // Only the latest bad number is remembered, so 7, 7, 9, 7 is logged three times. The starting -1
  // matches no 8-bit number, so the first bad one is logged.
  if (no != lastBadSlockNo_) plat::LogError("secret lock " + std::to_string(no) + " is past the five locks");
  lastBadSlockNo_ = no;
  none_.Clear();
  return {none_.key_num, none_.level};
}

void KorvexSlockLinks::Fade_set(std::uint32_t kind, std::uint32_t time, std::uint32_t speed, std::uint32_t object) {
  k_.Fade.Fade_set(kind, time, speed, object);
}

void KorvexSlockLinks::Quake_off() { k_.Quake_off(); }

void KorvexSlockLinks::Bg256_NegaPosi(int level) {
  k_.Color.Bg256_NegaPosi(static_cast<std::uint16_t>(level), k_.Bgwk[0].Bg256_no);
}

void KorvexSlockLinks::UpdateBGBlend(std::uint16_t bldcnt, std::uint16_t bldalpha, std::uint16_t bldy) {
  // Without a story screen the request is dropped, and nothing replays it later.
  if (auto* story = k_.G2S()) story->UpdateBGBlend(bldcnt, bldalpha, bldy);
}

void KorvexSlockLinks::ResetBGBlend() {
  if (auto* story = k_.G2S()) story->ResetBGBlend();
}

void KorvexSlockLinks::ClearStoryDrawer(int transType) { k_.Vram_trans_set_clear(transType); }

void KorvexSlockLinks::Bgcnt_set(int preset) { k_.Bg.Bgcnt_set(preset); }

// Changes just the given bits: from 9, switching 8 off leaves 1 and switching 2 on gives 11. Bits
// above the low eight are lost in the cast.
void KorvexSlockLinks::SetBgTransFlag(std::uint32_t bits, bool on) {
  auto& flag = k_.Bgwk[0].Bg_trans_flag;
  flag = static_cast<std::uint8_t>(on ? flag | bits : flag & ~bits);
}

std::uint32_t KorvexSlockLinks::BgAttr(std::uint16_t bg_no) { return kx::nitro::KorvexBg::BG256_info(bg_no); }

void KorvexSlockLinks::Bg256_expansion_all(std::uint16_t bg_no) { k_.Bg.Bg256_expansion_all(k_.Bgwk[0], bg_no); }

void KorvexSlockLinks::Bg256_set3(std::uint16_t bg_no, int mode) {
  k_.Bg.Bg256_set3(k_.Bgwk[0], bg_no, static_cast<std::uint8_t>(mode));
}

void KorvexSlockLinks::SetMessKeep(bool active, int bg, std::uint16_t h, std::uint16_t v) {
  // Mess2 is used only when the caller asks for the active window and that window is the second;
  // in the other cases the offsets go to Mess. Background 1 has no kept offsets here and is
  // ignored.
  kx::engine::MESSAGE_WK& m = active && k_.Gwk.Mess_active_win != 0 ? k_.Mess2 : k_.Mess;
  switch (bg) {
    case 0: m.bg0_keep_h = h, m.bg0_keep_v = v; break;
    case 2: m.bg2_keep_h = h, m.bg2_keep_v = v; break;
    case 3: m.bg3_keep_h = h, m.bg3_keep_v = v; break;
    default: break;
  }
}

kx::nitro::OBJ_WORK* KorvexSlockLinks::KX_ObjSet(std::uint32_t id) { return k_.Obj.KX_ObjSet(id); }

kx::nitro::OBJ_WORK* KorvexSlockLinks::FindObj(std::uint16_t obj_id) { return k_.KX_FindObjWork(obj_id); }

void KorvexSlockLinks::KillObjs(std::uint16_t obj_id) { k_.Obj.KX_ObjKill(obj_id); }

void KorvexSlockLinks::SetCellPrio(kx::nitro::OBJ_WORK& w, int bgPrio, int objPrio) {
  w.pCellAnim.info.bgPrio = static_cast<std::uint8_t>(bgPrio);
  w.pCellAnim.info.objPrio = static_cast<std::uint8_t>(objPrio);
}

void KorvexSlockLinks::Se_play(std::uint32_t se_no) { k_.Se_play(se_no); }

void KorvexSlockLinks::Se_stop(std::uint32_t se_no, int fadeFrames) {
  k_.Se_stop(se_no, static_cast<std::uint32_t>(fadeFrames));
}

bool KorvexSlockLinks::CellAnimPlaying(const kx::nitro::KX_CellAnimCtrl& c) {
  // A cell without an animation control counts as finished, so a wait for its end does not hang.
  return c.animCtrl && c.animCtrl->IsAnimPlaying();
}

bool KorvexSlockLinks::KX_CellAnimSeqMove(kx::nitro::KX_CellAnimCtrl& c) { return k_.KX_CellAnimSeqMove(c); }

void KorvexSlockLinks::VnsCellRegistOT(kx::nitro::KX_CellAnimCtrl& c) { k_.KX_CellAnimRegistOT(c); }

void KorvexBgLinks::SlockStartPause() { k_.Slock.SlockStartPause(); }
