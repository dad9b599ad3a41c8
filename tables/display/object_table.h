#pragma once
// CellAnimInfoTbl: object id -> the definition an object is made from.
#include <cstdint>
#include <span>
#include <string_view>

#include "tables/display/cell_anim_records.h"
#include "tables/generated/cell_objects_data.h"

namespace kx::tables {

static_assert(detail::CellAnimInfoTbl.size() == OBJID_REGIST_NUM);

// The row of an object id; nullptr (logged) from OBJID_REGIST_NUM on.
const KX_CellAnimInfo* FindCellAnimInfo(std::uint32_t objId);

std::span<const KX_CellAnimInfo> CellAnimInfoRows();
std::span<const std::string_view> ObjIdNames();

}  // namespace kx::tables
