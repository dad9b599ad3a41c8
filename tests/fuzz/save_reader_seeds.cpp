// Writes the seed corpus of save_reader_fuzz into the folder given: the serial forms of the
// root records, fresh and busy, raw and packed. Run once when the records change.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/save/byte_pack.h"
#include "engine/save/save_option.h"
#include "engine/save/save_sys.h"
#include "engine/save/save_wk.h"
#include "engine/save/serial_writer.h"

namespace {
void Put(const std::filesystem::path& dir, const std::string& name, const std::vector<std::uint8_t>& s) {
  for (const auto& [suffix, bytes] : {std::pair{std::string(".serial"), s}, std::pair{std::string(".packed"), kx::save::PackBytes(s)}}) {
    std::ofstream out(dir / (name + suffix), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  kx::engine::SAVE_SYS sys;
  sys.Reset_save_sys();
  Put(dir, "save_sys_reset", kx::serial::Serialize(sys));
  sys.Check_sum_make_sys();
  sys.Scenario_enable = 0x4F;
  sys.save_title.fill(0xA5);
  sys.Save_first_flag = {1, 1};
  sys.save_info = {1, 0};
  Put(dir, "save_sys_busy", kx::serial::Serialize(sys));
  kx::engine::SAVE_OPTION opt;
  Put(dir, "save_option_default", kx::serial::Serialize(opt));
  opt.bgm_volume = 0.1f, opt.se_volume = 1.0f, opt.vibration_flag = true, opt.skip_flag = true, opt.fps = 30;
  Put(dir, "save_option_busy", kx::serial::Serialize(opt));
  kx::engine::SAVE_WK wk;
  Put(dir, "save_work_clear", kx::serial::Serialize(wk));
  wk.Gwk.Rno_0 = 4, wk.Gwk.Scenario = 7, wk.Gwk.Mess_active_win = 1;
  wk.SwWk.stack = 3, wk.SwWk.Rtn[2].Rno_0 = 10, wk.SwWk.Rtn[2].Rno_1 = 7;
  wk.Mess2.meswk = 0x80;
  wk.TpWk.TpCheckInfo[4].flag = 1, wk.TpWk.TpCheckInfo[4].func = "tp_next";
  Put(dir, "save_work_busy", kx::serial::Serialize(wk));
  return 0;
}
