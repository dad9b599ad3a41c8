/*
 * Guards indexed access to the footprint, fingerprint, luminol and chronicle tables. Plain lookups
 * pass the id straight to a checked helper; the folder, event and opening-demo ones turn their ids
 * into positions in flat arrays, where two, four or three neighbouring elements make up one entry.
 */
#include "tables/engine/forensic_tables.h"

#include "tables/display/lookup.h"

namespace kx::tables {

const FOOTINFO_TBL* FootInfo(std::size_t gameId) { return CheckedRow("infoTbl", infoTbl, gameId); }
std::optional<OBJ_POS> BeakerPos(std::size_t gameId) { return CheckedValue("beakerPos", beakerPos, gameId); }
std::optional<OBJ_POS> DrierPos(std::size_t gameId) { return CheckedValue("drierPos", drierPos, gameId); }
std::optional<std::uint16_t> FootCloseMessage(std::size_t gameId) { return CheckedValue("messTbl", messTbl, gameId); }
std::optional<std::string_view> SekkouMask(std::size_t pattern) {
  return CheckedValue("sekkoumask", sekkoumask, pattern);
}

// The table holds pointers, so the optional is unwrapped here: an id past the end becomes nullptr,
// the same answer as a null entry.
const FINGER_TBL* FingerRow(std::size_t fingerId) {
  auto row = CheckedValue("fingerTbl", fingerTbl, fingerId);
  return row ? *row : nullptr;
}

std::optional<std::span<const std::uint16_t>> LumiPictures(std::size_t gameId) {
  const LUMI_INFO* info = CheckedRow("lumi_info", lumi_info, gameId);
  if (info == nullptr) return std::nullopt;
  // tbl_num must not exceed the list's length, as first() requires.
  return info->ptbl.first(info->tbl_num);
}

std::optional<std::uint16_t> LumiUpperBg(std::size_t gameId) { return CheckedValue("lumibgTbl", lumibgTbl, gameId); }
const MG_LUMI_CHECK_INFO* LumiCheckInfo(std::size_t gameId) { return CheckedRow("Chk_inf_lumi", Chk_inf_lumi, gameId); }
std::optional<std::span<const BG_STMP_TBL>> LumiStamps(std::size_t gameId) {
  return CheckedValue("bgStampTbl", bgStampTbl, gameId);
}
std::optional<std::uint16_t> LumiCloseMessage(std::size_t gameId) { return CheckedValue("mesTbl", mesTbl, gameId); }
// An id other than 4 gets the shared effect, even one past the game tables, and nothing is logged.
std::span<const SW_EFF_INFO> LumiEffect(std::size_t gameId) {
  return gameId == 4 ? std::span<const SW_EFF_INFO>(lumi_eff_1_tbl) : std::span<const SW_EFF_INFO>(lumi_eff_0_tbl);
}

std::optional<std::span<const VERIR_WIN_PARAM>> WinParams(std::size_t age) {
  return CheckedValue("win_param_tbl", win_param_tbl, age);
}
std::optional<std::string_view> VerirTexName(std::size_t id) {
  return CheckedValue("verir_tex_name_tbl", verir_tex_name_tbl, id);
}

std::optional<std::string_view> FolderBg(std::size_t age, std::size_t folder, std::size_t variant) {
  const auto* row = CheckedRow("folder_tbl", folder_tbl, age);
  if (row == nullptr) return std::nullopt;
  // Without this check, variant 2 of folder 0 would read index 2, which is folder 1's plain
  // background.
  if (variant > 1) {
    LogOutOfRange("folder_tbl variant", static_cast<std::uint32_t>(variant), 2);
    return std::nullopt;
  }
  return CheckedValue("folder_tbl", *row, 2 * folder + variant);
}

// One byte is the end marker and four make a row: 41 bytes would give (41 - 1) / 4 = 10 rows.
std::size_t VerirEventCount() { return (event_chk_tbl.size() - 1) / 4; }

std::optional<VerirEventRow> VerirEvent(std::size_t row) {
  if (row >= VerirEventCount()) {
    LogOutOfRange("event_chk_tbl", static_cast<std::uint32_t>(row), VerirEventCount());
    return std::nullopt;
  }
  const std::uint8_t* r = &event_chk_tbl[row * 4];
  return VerirEventRow{r[0], r[1], r[2], r[3]};
}

std::optional<VerirOpRow> VerirOpData(std::size_t demoId) {
  // Comparing against whole triples keeps the three reads below in bounds: with 12 elements, demo
  // 3 starts at 9 and demo 4 is refused.
  if (demoId >= verir_op_data.size() / 3) {
    LogOutOfRange("verir_op_data", static_cast<std::uint32_t>(demoId), verir_op_data.size() / 3);
    return std::nullopt;
  }
  const std::uint16_t* r = &verir_op_data[demoId * 3];
  return VerirOpRow{r[0], r[1], r[2]};
}

}  // namespace kx::tables
