// The court record's two files as the script changes them: find an id, find an empty entry,
// and compact both files after a removal.
#include <algorithm>

#include "engine/korvex.h"

namespace {
constexpr std::uint8_t NOTE_EMPTY = 255;
}  // namespace

std::int32_t Korvex::note_item_check(std::uint32_t sel, std::uint32_t id) const {
  const auto& file = St.File(sel != 0);
  const std::uint8_t count = St.PageMax(sel != 0);
  const auto it = std::find(file.begin(), file.end(), static_cast<std::uint8_t>(id & 0xff));
  if (it == file.end()) return -1;
  const auto i = static_cast<std::int32_t>(it - file.begin());
  return i < count ? i : -1;
}

std::int32_t Korvex::note_space_check(std::uint32_t sel) const {
  const auto& file = St.File(sel != 0);
  const auto it = std::find(file.begin(), file.end(), NOTE_EMPTY);
  return it == file.end() ? -1 : static_cast<std::int32_t>(it - file.begin());
}

void Korvex::note_sort(kx::engine::STATUS_WK& st) {
  auto compact = [](std::array<std::uint8_t, 32>& file, std::uint8_t& count) {
    std::array<std::uint8_t, 32> out;
    out.fill(NOTE_EMPTY);
    std::size_t n = 0;
    for (std::uint8_t id : file)
      if (id != NOTE_EMPTY) out[n++] = id;
    count = static_cast<std::uint8_t>(n);
    file = out;
  };
  compact(st.item_file, st.item_page_max);
  compact(st.name_file, st.name_page_max);
}
