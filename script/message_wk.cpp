// A message window's work: clearing, copying and the cursor's reads.
#include "script/message_wk.h"

namespace kx::script {

void MESSAGE_WK::Clear() {
  // Every field but the evidence model; the copy's own arrays and sub-records stay in place.
  std::shared_ptr<kx::graphics::OBJ3D_WORK> keepModel = std::move(evidemo_wk);
  MESSAGE_WK fresh;
  fresh.CopyTo(*this);
  // The window lets go of the record instead of zeroing it, so a window that was copied from this
  // one keeps its timer.
  pOpDemoWk.reset();
  evidemo_wk = std::move(keepModel);
}

// Copies field by field, and Clear resets through it too, so a field added to the struct must be
// added here or both will pass it over. The evidence model is left out on purpose of neither
// caller's request: dst keeps its own.
void MESSAGE_WK::CopyTo(MESSAGE_WK& dst) const {
  dst.status = status;
  dst.status2 = status2;
  dst.wait = wait;
  dst.file_index = file_index;
  dst.index = index;
  dst.index_top = index_top;
  dst.code = code;
  dst.code_no = code_no;
  dst.code_old = code_old;
  dst.qes_no_old = qes_no_old;
  dst.meswk = meswk;
  dst.meswkbc = meswkbc;
  dst.chara = chara;
  dst.sReq = sReq;
  dst.write_x = write_x;
  dst.line = line;
  dst.mes_type = mes_type;
  dst.Mess_trans_flag = Mess_trans_flag;
  dst.minuku_qes_no = minuku_qes_no;
  dst.speed_timer = speed_timer;
  dst.speed_time = speed_time;
  dst.moji_cnt = moji_cnt;
  dst.moji_se = moji_se;
  dst.bg3_keep_h = bg3_keep_h;
  dst.bg3_keep_v = bg3_keep_v;
  dst.bg2_keep_h = bg2_keep_h;
  dst.bg2_keep_v = bg2_keep_v;
  dst.bg1_keep_h = bg1_keep_h;
  dst.bg1_keep_v = bg1_keep_v;
  dst.bg0_keep_h = bg0_keep_h;
  dst.bg0_keep_v = bg0_keep_v;
  dst.plate_pos_x = plate_pos_x;
  dst.plate_pos_y = plate_pos_y;
  dst.max_num = max_num;
  dst.now_no = now_no;
  dst.next_no = next_no;
  dst.ev_temp = ev_temp;
  dst.color = color;
  dst.time = time;
  dst.time_old = time_old;
  dst.timer = timer;
  dst.sel_pos_x = sel_pos_x;
  dst.sel_pos_y = sel_pos_y;
  dst.tukkomi_no = tukkomi_no;
  dst.tukkomi_flag = tukkomi_flag;
  dst.moji = moji;
  dst.houtei_page = houtei_page;
  dst.plate_set_flag = plate_set_flag;
  dst.rt_wait_timer = rt_wait_timer;
  dst.desk_attack = desk_attack;
  dst.speaker_id = speaker_id;
  dst.joy_wait_timer = joy_wait_timer;
  dst.enter_type = enter_type;
  dst.enter_type_timer = enter_type_timer;
  dst.mess_win_rno = mess_win_rno;
  dst.cursol = cursol;
  dst.add_y = add_y;
  dst.frame_y = frame_y;
  dst.sce_flag_root = sce_flag_root;
  dst.sce_end_flag = sce_end_flag;
  dst.syounin_tbl_no = syounin_tbl_no;
  dst.minuku_kuse_on = minuku_kuse_on;
  dst.obj_vram_mode = obj_vram_mode;
  dst.fw_mess_root = fw_mess_root;
  dst.mess_debug = mess_debug;
  dst.Expl_now_vram_addr = Expl_now_vram_addr;
  dst.Expl_ofs_x = Expl_ofs_x;
  dst.Expl_ofs_y = Expl_ofs_y;
  sel_data.CopyTo(dst.sel_data);
  dst.op_no = op_no;
  dst.op_workno = op_workno;
  dst.op_flg = op_flg;
  dst.op_para = op_para;
  // The pointer is copied, not the record: both windows then share one timer, and a write through
  // all_work3 in either shows in the other.
  dst.pOpDemoWk = pOpDemoWk;
  dst.op_rno_0 = op_rno_0;
  dst.op_rno_1 = op_rno_1;
  dst.opdemo_no = opdemo_no;
  dst.cnt = cnt;
  dst.mess_ins_bg = mess_ins_bg;
  dst.op_work = op_work;
  dst.Z_Code = Z_Code;
  dst.sc_no = sc_no;
  dst.all_work = all_work;
  for (std::size_t i = 0; i < smoji.size(); ++i) smoji[i].CopyTo(dst.smoji[i]);
  dst.Sound_flag = Sound_flag;
  dst.Item_id = Item_id;
  dst.Item_rno_0 = Item_rno_0;
  dst.Item_pos_x = Item_pos_x;
  dst.Item_rot = Item_rot;
  dst.Item_type = Item_type;
  dst.Item_win_width = Item_win_width;
  dst.Item_win_timer = Item_win_timer;
  dst.Item_win_status = Item_win_status;
  dst.Item_zoom = Item_zoom;
  dst.Item_id2 = Item_id2;
  // The copy gets no text. Until a buffer is given to it, HasCode is false for every position and
  // GetCode returns 0, even though index was copied.
  dst.mes_buf = {};
}

// index.num is a byte position while num counts 16-bit words from it and may be negative. With
// index.num 10 and a 12 byte buffer, 0 ends exactly at 12 and passes, 1 would end at 14 and fails,
// and -2 reads from byte 6. The 64-bit sums keep a large num from overflowing.
bool MESSAGE_WK::HasCode(std::int32_t num) const {
  const std::int64_t at = static_cast<std::int64_t>(index.num) + 2 * static_cast<std::int64_t>(num);
  return at >= 0 && at + 2 <= static_cast<std::int64_t>(mes_buf.size());
}

// Words are stored low byte first, so bytes 0x34, 0x12 read as 0x1234. A position outside the
// buffer gives 0, which looks the same as a stored 0; HasCode tells them apart.
std::uint16_t MESSAGE_WK::GetCode(std::int32_t num) const {
  if (!HasCode(num)) return 0;
  const std::size_t at = static_cast<std::size_t>(static_cast<std::int64_t>(index.num) + 2 * static_cast<std::int64_t>(num));
  return static_cast<std::uint16_t>(mes_buf[at] | (mes_buf[at + 1] << 8));
}

// Even a read creates the record when there is none, which is why this is not const. Only the low
// 16 bits of the timer come back: 65538 reads as 2.
std::uint16_t MESSAGE_WK::all_work3() {
  if (!pOpDemoWk) pOpDemoWk = std::make_shared<OPDEMO_WK_BASE>();
  return static_cast<std::uint16_t>(static_cast<std::int64_t>(pOpDemoWk->FTimer));
}

// Creates the record on first use, as the reader does; a record shared through CopyTo changes for
// both windows.
void MESSAGE_WK::all_work3(std::uint16_t value) {
  if (!pOpDemoWk) pOpDemoWk = std::make_shared<OPDEMO_WK_BASE>();
  pOpDemoWk->FTimer = value;
}

}  // namespace kx::script
