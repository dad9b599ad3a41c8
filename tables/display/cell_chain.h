#pragma once
// The cell chain: object id -> definition -> sequence row -> parts id -> cell key -> asset.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kx::tables {

struct CellAnimRef {
  std::uint16_t seqId = 0;
  std::uint16_t partsId = 0;
  std::uint16_t animNo = 0;   // the row's seqNo: index into the asset's animation list
  std::string_view key;
  std::string assetPath;      // "ipnce/" + key
};

// What a sequence id plays. None for NODISP_SEQ (no sequence, nothing logged) and for an
// id past the table (logged).
std::optional<CellAnimRef> ResolveCellAnimSeq(std::uint32_t seqId);

}  // namespace kx::tables
