// Writes the seed corpus of save_reader_fuzz into the folder given: the serial forms of the
// root records, fresh and busy, raw and packed, and a snapshot taken in the chronicle mode. Run once when the records change.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/korvex.h"
#include "engine/save/byte_pack.h"
#include "engine/save/save_option.h"
#include "engine/save/save_sys.h"
#include "engine/save/save_wk.h"
#include "engine/save/serial_writer.h"
#include "minigame/install.h"
#include "subwindow/install.h"
#include "subwindow/sw_frame.h"
#include "tests/support/game_engine.h"

namespace {
// Each call leaves two files, so the target gets a seed for both its paths: "save_sys_reset" gives
// save_sys_reset.serial, read directly, and save_sys_reset.packed, which has to go through
// UnpackBytes first.
void Put(const std::filesystem::path& dir, const std::string& name, const std::vector<std::uint8_t>& s) {
  for (const auto& [suffix, bytes] : {std::pair{std::string(".serial"), s}, std::pair{std::string(".packed"), kx::save::PackBytes(s)}}) {
    // Binary mode keeps newline bytes untranslated; opening truncates, so a rerun replaces older
    // seeds of the same name.
    std::ofstream out(dir / (name + suffix), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
}
}  // namespace

int main(int argc, char** argv) {
  // Exit code 2 means wrong usage; 1 is kept for a chronicle run that fails.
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
  // The same record is reused, so fields not set here keep the values of the clear seed.
  wk.Gwk.Rno_0 = 4, wk.Gwk.Scenario = 7, wk.Gwk.Mess_active_win = 1;
  wk.SwWk.stack = 3, wk.SwWk.Rtn[2].Rno_0 = 10, wk.SwWk.Rtn[2].Rno_1 = 7;
  wk.Mess2.meswk = 0x80;
  wk.TpWk.TpCheckInfo[4].flag = 1, wk.TpWk.TpCheckInfo[4].func = "tp_next";
  Put(dir, "save_work_busy", kx::serial::Serialize(wk));
  // Taken in the chronicle mode: the save button pressed in its present window, cursor 2.
  const auto kOwner = kxtest::MakeEngine();
  Korvex& k = *kOwner;
  kx::subwindow::Install(k);
  kx::minigame::Install(k);
  Korvex::SET_RNO_0123(k.Gwk, 15, 0, 0, 0);
  k.Gwk.Scenario = 17;
  k.SwWk.Rtn[0].Rno_0 = 31;
  k.Gwk.verirSv.age = 1, k.Gwk.verirSv.cursor = 2;
  k.Gwk.verirSv.sel_stat = {{{2, 2, 4, 2}, {2, 1, 0, 3}}};
  // Only the sub-window is stepped, not the whole game, so the loop itself clears the fades, sets
  // the key and advances the timer. The cap of 600 frames ends a run that never reaches the save.
  for (int frame = 0; frame < 600 && k.Gwk.Rno_0 != Korvex::RNO0_SAVE; ++frame) {
    k.Gwk.Fade_status = k.Gwk.Fade_status2 = 0;
    const auto& v = k.VerirSystemWk;
    // Start is pressed only when the top level is at step 4, bit 31 of the status is clear and no
    // request is pending; on other frames the trigger is zeroed.
    const bool idle = k.SwWk.Top().Rno_1 == 4 && (v.status & 0x80000000u) == 0 && v.info.req == 0;
    k.Joy.trg = idle ? Korvex::PAD_BUTTON_START : 0;
    kx::subwindow::Sub_window_main(k);
    ++k.Gwk.System_timer;
  }
  // The loop also ends at its frame cap, so the routine is checked again. On failure the earlier
  // seeds stay in the folder.
  if (k.Gwk.Rno_0 != Korvex::RNO0_SAVE) {
    std::fprintf(stderr, "the chronicle mode did not reach its save\n");
    return 1;
  }
  Put(dir, "save_work_chronicle", kx::serial::Serialize(k.Swk));
  return 0;
}
