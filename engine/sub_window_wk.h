/*
 * Keeps the touch screen's whole state as plain nested records that can be stored, reset and
 * duplicated as one. Visit hands a visitor each field with its name, by non-const reference, so
 * the same listing can serve both reading and writing. Clear and CopyTo of the outermost record
 * pass the call down to the nested ones, because some of those hold something back that a plain
 * assignment would overwrite. A field added to the outermost record therefore has to be entered by
 * hand in Visit, Clear and CopyTo.
 */
#pragma once
// The sub-window work and its records: the stack of nine routine records, whose top one
// (index stack) selects the touch screen's sub-window, the touch buttons' routine records,
// the button bar, the court record's page state, the inspect state and the choice cursor.
// The sub-windows fill in the rest. The spare arrays dmy of SUB_WINDOW_WK, RTN_OBJ and
// SW_CURSOR are stored but not copied.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/tantei_wk.h"

namespace kx::engine {

struct RTN_3D {
  std::uint8_t Rno_0 = 0, Rno_1 = 0;
  std::int8_t flag = 0;
  std::uint8_t timer = 0;
  std::uint8_t pallet = 0;    // not 0: the panel's palette turned monochrome
  std::uint8_t disp_off = 0;  // not 0: not drawn
  std::uint8_t state = 0;
  std::int16_t x = 0, y = 0, w = 0, h = 0;
  // The 16-bit type does the wrapping: a quarter turn is 16384, and 49152 plus 32768 comes to
  // 81920, which is stored as 16384, the same angle.
  std::array<std::uint16_t, 3> rotate{};  // 65536 to a turn
  std::uint16_t scale = 0;
  std::uint8_t dmy = 0;

  static constexpr std::string_view kSerialName = "RTN_3D";
  template <class V>
  void Visit(V& v) {
    // The comma operator runs these calls from left to right, so the visitor meets the fields in
    // the written order, the spare byte included.
    v("Rno_0", Rno_0), v("Rno_1", Rno_1), v("flag", flag), v("timer", timer), v("pallet", pallet);
    v("disp_off", disp_off), v("state", state), v("x", x), v("y", y), v("w", w), v("h", h);
    v("rotate", rotate), v("scale", scale), v("dmy", dmy);
  }
  // Assigning a fresh record brings back the member initialisers, so a field added with an
  // initialiser is covered without a change here.
  void Clear() { *this = RTN_3D{}; }
  void CopyTo(RTN_3D& d) const { d = *this; }
};

struct ROUTINE {
  std::uint8_t Rno_0 = 0;  // sub-window number
  std::uint8_t Rno_1 = 0;  // step
  std::uint8_t Rno_2 = 0, Rno_3 = 0;
  std::uint8_t tex_no = 0;
  std::uint8_t tp_cnt = 0;  // touch-check rectangles this level registered
  std::array<std::int8_t, 18> tp_no{};
  std::int16_t pos_x = 0, pos_y = 0;
  std::int16_t mov_x = 0, mov_y = 0;
  std::array<RTN_3D, 6> rtn3d{};
  std::uint8_t flag = 0;
  std::uint8_t timer0 = 0;
  std::uint8_t Rno_4 = 0;
  std::uint8_t dmy = 0;

  static constexpr std::string_view kSerialName = "ROUTINE";
  template <class V>
  void Visit(V& v) {
    v("Rno_0", Rno_0), v("Rno_1", Rno_1), v("Rno_2", Rno_2), v("Rno_3", Rno_3), v("tex_no", tex_no);
    v("tp_cnt", tp_cnt), v("tp_no", tp_no), v("pos_x", pos_x), v("pos_y", pos_y), v("mov_x", mov_x);
    v("mov_y", mov_y), v("rtn3d", rtn3d), v("flag", flag), v("timer0", timer0), v("Rno_4", Rno_4);
    v("dmy", dmy);
  }
  void Clear() { *this = ROUTINE{}; }
  // Resets the six panel records alone; the level's steps, touch-check count and position keep
  // their values.
  void ClearRtn3D() {
    for (auto& r : rtn3d) r.Clear();
  }
  // Plain assignment takes the spare byte along, unlike the copy of RTN_OBJ.
  void CopyTo(ROUTINE& d) const { d = *this; }
};

struct RTN_OBJ {
  std::uint8_t Rno_0 = 0;  // button step
  std::uint8_t Rno_1 = 0;  // frame counter
  std::uint8_t Rno_2 = 0;  // pressed state
  // Clear writes 0 here, which is not the none mark, so a button without a slot needs 255 set
  // explicitly.
  std::uint8_t Rno_3 = 0;  // touch-check slot, 255 none
  std::int16_t x = 0, y = 0;
  std::int16_t ratex = 0, ratey = 0;
  std::uint8_t reaction_flag = 0;
  std::array<std::uint8_t, 3> dmy{};

  static constexpr std::string_view kSerialName = "RTN_OBJ";
  template <class V>
  void Visit(V& v) {
    v("Rno_0", Rno_0), v("Rno_1", Rno_1), v("Rno_2", Rno_2), v("Rno_3", Rno_3), v("x", x), v("y", y);
    v("ratex", ratex), v("ratey", ratey), v("reaction_flag", reaction_flag), v("dmy", dmy);
  }
  void Clear() { *this = RTN_OBJ{}; }
  void CopyTo(RTN_OBJ& d) const {
    // The destination's spare bytes are put aside before the whole-record assignment and put back
    // after it. With 1, 2, 3 in this dmy and 7, 8, 9 in the destination's, d ends with this
    // record's steps and position but still holds 7, 8, 9.
    const auto keep = d.dmy;
    d = *this;
    d.dmy = keep;
  }
};

struct BAR_PART_INFO {
  std::uint8_t sprite_id = 0;
  std::int16_t x = 0, y = 0;
  std::uint8_t v_flip = 0, h_flip = 0, dmy = 0;

  static constexpr std::string_view kSerialName = "BAR_PART_INFO";
  template <class V>
  void Visit(V& v) {
    v("sprite_id", sprite_id), v("x", x), v("y", y), v("v_flip", v_flip), v("h_flip", h_flip), v("dmy", dmy);
  }
  void Clear() { *this = BAR_PART_INFO{}; }
  void CopyTo(BAR_PART_INFO& d) const { d = *this; }
};

struct BAR_INFO {
  std::int8_t flag = 0;
  std::int16_t base_h = 0;
  std::vector<BAR_PART_INFO> parts;
  std::uint8_t dmy0 = 0;

  static constexpr std::string_view kSerialName = "BAR_INFO";
  template <class V>
  void Visit(V& v) {
    // parts goes over as the vector itself, so a visitor that fills the record also decides how
    // many parts it has.
    v("flag", flag), v("base_h", base_h), v("parts", parts), v("dmy0", dmy0);
  }
  // The parts stay, their fields zeroed.
  void Clear() {
    // Assigning a fresh record would empty parts, so the fields are reset singly: a layout of five
    // parts still has five afterwards, each with sprite 0 at position 0, 0.
    flag = 0, base_h = 0, dmy0 = 0;
    for (auto& p : parts) p.Clear();
  }
  // The vector assignment gives d its own parts, as many as here, whatever number it held before.
  void CopyTo(BAR_INFO& d) const { d = *this; }
};

struct RTN_BAR {
  std::uint8_t Rno_0 = 0, Rno_1 = 0, Rno_2 = 0, Rno_3 = 0;
  std::array<BAR_INFO, 2> bar_info{};
  std::int32_t prev_req = 0;

  static constexpr std::string_view kSerialName = "RTN_BAR";
  template <class V>
  void Visit(V& v) {
    v("Rno_0", Rno_0), v("Rno_1", Rno_1), v("Rno_2", Rno_2), v("Rno_3", Rno_3), v("bar_info", bar_info);
    v("prev_req", prev_req);
  }
  void Clear() {
    Rno_0 = Rno_1 = Rno_2 = Rno_3 = 0;
    prev_req = 0;
    // Each layout clears itself, which is what keeps its part count; a fresh array in place of
    // bar_info would lose it.
    for (auto& b : bar_info) b.Clear();
  }
  // Replaces both layouts, parts included, and leaves the bar's steps and prev_req alone. The new
  // pair is built before the assignment, so the arguments may be the bar's own entries: passing
  // bar_info[1] and bar_info[0] swaps them.
  void SetBarInfo(const BAR_INFO& b0, const BAR_INFO& b1) { bar_info = {b0, b1}; }
  void CopyTo(RTN_BAR& d) const { d = *this; }
};

struct SW_NOTE {
  std::uint8_t item_page = 0, item_page_max = 0, item_cursor = 0;
  std::uint8_t man_page = 0, man_page_max = 0, man_cursor = 0;
  std::uint16_t rotate = 0;
  std::uint8_t current_mode = 0, next_page = 0, next_cursor = 0, prev_page = 0, prev_cursor = 0;
  std::uint8_t item_page_old = 0, item_cursor_old = 0, r_appear_flag = 0;

  static constexpr std::string_view kSerialName = "SW_NOTE";
  template <class V>
  void Visit(V& v) {
    v("item_page", item_page), v("item_page_max", item_page_max), v("item_cursor", item_cursor);
    v("man_page", man_page), v("man_page_max", man_page_max), v("man_cursor", man_cursor);
    v("rotate", rotate), v("current_mode", current_mode), v("next_page", next_page);
    v("next_cursor", next_cursor), v("prev_page", prev_page), v("prev_cursor", prev_cursor);
    v("item_page_old", item_page_old), v("item_cursor_old", item_cursor_old), v("r_appear_flag", r_appear_flag);
  }
  void Clear() { *this = SW_NOTE{}; }
  void CopyTo(SW_NOTE& d) const { d = *this; }
};

struct SW_CURSOR {
  std::int16_t x = 0, y = 0, w = 0, h = 0;
  std::int16_t now_x = 0, now_y = 0, now_w = 0, now_h = 0;
  std::int16_t add_x0 = 0, add_y0 = 0, add_x1 = 0, add_y1 = 0;
  std::uint8_t disp_off = 0;
  std::uint8_t Rno_0 = 0, Rno_1 = 0, Rno_2 = 0;
  std::uint8_t timer = 0;
  std::uint8_t flag = 0;
  std::array<std::uint8_t, 2> dmy{};

  static constexpr std::string_view kSerialName = "SW_CURSOR";
  template <class V>
  void Visit(V& v) {
    v("x", x), v("y", y), v("w", w), v("h", h), v("now_x", now_x), v("now_y", now_y), v("now_w", now_w);
    v("now_h", now_h), v("add_x0", add_x0), v("add_y0", add_y0), v("add_x1", add_x1), v("add_y1", add_y1);
    v("disp_off", disp_off), v("Rno_0", Rno_0), v("Rno_1", Rno_1), v("Rno_2", Rno_2), v("timer", timer);
    v("flag", flag), v("dmy", dmy);
  }
  void Clear() { *this = SW_CURSOR{}; }
  void CopyTo(SW_CURSOR& d) const {
    // The same hold-back as in RTN_OBJ, here for two spare bytes.
    const auto keep = d.dmy;
    d = *this;
    d.dmy = keep;
  }
};

struct SUB_WINDOW_WK {
  static constexpr int STACK_NUM = 9;
  static constexpr int SRTN_NUM = 96;

  std::array<ROUTINE, STACK_NUM> Rtn{};  // index 0 the bottom level
  // A full ROUTINE all the same, so it is visited, cleared and copied like a level of Rtn, but it
  // lies outside the stack and Top never returns it.
  ROUTINE Scan;                          // only flag is used
  std::array<RTN_OBJ, SRTN_NUM> Srtn{};
  RTN_BAR Bar;
  SW_NOTE note;
  INSPECT_BG Inspect;
  SW_CURSOR sw_cur;
  std::uint8_t req = 0;    // pending sub-window request, 0 none
  std::uint8_t stack = 0;  // index of the top level of Rtn
  std::uint8_t bar_req = 0;
  std::uint8_t cursor_change = 0;
  std::uint32_t busy = 0;
  // As long as Srtn, since SRTN_NUM sizes both.
  std::array<std::uint8_t, SRTN_NUM> obj_flag{};
  std::uint32_t sw_bg_no = 0;
  std::uint8_t tantei_tukituke = 0;
  std::uint8_t tutorial = 0;
  std::uint8_t status_force = 0;
  std::uint8_t bank = 0;
  std::uint8_t point_3d = 0;
  std::int8_t sw_expl_rtn_no = 0;
  std::int16_t sw_expl_pos = 0;
  std::uint8_t bg_return = 0;
  std::uint8_t press_btn = 0;
  std::uint8_t sprite_set_state = 0;
  std::uint8_t real_fast_mes = 0;
  std::uint8_t note_add = 0;
  std::array<std::uint8_t, 3> dmy{};

  // The top level; a stack index past the last level (which no window writes) reads level 0.
  const ROUTINE& Top() const { return Rtn[stack < STACK_NUM ? stack : 0]; }
  // The bound covers writes too: stack 8 gives the last level, 9 or more gives level 0, and stack
  // itself is left as it is. The reference stays with its level, so call again after changing
  // stack.
  ROUTINE& Top() { return Rtn[stack < STACK_NUM ? stack : 0]; }

  static constexpr std::string_view kSerialName = "SUB_WINDOW_WK";
  template <class V>
  void Visit(V& v) {
    // Nested records and arrays are handed over whole; going into them is left to the visitor, for
    // which each nested record type has its own Visit.
    v("Rtn", Rtn), v("Scan", Scan), v("Srtn", Srtn), v("Bar", Bar), v("note", note), v("Inspect", Inspect);
    v("sw_cur", sw_cur), v("req", req), v("stack", stack), v("bar_req", bar_req);
    v("cursor_change", cursor_change), v("busy", busy), v("obj_flag", obj_flag), v("sw_bg_no", sw_bg_no);
    v("tantei_tukituke", tantei_tukituke), v("tutorial", tutorial), v("status_force", status_force);
    v("bank", bank), v("point_3d", point_3d), v("sw_expl_rtn_no", sw_expl_rtn_no);
    v("sw_expl_pos", sw_expl_pos), v("bg_return", bg_return), v("press_btn", press_btn);
    v("sprite_set_state", sprite_set_state), v("real_fast_mes", real_fast_mes), v("note_add", note_add);
    v("dmy", dmy);
  }

  // The bar keeps its layouts, their fields zeroed.
  void Clear() {
    // Goes member by member because assigning a fresh SUB_WINDOW_WK would leave the bar's layouts
    // without parts.
    for (auto& r : Rtn) r.Clear();
    Scan.Clear();
    for (auto& s : Srtn) s.Clear();
    Bar.Clear();
    note.Clear();
    Inspect.Clear();
    sw_cur.Clear();
    // With stack at 0, Top is the bottom level again, itself just cleared.
    req = stack = bar_req = cursor_change = 0;
    busy = 0;
    obj_flag.fill(0);
    sw_bg_no = 0;
    tantei_tukituke = tutorial = status_force = bank = point_3d = 0;
    sw_expl_rtn_no = 0;
    sw_expl_pos = 0;
    bg_return = press_btn = sprite_set_state = real_fast_mes = note_add = 0;
    dmy.fill(0);
  }
  void CopyTo(SUB_WINDOW_WK& d) const {
    const auto keep = d.dmy;
    for (std::size_t i = 0; i < Rtn.size(); ++i) Rtn[i].CopyTo(d.Rtn[i]);
    Scan.CopyTo(d.Scan);
    // Element by element, because assigning the whole array would overwrite the spare bytes that
    // the CopyTo of RTN_OBJ preserves.
    for (std::size_t i = 0; i < Srtn.size(); ++i) Srtn[i].CopyTo(d.Srtn[i]);
    Bar.CopyTo(d.Bar);
    note.CopyTo(d.note);
    Inspect.CopyTo(d.Inspect);
    sw_cur.CopyTo(d.sw_cur);
    // stack goes over together with the levels, so Top on d gives d's own copy of the level that
    // is on top here.
    d.req = req, d.stack = stack, d.bar_req = bar_req, d.cursor_change = cursor_change, d.busy = busy;
    d.obj_flag = obj_flag;
    d.sw_bg_no = sw_bg_no, d.tantei_tukituke = tantei_tukituke, d.tutorial = tutorial;
    d.status_force = status_force, d.bank = bank, d.point_3d = point_3d, d.sw_expl_rtn_no = sw_expl_rtn_no;
    d.sw_expl_pos = sw_expl_pos, d.bg_return = bg_return, d.press_btn = press_btn;
    d.sprite_set_state = sprite_set_state, d.real_fast_mes = real_fast_mes, d.note_add = note_add;
    d.dmy = keep;
  }
};

}  // namespace kx::engine
