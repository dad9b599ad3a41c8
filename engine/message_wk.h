#pragma once
// A message window's work: 0 the main window on the story screen, 1 the event window on the
// touch screen. Only what the engine's own steps set so far; the interpreter adds the rest.
#include <cstdint>
#include <vector>

namespace kx::engine {

struct MESSAGE_WK {
  std::uint8_t mes_type = 0;  // 0 story screen, 1 touch screen
  std::uint32_t status = 0;
  std::uint16_t now_no = 0;       // below 128 a system message, else one of the loaded block
  std::uint16_t file_index = 0;   // the block of the message file the window has loaded
  std::uint8_t houtei_page = 0;   // trial pages loaded since the message initialisation
  std::uint8_t fw_mess_root = 0;  // the kind of the loaded block, kept in saves
  std::uint32_t Sound_flag = 0;   // 0x4: typing sound off
  std::uint8_t minuku_kuse_on = 0;
  std::vector<std::uint8_t>* mes_buf = nullptr;  // one of the engine's three message buffers

  void Clear() { *this = MESSAGE_WK{}; }
};

}  // namespace kx::engine
