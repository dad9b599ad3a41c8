#pragma once
// CellAnimSeqTbl: sequence id -> (animation number, parts id). Saved games hold sequence
// ids, so every row keeps its position.
#include <cstdint>
#include <span>
#include <string_view>

#include "tables/display/cell_anim_records.h"
#include "tables/generated/cell_sequences_data.h"

namespace kx::tables {

static_assert(detail::CellAnimSeqTbl.size() == OBJSEQ_REGIST_NUM);

// The row of a sequence id; nullptr (logged) from OBJSEQ_REGIST_NUM on, which includes
// the player request codes PL1A100B_SEQ and PL0F0F_B_SEQ.
const KX_CellAnimSeqInfo* FindCellAnimSeq(std::uint32_t seqId);

std::span<const KX_CellAnimSeqInfo> CellAnimSeqRows();
std::span<const std::string_view> CellAnimSeqNames();

}  // namespace kx::tables
