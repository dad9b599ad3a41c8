#pragma once
// How the interpreter fuzz target reads its input, shared with the benchmark that replays a
// slow input: the keys, window and message number from the first four bytes, the rest as the
// block in all three message buffers, then frames with the keys pressed in turn.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/korvex.h"

namespace kxfuzz {

struct ScriptInput {
  std::uint8_t keys = 0;
};

// False when the input is too short to name its message.
inline bool StartScriptInput(Korvex& k, const std::uint8_t* data, std::size_t size, ScriptInput& out) {
  if (size < 4) return false;
  k.MessageConstruction();
  out.keys = data[0];
  const std::uint8_t setup = data[1];
  const std::uint16_t no = static_cast<std::uint16_t>(data[2] | (data[3] << 8));
  data += 4;
  size -= 4;
  const std::size_t n = std::min(size, k.work_mess_buff.size());
  std::copy(data, data + n, k.work_mess_buff.begin());
  std::copy(data, data + std::min(n, k.work_sys_mess_buff.size()), k.work_sys_mess_buff.begin());
  std::copy(data, data + std::min(n, k.work_mess_buff2.size()), k.work_mess_buff2.begin());
  // As a load of a block of these bytes records it.
  k.work_mess_bytes = n;
  k.work_sys_mess_bytes = std::min(n, k.work_sys_mess_buff.size());
  k.work_mess_bytes2 = std::min(n, k.work_mess_buff2.size());
  k.Gwk.Mess_active_win = setup & 1;
  k.Gwk.Event_flag = (setup >> 1) & 1;
  k.Gwk.minuku_mode_on = (setup >> 2) & 1;
  k.Save_option.skip_flag = ((setup >> 3) & 1) != 0;
  k.Mess.file_index = static_cast<std::uint16_t>(setup >> 4);
  k.Gwk.Mess_move_flag = 1;
  k.Message_set(no);
  return true;
}

inline void RunScriptFrame(Korvex& k, const ScriptInput& in, int frame) {
  k.Joy.on = static_cast<std::uint16_t>((in.keys >> (frame % 4)) & 3);
  k.Joy.trg = static_cast<std::uint16_t>(frame % 3 == 0 ? k.Joy.on : 0);
  k.Gwk.Mess_move_flag = 1;
  k.Message_main();
}

}  // namespace kxfuzz
