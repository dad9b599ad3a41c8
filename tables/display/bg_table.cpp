#include "tables/display/bg_table.h"

#include "tables/display/lookup_error.h"

namespace kx::tables {

std::optional<std::string_view> BgTblKey(std::uint32_t bgNo) {
  if (bgNo >= bg_tbl.size()) {
    LogOutOfRange("bg_tbl", bgNo, bg_tbl.size());
    return std::nullopt;
  }
  return bg_tbl[bgNo];
}

const UP_CUT_DATA* FindUpcutData(std::uint32_t face) {
  if (face >= UpcutDataTbl.size()) {
    LogOutOfRange("UpcutDataTbl", face, UpcutDataTbl.size());
    return nullptr;
  }
  return &UpcutDataTbl[face];
}

}  // namespace kx::tables
