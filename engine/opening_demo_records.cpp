/*
 * Finds a demo's sound table by number, wraps it in a numbered reference and turns a reference
 * back into rows. A numbered reference is resolved through the table lookup again, not through its
 * pointer.
 */
#include "engine/opening_demo_records.h"

#include <algorithm>
#include <span>

#include "tables/generated/engine_demo_data.h"

namespace kx::engine {

namespace {
std::span<const tables::OPDEMO_SNDFADETBL> SoundTableOf(std::uint32_t demo) {
  switch (demo) {
    case 2: return tables::OpDemo2SndTbl;
    case 3: return tables::OpDemo3SndTbl;
    case 4: return tables::OpDemo4SndTbl;
    default: return {};
  }
}
}  // namespace

nitro::ObjRef DemoSoundTableRef(std::uint32_t demo) {
  const auto rows = SoundTableOf(demo);
  // For an unknown demo data() is null, so the reference carries a null pointer.
  return DemoRef(const_cast<tables::OPDEMO_SNDFADETBL*>(rows.data()), DemoRecord::SoundTable, demo);
}

std::span<const tables::OPDEMO_SNDFADETBL> DemoSoundTable(const nitro::ObjRef& ref, std::uint32_t rows) {
  const nitro::ObjRecordNo* no = ref.Number();
  if (!no) {
    // A table handed over without a number: its program knows its length.
    const auto* live = ref.Get<tables::OPDEMO_SNDFADETBL>();
    return live ? std::span(live, rows) : std::span<const tables::OPDEMO_SNDFADETBL>{};
  }
  if (no->record != static_cast<std::uint16_t>(DemoRecord::SoundTable)) return {};
  const auto table = SoundTableOf(no->row);
  // first() past the end is undefined, hence the minimum; an unknown demo number gives an empty
  // table and so no rows.
  return table.first(std::min<std::size_t>(rows, table.size()));
}

}  // namespace kx::engine
