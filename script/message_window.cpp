// The message windows: their picture on background 1 of the window's screen, the slide in
// and out, the text plate's clearing, the name plate and the "next" arrow.
#include <string>

#include "app/framework/tln_scene_assets.h"
#include "display/nitro/packaged_texture.h"
#include "engine/korvex.h"
#include "platform/log.h"
#include "script/script_error_log.h"

namespace {
// Bit 9 of the display control register switches background 1 on; NamePlateUpdate tests the same
// bit to hide the plate.
constexpr std::uint32_t DISP_BG1_ON = 0x200;
constexpr std::uint16_t BG1VOFS_HIDDEN = 447;
constexpr std::uint8_t BG1_TRANS = 0x2;
constexpr int OBJDEF_ARROW_UPPER = 1, OBJDEF_ARROW_LOWER = 2;
}  // namespace

// Both flags are dropped before the type is checked, so even an unknown type clears them;
// Mess_window_main raises them again when the slide in ends. The range test relies on the four
// window states being numbered in a row. Closing does not slide: the layer is switched off and
// parked at once.
void Korvex::Mess_window_set(std::uint32_t type) {
  MESSAGE_WK& w = Get_Active_Mess();
  Gwk.Mess_move_flag = 0;
  w.Mess_trans_flag = 0;
  if (type < ST_MES_WIN_IN || type > ST_MES_WIN_DOWN) return;
  if (type == ST_MES_WIN_OUT || type == ST_MES_WIN_DOWN) {
    Bg.Bgcnt_set(kx::nitro::KorvexBg::CNT_BG1);
    Reg.DISPCNT &= ~DISP_BG1_ON;
    Reg.BG1VOFS = BG1VOFS_HIDDEN;
    w.mess_win_rno = ST_MES_WIN_DISP_OUT;
    return;
  }
  // The slide runs on the story screen's registers, so it is the main window that opens.
  Mess.mess_win_rno = ST_MES_WIN_IN;
  Reg.DISPCNT |= DISP_BG1_ON;
  Bg.Bgcnt_set(kx::nitro::KorvexBg::CNT_BG1_1);
  Reg.BG1VOFS = BG1VOFS_HIDDEN;
  Mess_win_name_set(w, PL_NO_NAME, 0);
  Tantei.menu_rno = 3;
}

void Korvex::Mess_window_main() {
  MESSAGE_WK& w = Get_Active_Mess();
  switch (w.mess_win_rno) {
    case ST_MES_WIN_IN:
    case ST_MES_WIN_UP:
      // Nine bits of scroll wrap at 512. From 447 the offset climbs 451, 455 and so on to 511,
      // then wraps to 3 on the 17th call, which ends the slide and is snapped to 0.
      Reg.BG1VOFS = static_cast<std::uint16_t>((Reg.BG1VOFS + 4) & 0x1FF);
      if (Reg.BG1VOFS > 446) return;
      Bg.Bgcnt_set(kx::nitro::KorvexBg::CNT_BG1);
      Gwk.Mess_move_flag = 1;
      w.Mess_trans_flag = 1;
      Reg.BG1VOFS = 0;
      w.mess_win_rno = ST_MES_WIN_DISP_IN;
      return;
    case ST_MES_WIN_OUT:
    case ST_MES_WIN_DOWN:
      // From 0 the offset wraps to 508 and falls to 448 on the 16th call; the 17th gives 444,
      // which ends the slide and parks the layer at its hidden offset.
      Reg.BG1VOFS = static_cast<std::uint16_t>((Reg.BG1VOFS - 4) & 0x1FF);
      if (Reg.BG1VOFS > 447) return;
      Bg.Bgcnt_set(kx::nitro::KorvexBg::CNT_BG1);
      Reg.DISPCNT &= ~DISP_BG1_ON;
      Reg.BG1VOFS = BG1VOFS_HIDDEN;
      w.mess_win_rno = ST_MES_WIN_DISP_OUT;
      return;
    default:
      return;
  }
}

// Numbers above PL_NO_NAME2 show a plate and leave the window picture alone. The rest redraw the
// window with its no-name picture and hide the plate. A number past PL_NAME_MAX is logged and
// changes nothing, not even the stored name.
void Korvex::Mess_win_name_set(MESSAGE_WK& pMess, std::uint32_t name_no, std::uint32_t name_set) {
  // The scripts' speaker numbers index the plate atlas: one past it would name no sprite.
  if (name_no > PL_NAME_MAX) {
    kx::script::ScriptError("name plate " + std::to_string(name_no) + " does not exist; ignored");
    return;
  }
  if (!namePlate) namePlate = std::make_unique<kx::script::NamePlate>();
  Gwk.win_name_no = static_cast<std::uint8_t>(name_no);
  Gwk.win_name_set = static_cast<std::uint8_t>(name_set);
  if (name_no > PL_NO_NAME2) {
    if (pMess.mes_type != 0) Bgwk[1].Bg_trans_flag |= BG1_TRANS;
    namePlate->SetVisible(true);
    namePlate->SetNameNo(name_no);
    return;
  }
  Mess_win_clear(pMess);
  Mess_win_set2(pMess, true);
  namePlate->SetVisible(false);
}

void Korvex::Mess_win_set(MESSAGE_WK& pMess, bool isNoName) {
  Mess_win_clear(pMess);
  Mess_win_set2(pMess, isNoName);
}

// Window type 0 lives on the G2S screen and any other type on G2. Without that screen or its layer
// nothing happens, and the plate is not hidden either.
void Korvex::Mess_win_clear(MESSAGE_WK& pMess) {
  NitroGraphic2D* engine = pMess.mes_type == 0 ? G2S() : G2();
  if (!engine || !engine->BG[1]) return;
  if (namePlate) namePlate->SetVisible(false);
  engine->BG[1]->Clear();
}

void Korvex::Mess_win_set2(MESSAGE_WK& pMess, bool isNoName) {
  NitroGraphic2D* engine = pMess.mes_type == 0 ? G2S() : G2();
  if (!engine || !engine->BG[1]) return;
  if (pMess.mes_type != 0) Bgwk[1].Bg_trans_flag |= BG1_TRANS;
  engine->BG[1]->SetTexture(GetMessageWindowTexture(isNoName, false));
  engine->BG[1]->SetBlendVal(0);
}

// Keeps one picture, the last loaded, under its path; no name and not wide gives
// "_Message/NoName_4_3_MessageWindow". Switching between two pictures loads each time, and a path
// is recorded only after a successful load, so a failed one is tried again.
std::shared_ptr<plat::render::Texture> Korvex::GetMessageWindowTexture(bool isNoName, bool isWide) {
  const std::string path =
      std::string("_Message/") + (isNoName ? "NoName_" : "") + (isWide ? "" : "4_3_") + "MessageWindow";
  if (path == texPath) return tex;
  tex = LoadMessageWindowTexture(path);
  if (tex) texPath = path;
  return tex;
}

std::shared_ptr<plat::render::Texture> Korvex::LoadMessageWindowTexture(const std::string& path) {
  // An asset that is found but has no texture also falls through to the packaged copy.
  if (auto a = TlnSceneAssets::Load<TextureAsset>(path); a && a->texture) return a->texture;
  return kx::nitro::LoadPackagedTexture(path);
}

void Korvex::Moji_plate_clear(MESSAGE_WK&) {
  // The flags of both windows are reset whichever one is passed, since the glyphs go as a whole.
  Mess.plate_set_flag = 0;
  Mess2.plate_set_flag = 0;
  MessageManagerClear();
}

void Korvex::Mess_yajirusi_init(std::uint32_t type) {
  KX_CellAnimInit(msgcurCtrl);
  // Without the screens (an engine object of a test) there is nothing to draw the arrow on.
  if (G2() && G2S()) KX_CellAnimSetup(msgcurCtrl, type != 0 ? OBJDEF_ARROW_LOWER : OBJDEF_ARROW_UPPER);
  // Each call acts only when its own window is the active one, so exactly one of the two moves the
  // arrow off the screen. They follow the setup so that a newly made animation is moved as well.
  Mess_yajirusi_clear();
  Mess2_yajirusi_clear();
}

void Korvex::Mess_yajirusi_clear() {
  if (Gwk.Mess_active_win == 0) yajirusi_clear();
}

void Korvex::Mess2_yajirusi_clear() {
  if (Gwk.Mess_active_win != 0) yajirusi_clear();
}

void Korvex::yajirusi_clear() {
  // Off the screen rather than hidden, so the page wait shows it again by placing it.
  msgcurCtrl.info.posX = 1024;
  msgcurCtrl.info.posY = 768;
  if (msgcurCtrl.animCtrl) msgcurCtrl.animCtrl->SetPos(1024, 768, false);
}

// Undoes yajirusi_clear by giving the arrow a real position, then registers it for drawing. The
// position is kept in 16 bits.
void Korvex::Mess_yajirusi_place(const MESSAGE_WK&, std::int32_t x, std::int32_t y) {
  msgcurCtrl.info.posX = static_cast<std::int16_t>(x);
  msgcurCtrl.info.posY = static_cast<std::int16_t>(y);
  if (msgcurCtrl.animCtrl) msgcurCtrl.animCtrl->SetPos(static_cast<float>(x), static_cast<float>(y), false);
  KX_CellAnimRegistOT(msgcurCtrl);
}

// Keeps the plate attached to its window as the layer scrolls. It can hide the plate when
// background 1 is off but never shows it; that is left to Mess_win_name_set.
void Korvex::NamePlateUpdate() {
  if (!namePlate) return;
  const MESSAGE_WK& w = Get_Active_Mess();
  const bool touch = w.mes_type != 0;
  const std::uint32_t dispcnt = touch ? Reg.DISPCNT2 : Reg.DISPCNT;
  if ((dispcnt & DISP_BG1_ON) == 0) namePlate->SetVisible(false);
  NitroGraphic2D* engine = touch ? G2() : G2S();
  if (engine && engine->Camera) namePlate->SetCameraDepth(static_cast<std::int32_t>(engine->Camera->depth));
  const auto h = static_cast<std::int16_t>(touch ? Reg.BG1HOFS2 : Reg.BG1HOFS);
  const auto v = static_cast<std::int16_t>(touch ? Reg.BG1VOFS2 : Reg.BG1VOFS);
  // Scroll offsets count in units a quarter the size of the plate's, and the signed cast lets
  // 0xFFFC count as -4. An h of 10 moves the plate to x -40, and a v of 447 puts it at y 1788.
  namePlate->UpdatePosition(-4 * h, 4 * v, false);
}

void Korvex::SubmitNamePlate(plat::render::Renderer& renderer) const {
  if (!namePlate) return;
  const NitroGraphic2D* engine = Get_Active_Mess().mes_type != 0 ? G2() : G2S();
  if (engine) namePlate->Submit(renderer, engine->Camera);
}

// Splits the stored speaker into the plate number and the position bit, the latter reduced to 0 or
// 1, and sets the plate again as if the script had just named the speaker.
void Korvex::NamePlateRestore(MESSAGE_WK& mess) {
  Mess_win_name_set(mess, mess.speaker_id & PL_NAME_MASK, (mess.speaker_id & PL_NAME_POS_MASK) != 0 ? 1u : 0u);
}
