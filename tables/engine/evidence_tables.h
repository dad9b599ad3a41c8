#pragma once
// Court-record 3D evidence tables: the slot map from 3D object number to model list and hit
// boxes, the hit boxes' corners, and the detail-view backgrounds.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "tables/generated/engine_evidence_data.h"

namespace kx::tables {

// The slot of a 3D object number; nullptr (logged) past the table.
const EvidenceSlot* EvidenceSlotAt(std::size_t slot);

// The hit boxes of a slot, in test order; empty for a slot without any (or past the table, logged).
std::span<const MtxFx43> EvidenceHits(std::size_t slot);

// Corner 0..3 of the unit quad placed by a hit row, in the model's mesh coordinates (the third
// coordinate mirrored as the hit test takes it).
Vec3f HitQuadCorner(const MtxFx43& row, std::size_t corner);

// The detail-view background row of a court-record entry type; nullptr (logged) past the table.
const BGEXT_INFO* StatusExtBg(std::size_t type);

// Whether a row of a table holds stand-in values.
bool IsEvidenceStandIn(std::string_view table, std::size_t row);

}  // namespace kx::tables
