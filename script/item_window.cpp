// The item window beside the text: its routine in the frame, the opening width, the four
// frame panels drawn at the end of the frame and the icon's texture.
#include <algorithm>
#include <string>

#include "engine/korvex.h"
#include "platform/log.h"
#include "tables/generated/engine_subwindow_data.h"
#include "script/script_error_log.h"

namespace {
// The effect is a two-bit field and BLD_DOWN contains BLD_UP's bit, so the masked value has to be
// compared whole.
constexpr std::uint16_t BLD_BG1_1ST = 0x2, BLD_EFFECT_MASK = 0xc0, BLD_UP = 0x80, BLD_DOWN = 0xc0;
constexpr std::uint16_t SW_BRIGHT_UP = 2, SW_BRIGHT_DOWN = 3;
constexpr const char* kPanelTexture = "sai_101";
constexpr std::uint8_t RNO0_SAVE_ROUTINE = 10;

// The monochrome rewrite of a textured panel's palette: a brightness step towards white
// (switch 2) or black (switch 3), value 0..31.
void CLUT_To_Monochrome_Poly(kx::graphics::PolyRenderer& r, std::uint16_t value, std::uint16_t sw) {
  const float v = static_cast<float>(value) / 31.0f;
  if (sw == SW_BRIGHT_UP) r.SetBrightness(v);
  else if (sw == SW_BRIGHT_DOWN) r.SetBrightness(-v);
}

// Rows run in pairs: an even index is the left column, an odd one the right, and from index 2 on
// the lower row. The column on the opening side stays put while the other one and the lower row
// are pushed in by c.
template <class Table>
void DrawPanels(Korvex& k, const Korvex::MESSAGE_WK& pMess, const Table& tbl, bool fromRight) {
  const bool upper = pMess.mes_type == 0;
  const auto H = static_cast<std::int16_t>(upper ? k.Reg.BG1HOFS : k.Reg.BG1HOFS2);
  const auto V = static_cast<std::int16_t>(upper ? k.Reg.BG1VOFS : k.Reg.BG1VOFS2);
  // c is how far the panels are pushed together: width 0 gives 34, width 4 gives 17 and width 8
  // gives 0.
  const int c = ((8 - pMess.Item_win_width) * 34) / 8;
  // The upper screen is engine B (type 1), the lower A (type 0).
  const int type = upper ? 1 : 0;
  for (std::size_t i = 0; i < tbl.size(); ++i) {
    const auto& row = tbl[i];
    const int col = static_cast<int>(i & 1);
    // The vertical offset moves x and the horizontal one moves y; the int16 cast above lets an
    // offset such as 0xFFF8 count as -8.
    const int x = fromRight ? row.rect.x + c * (1 - col) - V : row.rect.x - col * c - V;
    const int y = row.rect.y - (i >= 2 ? c : 0) - H;
    k.DrawItemWindowPanel(static_cast<float>(x), static_cast<float>(y), row.sp_id, row.rect.w, row.rect.h, type);
  }
}
}  // namespace

void Korvex::Item_disp_main() {
  MESSAGE_WK& w = Get_Active_Mess();
  const std::uint32_t id = OBJID_ITEM_WIN | (w.mes_type & 1u);
  switch (w.Item_rno_0) {
    case RNO_ITEM_WIN_CLOSE:
      // The icon goes first; the panels then shrink without it over the following calls.
      Obj.KX_ObjKill(id);
      w.Item_win_status = w.Item_pos_x != 0 ? ITEM_WIN_ST_R_L_CLOSE : ITEM_WIN_ST_L_R_CLOSE;
      w.Item_rno_0 = RNO_ITEM_WIN_DISP_CLOSE;
      [[fallthrough]];
    case RNO_ITEM_WIN_DISP_CLOSE:
      item_bg_win_disp(w);
      if (w.Item_win_status == ITEM_WIN_ST_CLOSED) w.Item_rno_0 = RNO_ITEM_WIN_NO_DISP;
      return;
    case RNO_ITEM_WIN_OPEN: {
      Obj.KX_ObjKill(id);
      if (kx::nitro::OBJ_WORK* o = Obj.KX_ObjSet(id)) {
        // Item_char_set finds the object by its id, so it can only run after KX_ObjSet. BE_TRANS
        // is then taken off until the panels stand at full width.
        Item_char_set(w);
        const auto& r = (w.Item_pos_x != 0 ? kx::tables::item_win_icon_3d_tbl_r : kx::tables::item_win_icon_3d_tbl_l)[0].rect;
        o->pos_x = static_cast<std::int16_t>(r.x + r.w / 2);
        o->pos_y = static_cast<std::int16_t>(r.y + r.h / 2);
        o->be_flag &= ~kx::nitro::OBJ_WORK::BE_TRANS;
      }
      w.Item_win_status = w.Item_pos_x != 0 ? ITEM_WIN_ST_R_L_OPEN : ITEM_WIN_ST_L_R_OPEN;
      w.Item_rno_0 = RNO_ITEM_WIN_DISP_OPEN;
    }
      [[fallthrough]];
    case RNO_ITEM_WIN_DISP_OPEN:
      item_bg_win_disp(w);
      if (w.Item_win_status == ITEM_WIN_ST_OPENED)
        if (kx::nitro::OBJ_WORK* o = KX_FindObjWork(id)) o->be_flag |= kx::nitro::OBJ_WORK::BE_TRANS;
      return;
    case RNO_ITEM_WIN_REDISP_WAIT:
      // Reloads the icon but queues no panels; they come back with the next call.
      Item_char_set(w);
      w.Item_rno_0 = RNO_ITEM_WIN_DISP_OPEN;
      return;
    case RNO_ITEM_WIN_SAVE_WAIT:
      if (Gwk.Rno_0 != RNO0_SAVE_ROUTINE) w.Item_rno_0 = RNO_ITEM_WIN_REDISP_WAIT;
      return;
    default:
      return;
  }
}

void Korvex::item_bg_win_disp(MESSAGE_WK& pMess) {
  switch (pMess.Item_win_status) {
    case ITEM_WIN_ST_L_R_OPEN:
    case ITEM_WIN_ST_L_R_CLOSE:
      item_win_draw_l_r(pMess);
      break;
    case ITEM_WIN_ST_R_L_OPEN:
    case ITEM_WIN_ST_R_L_CLOSE:
      item_win_draw_r_l(pMess);
      break;
    case ITEM_WIN_ST_OPENED:
      if ((pMess.Item_pos_x & 1) != 0) item_win_draw_r_l(pMess);
      else item_win_draw_l_r(pMess);
      break;
    default:
      break;
  }
  // From 0 the timer becomes 1, passes the test and is zeroed, so each such call moves the width
  // one step. Opening from 0 takes eight calls to reach 8, and the ninth sets OPENED.
  pMess.Item_win_timer = static_cast<std::uint8_t>(pMess.Item_win_timer + 1);
  if (pMess.Item_win_timer == 0) return;
  pMess.Item_win_timer = 0;
  if (pMess.Item_win_status == ITEM_WIN_ST_L_R_CLOSE || pMess.Item_win_status == ITEM_WIN_ST_R_L_CLOSE) {
    if (pMess.Item_win_width <= 0) pMess.Item_win_status = ITEM_WIN_ST_CLOSED;
    else --pMess.Item_win_width;
  } else {
    if (pMess.Item_win_width > 7) pMess.Item_win_status = ITEM_WIN_ST_OPENED;
    else ++pMess.Item_win_width;
  }
}

void Korvex::item_win_draw_l_r(MESSAGE_WK& pMess) {
  // Only queues the drawing, which runs later with the values of that moment: item_bg_win_disp
  // steps the width after this, so the first opening call from width 0 shows width 1. pMess is
  // held by reference and must stay alive until then. A second assignment replaces the first.
  item_win_draw = [this, &pMess] { item_win_draw_l_r_delay(pMess); };
}

void Korvex::item_win_draw_r_l(MESSAGE_WK& pMess) {
  item_win_draw = [this, &pMess] { item_win_draw_r_l_delay(pMess); };
}

void Korvex::item_win_draw_l_r_delay(MESSAGE_WK& pMess) {
  // The colour change belongs to the texture rather than to one draw, so it is lifted again after
  // the panels.
  ApplyItemWindowColor(pMess);
  DrawPanels(*this, pMess, kx::tables::item_win_3d_tbl_l, false);
  ResetItemWindowColor();
}

void Korvex::item_win_draw_r_l_delay(MESSAGE_WK& pMess) {
  ApplyItemWindowColor(pMess);
  DrawPanels(*this, pMess, kx::tables::item_win_3d_tbl_r, true);
  ResetItemWindowColor();
}

void Korvex::ApplyItemWindowColor(MESSAGE_WK& pMess) {
  const bool upper = pMess.mes_type == 0;
  const std::uint16_t cnt = upper ? Reg.BLDCNT : Reg.BLDCNT2;
  // BG1's own fade is repeated on the panels only while BG1 is a first blend target; alpha
  // blending and no effect leave them as they are.
  if ((cnt & BLD_BG1_1ST) == 0) return;
  std::uint16_t sw = 0;
  switch (cnt & BLD_EFFECT_MASK) {
    case BLD_UP: sw = SW_BRIGHT_UP; break;
    case BLD_DOWN: sw = SW_BRIGHT_DOWN; break;
    default: return;
  }
  // The register's 0 to 16 is stretched to 0 to 31: 8 gives 15, 16 gives 31, and anything above 16
  // counts as 16.
  const int a = std::clamp(static_cast<int>(upper ? Reg.BLDY : Reg.BLDY2), 0, 16);
  Tex.KX_TexPlttOverWrite(kPanelTexture, CLUT_To_Monochrome_Poly, static_cast<std::uint16_t>(a * 31 / 16), sw);
}

void Korvex::ResetItemWindowColor() { Tex.KX_TexPlttOverWrite(kPanelTexture, nullptr, 0, 0); }

void Korvex::Item_char_set(MESSAGE_WK& pMess) {
  kx::nitro::OBJ_WORK* o = KX_FindObjWork(OBJID_ITEM_WIN | (pMess.mes_type & 1u));
  if (!o) return;
  // Both numbers come from the script; one past its table shows no icon.
  if (pMess.Item_type == 1) {
    if (pMess.Item_id2 >= face_icon_tbl.size()) {
      kx::script::ScriptError("face icon " + std::to_string(pMess.Item_id2) + " does not exist; no icon");
      return;
    }
    KX_TdsCharSet(*o, face_icon_tbl[pMess.Item_id2]);
  } else {
    if (pMess.Item_id >= Note_data_tbl.size()) {
      kx::script::ScriptError("court-record row " + std::to_string(pMess.Item_id) + " does not exist; no icon");
      return;
    }
    KX_TdsCharSet(*o, Note_data_tbl[pMess.Item_id].pic);
  }
}

void Korvex::Item_win_restore(MESSAGE_WK& mess) {
  // Covers the states in which an icon is already set. RNO_ITEM_WIN_OPEN is left out because
  // Item_disp_main sets the icon itself on its next call, and closing drops the icon's object.
  if (mess.Item_rno_0 == RNO_ITEM_WIN_DISP_OPEN || mess.Item_rno_0 == RNO_ITEM_WIN_REDISP_WAIT ||
      mess.Item_rno_0 == RNO_ITEM_WIN_SAVE_WAIT)
    Item_char_set(mess);
}
