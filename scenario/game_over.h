#pragma once
// The game over: two doors close over the story screen, the screens fade out and the retry
// dialog is offered; the retry restores the game-over snapshot and puts the script back on its
// feet after the point where it was taken.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "display/cell/cell_reg_info.h"
#include "engine/global_wk.h"
#include "script/message_wk.h"

class Korvex;

namespace kx::scenario {

using kx::engine::GLOBAL_WK;
using kx::script::MESSAGE_WK;

inline constexpr const char* GAME_OVER_DOOR = "2D/00_System/01_Houtei/gameover";
inline constexpr const char* DIALOG_RETRY_RETURN_TITLE = "DIALOG_RETRY_RETURN_TITLE";
// Calls of one opcode's handler before the retry gives up waiting for it to move on.
inline constexpr int RETRY_EXEC_CALL_MAX = 65536;
inline constexpr int DOOR_CLOSE_FRAMES = 16, DOOR_SHUT_WAIT = 120, DIALOG_AFTER_FRAMES = 30;

// One door sprite in the template's units: its local x and the mirror of its x scale.
struct GameOverDoor {
  float x = 0;
  float scaleX = 1;
};

// Retry_NextCode's step: the opcode and its argument words; a word past the opcodes counts one.
void Retry_NextCode(MESSAGE_WK& pMess);
// Runs the opcode at the position until the position moves (at most RETRY_EXEC_CALL_MAX calls).
void Retry_ExecCode(Korvex& k, MESSAGE_WK& pMess);
// The first of the eleven opcode patterns that follows the position; none when no one matches.
std::optional<int> RetryPattern(const MESSAGE_WK& pMess);

class GameOverDoorCells;

class GameOver {
 public:
  // The door template's width in its units; none when the template is missing.
  using DoorLoader = std::function<std::optional<float>()>;
  explicit GameOver(Korvex& k, DoorLoader loader = nullptr);
  ~GameOver();

  void Game_over(GLOBAL_WK& g);
  // The restore after the retry answer.
  void Retry();
  // Its second half: the message work at the snapshot's opcode is put past it, and the pattern
  // that follows, if any, is put right.
  void Reposition(MESSAGE_WK& m);

  // Left and right door while shown.
  std::optional<std::array<GameOverDoor, 2>> doors;
  float totalMoveVal = 0;
  // The doors as drawn on the story screen; none without the screen or the picture.
  const std::array<kx::nitro::CellDrawerRef, 2>& DoorDrawers() const;
  bool retryShown = false;

  void go_init(GLOBAL_WK& g);
  void go_close(GLOBAL_WK& g);
  void go_wait(GLOBAL_WK& g);
  void go_fade(GLOBAL_WK& g);
  void go_faded(GLOBAL_WK& g);
  void go_dialog(GLOBAL_WK&) {}
  void go_give_up(GLOBAL_WK& g);
  void go_title(GLOBAL_WK& g);
  void go_retry_wait(GLOBAL_WK& g);
  void go_retry(GLOBAL_WK& g);

 private:
  void CreateDoor();
  void DropDoors();
  void DispRetry(GLOBAL_WK& g);
  void AnswerRetry(GLOBAL_WK& g);
  void Confirmation(GLOBAL_WK& g);
  void ApplyPattern(MESSAGE_WK& m, int pattern);
  Korvex& k_;
  DoorLoader loader_;
  std::unique_ptr<GameOverDoorCells> cells_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // the dialogs answer late
};

void InstallGameOver(Korvex& k, std::shared_ptr<GameOver> gameOver);

}  // namespace kx::scenario
