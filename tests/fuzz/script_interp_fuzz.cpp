// Fuzz target: arbitrary bytes as the scenario block that the main window runs, with the keys,
// window and message number taken from the first bytes, for a few dozen frames. Nothing may read
// outside a buffer, hang or fail.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/korvex.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    plat::SetStderrLevel(plat::LogLevel::Exception);
    return true;
  }();
  (void)quiet;
  if (size < 4) return 0;
  Korvex k(nullptr, nullptr, nullptr, nullptr);
  k.MessageConstruction();
  const std::uint8_t keys = data[0], setup = data[1];
  const std::uint16_t no = static_cast<std::uint16_t>(data[2] | (data[3] << 8));
  data += 4;
  size -= 4;
  const std::size_t n = std::min(size, k.work_mess_buff.size());
  std::copy(data, data + n, k.work_mess_buff.begin());
  std::copy(data, data + std::min(n, k.work_sys_mess_buff.size()), k.work_sys_mess_buff.begin());
  std::copy(data, data + std::min(n, k.work_mess_buff2.size()), k.work_mess_buff2.begin());
  // As loaded blocks: the message starts are checked against what each buffer holds.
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
  for (int frame = 0; frame < 48; ++frame) {
    k.Joy.on = static_cast<std::uint16_t>((keys >> (frame % 4)) & 3);
    k.Joy.trg = static_cast<std::uint16_t>(frame % 3 == 0 ? k.Joy.on : 0);
    k.Gwk.Mess_move_flag = 1;
    k.Message_main();
  }
  return 0;
}
