/*
 * Tests the stored positions of a save work against the limits of the running game and throws at
 * the first one that does not fit. The game routine comes first, then the sub-window levels, then
 * the message cursor. The work is only read, so a refusal leaves it unchanged.
 */
#include "engine/save/resume_check.h"

#include <string>

#include "engine/korvex.h"
#include "engine/save/save_format_error.h"
#include "platform/log.h"

namespace kx::save {
namespace {

[[noreturn]] void Refuse(const std::string& what) {
  throw serial::SaveFormatError(serial::SaveFormatErrorKind::Unresumable, what);
}

}  // namespace

void CheckResumable(const kx::engine::SAVE_WK& w, int gameRoutines, int subWindowRoutines, MessageBlocks mes) {
  const auto& g = w.Gwk;
  if (g.Rno_0 >= gameRoutines) Refuse("game routine " + std::to_string(g.Rno_0) + " does not exist");
  if (g.Rno_0 == Korvex::RNO0_GAME_OVER) {
    // The retry snapshot lives only in memory: a game over read from a file has no retry.
    plat::LogError("a save in the game over holds no retry snapshot; refused");
    Refuse("the game over without its retry snapshot");
  }
  const auto& sw = w.SwWk;
  // Saved one level above the level resumed, which must lie inside the stack.
  if (sw.stack >= kx::engine::SUB_WINDOW_WK::STACK_NUM)
    Refuse("sub-window stack level " + std::to_string(sw.stack) + " past the stack");
  // A stored stack of 3 resumes level 2, so levels 0 to 2 are tested; a stored 0 tests level 0
  // alone.
  const int resumed = sw.stack > 0 ? sw.stack - 1 : 0;
  for (int level = 0; level <= resumed; ++level) {
    const int no = sw.Rtn[static_cast<std::size_t>(level)].Rno_0;
    if (no >= subWindowRoutines)
      Refuse("sub-window " + std::to_string(no) + " on level " + std::to_string(level) + " does not exist");
  }
  if (mes.count == 0 || mes.blocks == nullptr) return;
  const auto& m = w.Mess;
  // The test against the table's own size keeps the lookup below inside it, whatever count says.
  if (m.file_index >= mes.count || m.file_index >= mes.blocks->size())
    Refuse("message block " + std::to_string(m.file_index) + " of " + std::to_string(mes.count));
  const std::int64_t size = (*mes.blocks)[m.file_index].size;
  // The end itself is allowed: in a block of 100 bytes 100 passes, while 101 and -1 are refused.
  for (const std::int64_t at : {std::int64_t{m.index.num}, std::int64_t{m.index_top}})
    if (at < 0 || at > size)
      Refuse("message cursor " + std::to_string(at) + " outside its block of " + std::to_string(size) + " bytes");
}

}  // namespace kx::save
