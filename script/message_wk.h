#pragma once
// A message window's work: where its script cursor stands in which buffer, the layout of the
// next glyph, typing speed and timer, the status bits the interpreter and the opcode handlers
// share, the choice data, the demo state, the page's 96 glyphs and the item window. The
// records are stored in the save files; Visit lists their stored fields in the file's order.
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "display/graphics/model3d_work.h"
#include "engine/save/serial_record.h"

namespace kx::script {

// A byte offset into the window's message buffer; arithmetic counts words (two bytes).
struct MessageIndex {
  static constexpr std::string_view kSerialName = "MessageIndex";
  std::int32_t num = 0;

  constexpr MessageIndex() = default;
  constexpr MessageIndex(std::int32_t n) : num(n) {}  // NOLINT: converts like a number
  constexpr operator std::int32_t() const { return num; }

  constexpr MessageIndex operator+(std::int32_t words) const { return MessageIndex(num + 2 * words); }
  constexpr MessageIndex operator-(std::int32_t words) const { return MessageIndex(num - 2 * words); }
  constexpr MessageIndex& operator+=(std::int32_t words) { num += 2 * words; return *this; }
  constexpr MessageIndex& operator-=(std::int32_t words) { num -= 2 * words; return *this; }
  constexpr MessageIndex& operator++() { num += 2; return *this; }
  constexpr MessageIndex& operator--() { num -= 2; return *this; }
  constexpr MessageIndex operator++(int) { MessageIndex old = *this; num += 2; return old; }
  constexpr MessageIndex operator--(int) { MessageIndex old = *this; num -= 2; return old; }
  std::string ToString() const { return "MessageIndex.num = " + std::to_string(num); }

  template <class V>
  void Visit(V& v) {
    v("num", num);
  }
};

// One glyph of the page.
struct MOJI_WK {
  static constexpr std::string_view kSerialName = "MOJI_WK";
  static constexpr std::uint16_t MOJI_BE_FLAG = 0x8000, MOJI_CODE_MASK = 0x7fff;

  std::uint16_t code = 0;  // font code; MOJI_BE_FLAG while on the page
  std::uint16_t para2 = 0;
  std::uint8_t color = 0;
  std::uint8_t flag = 0;
  std::int16_t write_x = 0;

  void Clear() { *this = MOJI_WK{}; }
  void CopyTo(MOJI_WK& dst) const { dst = *this; }

  // para2 and flag stay out of the files.
  template <class V>
  void Visit(V& v) {
    v("code", code);
    v("color", color);
    v("write_x", write_x);
  }
};

struct SELECT_MESS_WK {
  static constexpr std::string_view kSerialName = "SELECT_MESS_WK";
  std::array<std::uint16_t, 3> sel_plate{};  // choice-plate pictures, 0xffff for none
  std::uint8_t sel_flag = 0;
  std::uint8_t sel_dummy = 0;

  void Clear() { *this = SELECT_MESS_WK{}; }
  void CopyTo(SELECT_MESS_WK& dst) const { dst = *this; }

  template <class V>
  void Visit(V& v) {
    v("sel_plate", sel_plate);
    v("sel_flag", sel_flag);
    v("sel_dummy", sel_dummy);
  }
};

// The running work of an opening demo; the demos' own records join with the cinematics.
struct OPDEMO_WK_BASE {
  static constexpr std::string_view kSerialName = "OPDEMO_WK_BASE";
  float OldTimer = 0;
  float FTimer = 0;
  virtual ~OPDEMO_WK_BASE() = default;

  void ResetTimer() { OldTimer = FTimer = 0; }
  void UpdateTimer() { OldTimer = FTimer, FTimer += 1; }
  // True only on the update that reaches t.
  bool CheckTimer(float t) const { return OldTimer < t && t <= FTimer; }
  std::int32_t GetFrame() const { return static_cast<std::int32_t>(std::floor(FTimer)); }
  std::int32_t GetAddFrame() const {
    return static_cast<std::int32_t>(std::floor(FTimer)) - static_cast<std::int32_t>(std::floor(OldTimer));
  }

  template <class V>
  void Visit(V& v) {
    v("OldTimer", OldTimer);
    v("FTimer", FTimer);
  }
};

struct MESSAGE_WK {
  static constexpr std::string_view kSerialName = "MESSAGE_WK";
  static constexpr int DEF_ALL_MOJI_MAX = 96, DEF_LINE_MOJI_MAX = 32;
  static constexpr std::uint8_t TYPE_MAINWIN = 0, TYPE_SUBWIN = 1;

  std::uint32_t status = 0;
  std::uint32_t status2 = 0;
  std::uint16_t wait = 0;
  std::uint16_t file_index = 0;
  MessageIndex index;
  std::int32_t index_top = 0;
  std::uint16_t code = 0;
  std::uint16_t code_no = 0;
  std::uint16_t code_old = 0;
  std::uint16_t qes_no_old = 0;
  std::uint16_t meswk = 0;
  std::uint16_t meswkbc = 0;
  std::uint16_t chara = 0;
  std::uint16_t sReq = 0;
  std::int16_t write_x = 0;
  std::uint16_t line = 0;
  std::uint8_t mes_type = 0;
  std::uint8_t Mess_trans_flag = 0;
  std::uint16_t minuku_qes_no = 0;
  std::uint8_t speed_timer = 0;
  std::uint8_t speed_time = 0;
  std::uint8_t moji_cnt = 0;
  std::uint8_t moji_se = 0;
  std::uint16_t bg3_keep_h = 0, bg3_keep_v = 0, bg2_keep_h = 0, bg2_keep_v = 0;
  std::uint16_t bg1_keep_h = 0, bg1_keep_v = 0, bg0_keep_h = 0, bg0_keep_v = 0;
  std::int16_t plate_pos_x = 0;
  std::int16_t plate_pos_y = 0;
  std::uint16_t max_num = 0;
  std::uint16_t now_no = 0;
  std::uint16_t next_no = 0;
  std::uint16_t ev_temp = 0;
  std::uint8_t color = 0;
  std::uint8_t time = 0;
  std::uint8_t time_old = 0;
  float timer = 0;
  std::uint16_t sel_pos_x = 0, sel_pos_y = 0;
  std::uint16_t tukkomi_no = 0;
  std::uint8_t tukkomi_flag = 0;
  std::uint8_t moji = 0;
  std::uint8_t houtei_page = 0;
  std::uint8_t plate_set_flag = 0;
  std::uint8_t rt_wait_timer = 0;
  std::uint8_t desk_attack = 0;
  std::uint8_t speaker_id = 0;
  std::uint8_t joy_wait_timer = 0;
  std::uint8_t enter_type = 0, enter_type_timer = 0;
  std::uint8_t mess_win_rno = 0;
  std::uint8_t cursol = 0;
  std::uint8_t add_y = 0, frame_y = 0;
  std::uint8_t sce_flag_root = 0;
  std::uint8_t sce_end_flag = 0;
  std::uint8_t syounin_tbl_no = 0;
  std::uint8_t minuku_kuse_on = 0;
  std::uint8_t obj_vram_mode = 0;
  std::uint8_t fw_mess_root = 0;
  std::uint8_t mess_debug = 0;
  std::uint32_t Expl_now_vram_addr = 0;
  std::int16_t Expl_ofs_x = 0, Expl_ofs_y = 0;
  SELECT_MESS_WK sel_data;
  std::uint8_t op_no = 0;
  std::uint8_t op_workno = 0;
  std::uint8_t op_flg = 0;  // low nibble 1: held; high nibble 0x10: keys cannot fast-forward
  std::uint8_t op_para = 0;
  std::shared_ptr<OPDEMO_WK_BASE> pOpDemoWk;  // shared by CopyTo
  std::uint16_t op_rno_0 = 0, op_rno_1 = 0;
  std::uint32_t opdemo_no = 0;
  std::uint32_t cnt = 0;
  std::uint16_t mess_ins_bg = 0;
  std::array<std::uint16_t, 8> op_work{};
  std::array<std::uint16_t, 2> Z_Code{};
  std::uint16_t sc_no = 0;
  std::array<std::uint16_t, 3> all_work{};
  std::array<MOJI_WK, DEF_ALL_MOJI_MAX> smoji{};  // line * 32 + position
  std::uint32_t Sound_flag = 0;                   // 0x4: typing sound off
  std::uint8_t Item_id = 0;
  std::uint8_t Item_rno_0 = 0;
  std::uint8_t Item_pos_x = 0;
  std::uint8_t Item_rot = 0;
  std::uint8_t Item_type = 0;
  std::int8_t Item_win_width = 0;
  std::uint8_t Item_win_timer = 0;
  std::uint8_t Item_win_status = 0;
  std::int16_t Item_zoom = 0;
  std::uint16_t Item_id2 = 0;
  // The buffer the cursor reads: one of the engine's three, not owned; empty for none.
  std::span<const std::uint8_t> mes_buf;
  // The evidence demo's model, owned by the model service; never copied.
  std::shared_ptr<kx::graphics::OBJ3D_WORK> evidemo_wk;

  MESSAGE_WK() = default;
  MESSAGE_WK(const MESSAGE_WK&) = delete;  // copies go through CopyTo
  MESSAGE_WK& operator=(const MESSAGE_WK&) = delete;

  // Everything but evidemo_wk; the buffer reference goes.
  void Clear();
  // Everything but evidemo_wk; the demo work is shared, dst's buffer reference goes.
  void CopyTo(MESSAGE_WK& dst) const;

  // The word at the cursor plus num words, the cursor unmoved; 0 outside the buffer.
  std::uint16_t GetCode(std::int32_t num) const;
  // Whether the word at the cursor plus num words lies inside the buffer.
  bool HasCode(std::int32_t num) const;

  // The demo work's timer, through a demo work made on first use.
  std::uint16_t all_work3();
  void all_work3(std::uint16_t value);

  template <class V>
  void Visit(V& v) {
    v("status", status);
    v("status2", status2);
    v("wait", wait);
    v("file_index", file_index);
    v("index", index);
    v("index_top", index_top);
    v("code", code);
    v("code_no", code_no);
    v("code_old", code_old);
    v("qes_no_old", qes_no_old);
    v("meswk", meswk);
    v("meswkbc", meswkbc);
    v("chara", chara);
    v("sReq", sReq);
    v("write_x", write_x);
    v("line", line);
    v("mes_type", mes_type);
    v("Mess_trans_flag", Mess_trans_flag);
    v("minuku_qes_no", minuku_qes_no);
    v("speed_timer", speed_timer);
    v("speed_time", speed_time);
    v("moji_cnt", moji_cnt);
    v("moji_se", moji_se);
    v("bg3_keep_h", bg3_keep_h);
    v("bg3_keep_v", bg3_keep_v);
    v("bg2_keep_h", bg2_keep_h);
    v("bg2_keep_v", bg2_keep_v);
    v("bg1_keep_h", bg1_keep_h);
    v("bg1_keep_v", bg1_keep_v);
    v("bg0_keep_h", bg0_keep_h);
    v("bg0_keep_v", bg0_keep_v);
    v("plate_pos_x", plate_pos_x);
    v("plate_pos_y", plate_pos_y);
    v("max_num", max_num);
    v("now_no", now_no);
    v("next_no", next_no);
    v("ev_temp", ev_temp);
    v("color", color);
    v("time", time);
    v("time_old", time_old);
    v("timer", timer);
    v("sel_pos_x", sel_pos_x);
    v("sel_pos_y", sel_pos_y);
    v("tukkomi_no", tukkomi_no);
    v("tukkomi_flag", tukkomi_flag);
    v("moji", moji);
    v("houtei_page", houtei_page);
    v("plate_set_flag", plate_set_flag);
    v("rt_wait_timer", rt_wait_timer);
    v("desk_attack", desk_attack);
    v("speaker_id", speaker_id);
    v("joy_wait_timer", joy_wait_timer);
    v("enter_type", enter_type);
    v("enter_type_timer", enter_type_timer);
    v("mess_win_rno", mess_win_rno);
    v("cursol", cursol);
    v("add_y", add_y);
    v("frame_y", frame_y);
    v("sce_flag_root", sce_flag_root);
    v("sce_end_flag", sce_end_flag);
    v("syounin_tbl_no", syounin_tbl_no);
    v("minuku_kuse_on", minuku_kuse_on);
    v("obj_vram_mode", obj_vram_mode);
    v("fw_mess_root", fw_mess_root);
    v("mess_debug", mess_debug);
    v("Expl_now_vram_addr", Expl_now_vram_addr);
    v("Expl_ofs_x", Expl_ofs_x);
    v("Expl_ofs_y", Expl_ofs_y);
    v("sel_data", sel_data);
    v("op_no", op_no);
    v("op_workno", op_workno);
    v("op_flg", op_flg);
    v("op_para", op_para);
    v("pOpDemoWk", pOpDemoWk);
    v("op_rno_0", op_rno_0);
    v("op_rno_1", op_rno_1);
    v("opdemo_no", opdemo_no);
    v("cnt", cnt);
    v("mess_ins_bg", mess_ins_bg);
    v("op_work", op_work);
    v("Z_Code", Z_Code);
    v("sc_no", sc_no);
    v("all_work", all_work);
    v("smoji", smoji);
    v("Sound_flag", Sound_flag);
    v("Item_id", Item_id);
    v("Item_rno_0", Item_rno_0);
    v("Item_pos_x", Item_pos_x);
    v("Item_rot", Item_rot);
    v("Item_type", Item_type);
    v("Item_win_width", Item_win_width);
    v("Item_win_timer", Item_win_timer);
    v("Item_win_status", Item_win_status);
    v("Item_zoom", Item_zoom);
    v("Item_id2", Item_id2);
    // mes_buf refers to an engine buffer and is empty in every copy the snapshot takes; the
    // evidence model joins once its record has a stored form (a copy never holds one).
    if constexpr (kx::serial::SerialRecord<kx::graphics::OBJ3D_WORK>) v("evidemo_wk", evidemo_wk);
  }
};

}  // namespace kx::script
