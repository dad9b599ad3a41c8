#include "engine/opening_demo_records.h"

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
  return DemoRef(const_cast<tables::OPDEMO_SNDFADETBL*>(rows.data()), DemoRecord::SoundTable, demo);
}

const tables::OPDEMO_SNDFADETBL* DemoSoundTable(const nitro::ObjRef& ref) {
  if (const auto* live = ref.Get<tables::OPDEMO_SNDFADETBL>()) return live;
  const nitro::ObjRecordNo* no = ref.Number();
  if (!no || no->record != static_cast<std::uint16_t>(DemoRecord::SoundTable)) return nullptr;
  const auto rows = SoundTableOf(no->row);
  return rows.empty() ? nullptr : rows.data();
}

}  // namespace kx::engine
