#pragma once
// Footprint, fingerprint, luminol and chronicle tables, read by game id, finger id, age,
// folder and opening-demo id. Every lookup past its table answers none and logs.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "tables/generated/engine_forensic_data.h"

namespace kx::tables {

const FOOTINFO_TBL* FootInfo(std::size_t gameId);
std::optional<OBJ_POS> BeakerPos(std::size_t gameId);
std::optional<OBJ_POS> DrierPos(std::size_t gameId);
std::optional<std::uint16_t> FootCloseMessage(std::size_t gameId);
std::optional<std::string_view> SekkouMask(std::size_t pattern);

const FINGER_TBL* FingerRow(std::size_t fingerId);

// The pictures shown after a luminol discovery: the first tbl_num of the game's list.
std::optional<std::span<const std::uint16_t>> LumiPictures(std::size_t gameId);
std::optional<std::uint16_t> LumiUpperBg(std::size_t gameId);
const MG_LUMI_CHECK_INFO* LumiCheckInfo(std::size_t gameId);
// The reaction images of a game, one row per reaction area; empty for the tutorial.
std::optional<std::span<const BG_STMP_TBL>> LumiStamps(std::size_t gameId);
std::optional<std::uint16_t> LumiCloseMessage(std::size_t gameId);
// The spray effect: game 4 has its own.
std::span<const SW_EFF_INFO> LumiEffect(std::size_t gameId);

// Chronicle window panels by age (0 past, 1 present).
std::optional<std::span<const VERIR_WIN_PARAM>> WinParams(std::size_t age);
std::optional<std::string_view> VerirTexName(std::size_t id);
// The folder background key: variant 0 plain, 1 second background.
std::optional<std::string_view> FolderBg(std::size_t age, std::size_t folder, std::size_t variant);

struct VerirEventRow {
  std::uint8_t flag, condition, event, param;
};
// The event rows before the end byte, in scan order.
std::size_t VerirEventCount();
std::optional<VerirEventRow> VerirEvent(std::size_t row);

struct VerirOpRow {
  std::uint16_t textureSlot, firstMessage, nextMessage;
};
std::optional<VerirOpRow> VerirOpData(std::size_t demoId);

}  // namespace kx::tables
