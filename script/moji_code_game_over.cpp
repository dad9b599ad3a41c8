// The game over: the death check takes the retry snapshot, loads the game-over block and starts
// the scenario's game-over message.
#include <memory>
#include <string>

#include "engine/korvex.h"
#include "platform/log.h"
#include "script/script_error_log.h"

namespace {
constexpr std::uint8_t GAMEOVER_MESS_ROOT = 42;
}  // namespace

// By scenario; 0 where a scenario has no game over of its own.
const std::array<std::uint32_t, 19> kx::engine::KorvexConstants::gameover_tbl = {128, 128, 0,   129, 129, 0,   129, 0,   130, 0,
                                                            130, 130, 0,   131, 131, 132, 132, 0,   133};

void Korvex::SetGameoverMess() {
  Mess.fw_mess_root = Mess2.fw_mess_root = GAMEOVER_MESS_ROOT;
  std::size_t row = Gwk.Scenario;
  if (row >= gameover_tbl.size()) {
    // Later scenarios share the last one's game-over message: a message must replace the
    // cursor, which now stands in a block that is gone.
    kx::script::ScriptError("no game-over message for scenario " + std::to_string(Gwk.Scenario) + "; the last one is used");
    row = gameover_tbl.size() - 1;
  }
  Message_set(gameover_tbl[row]);
}

std::uint32_t Korvex::moji_code52(MESSAGE_WK& pMess) {
  if (Gwk.death_flg == 0) {
    pMess.index += 1;
    return 0;
  }
  RequestAutoSave(AUTO_SAVE_GAME_OVER);
  // The retry starts from the snapshot with the life refilled.
  SwkGameOver = std::make_unique<SAVE_WK>();
  Swk.CopyTo(*SwkGameOver);
  auto& retry = SwkGameOver->Gwk;
  retry.death_flg = 0;
  retry.gauge_hp = retry.gauge_hp_disp = LIFE_MAX;
  Gwk.Status_flag[0] |= STSF_SAVE_OFF;
  lifegauge_set_move(LIFEGAUGE_DISAPPEAR, 0);
  Message_read(MESS_TYPE_GAMEOVER);
  SetGameoverMess();
  return 1;
}
