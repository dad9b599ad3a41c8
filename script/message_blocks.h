#pragma once
// Where each kind of message lives in the message file: openings, trial pages and
// investigation rooms from the front, the mini-games, chapter summaries, game over and the
// system block counted back from the end.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace kx::script {

inline constexpr std::uint8_t MESS_TYPE_OPENING = 0, MESS_TYPE_HOUTEI = 1, MESS_TYPE_TANTEI = 2,
                              MESS_TYPE_GAMEOVER = 3, MESS_TYPE_DETAIL = 4, MESS_TYPE_SYSTEM = 5,
                              MESS_TYPE_ASHIATO = 6, MESS_TYPE_SHIMON = 7, MESS_TYPE_XSEN = 8,
                              MESS_TYPE_LUMINOL = 9, MESS_TYPE_VIDEO = 10;
inline constexpr std::uint32_t MESSAGE_OFFSET = 128;  // numbers from here on name the loaded block
inline constexpr std::uint16_t OP_MESS_NUM = 20, MINIGAME_MESS_NUM = 5, DETAIL_MESS_NUM = 4;
inline constexpr int kScenarioCount = 20, kRoomCount = 24;

struct MessageBlockTables {
  // Opening block of each scenario.
  std::array<std::uint8_t, 20> file_opening_num_tbl{};
  // Trial pages of each scenario; entry 20 their total.
  std::array<std::uint8_t, 21> file_houtei_num_tbl{};
  // [room][scenario] 1 where the room has an investigation block; [room][20] the row's total.
  std::array<std::array<std::uint8_t, 24>, 24> file_room_num_tbl{};
};

// The tables the engine's construction fills.
MessageBlockTables MakeMessageBlockTables();

// Block counts of the game's layout.
inline constexpr std::uint32_t kTrialBlockCount = 38, kInvestigationBlockCount = 44;
inline constexpr std::uint32_t kGameBlockCount =
    OP_MESS_NUM + kTrialBlockCount + kInvestigationBlockCount + MINIGAME_MESS_NUM + DETAIL_MESS_NUM + 2;

// The formulas, in 16-bit arithmetic. Scenario and room numbers past their tables add the
// whole table and no more.
std::uint16_t HoteiMessTop(const MessageBlockTables& t, std::uint8_t sce_no);
std::uint16_t TanteiMessTop(const MessageBlockTables& t, std::uint8_t room_no, std::uint8_t sce_no);
std::uint16_t MinigameMessTop(std::uint32_t game_type, std::uint32_t pac_num);
std::uint16_t DetailMessTop(std::uint8_t capter_num, std::uint32_t pac_num);
inline std::uint16_t GameOverMessBlock(std::uint32_t pac_num) { return static_cast<std::uint16_t>(pac_num - 2); }
inline std::uint16_t SystemMessBlock(std::uint32_t pac_num) { return static_cast<std::uint16_t>(pac_num - 1); }

// Every named block of a file of pac_num blocks, by number.
std::map<std::uint32_t, std::string> BlockNames(std::uint32_t pac_num);
// The readable name of a block of a file of pac_num blocks ("opening 3", "trial 0 1",
// "investigation 1 2", "minigame 6", "summary 1", "gameover", "system"), or none where the
// number belongs to no kind.
std::optional<std::string> BlockName(std::uint32_t block, std::uint32_t pac_num);

}  // namespace kx::script
