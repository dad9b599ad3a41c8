// The chronicle scenario's own steps: the chronicle mode prepared at the investigation's start,
// and the court-record profiles switched between the past and the present view.
#include <array>

#include "engine/korvex.h"
#include "scenario/room_rules.h"

namespace kx::scenario {
namespace {

// Per pair, the profile's past form and its present one; pair 2's present form hangs on a flag.
constexpr std::array<std::uint8_t, 11> kPastForm = {181, 188, 176, 159, 172, 169, 191, 186, 166, 179, 192};
constexpr std::array<std::uint8_t, 11> kPresentForm = {180, 187, 174, 158, 171, 167, 189, 185, 164, 178, 190};
constexpr std::size_t kFlaggedPair = 2;
constexpr std::uint8_t kFlaggedPresentClear = 177;
constexpr std::uint32_t kFlaggedPairFlag = 115;  // of set 3
constexpr std::uint32_t kProfiles = 0x8000;      // note_item_check's kind for the profile list
constexpr std::size_t kFirstViewPanels = 4;

}  // namespace

void Sce3_3_note_change(Korvex& k, std::uint32_t flag) {
  auto present = kPresentForm;
  if (!k.Flag_check(3u, kFlaggedPairFlag)) present[kFlaggedPair] = kFlaggedPresentClear;
  const auto& from = flag != 0 ? kPastForm : present;
  const auto& to = flag != 0 ? present : kPastForm;
  for (std::size_t i = 0; i < from.size(); ++i) {
    const std::int32_t p = k.note_item_check(kProfiles, from[i]);
    if (p >= 0) k.St.name_file[static_cast<std::size_t>(p)] = to[i];
  }
}

void VerirSystemSetup(Korvex& k) {
  k.VerirSystemWk.Clear();
  k.Gwk.verirSv.Clear();
  for (std::size_t i = 0; i < kFirstViewPanels; ++i) {
    k.VerirSystemWk.win[0].sel_stat[i] = 2;
    k.Gwk.verirSv.sel_stat[0][i] = 2;
  }
}

}  // namespace kx::scenario
