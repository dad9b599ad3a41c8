/*
 * Turns effect and music ids into clip names and loop flags, from constant lists. Effects have one
 * dense list of names indexed by id, plus a list of the ids that loop. Music is pieced together:
 * the names of 0 to 57 are built from the number, those from 60 up come from a list of pairs. Each
 * map function builds its table once from these lists. The music getters look their rows up in the
 * map, while the effect getters read the lists directly, so an edit to a list reaches both ways of
 * asking.
 */
#include "display/sound/sound_clip_name_helper.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// By id, 0 to 206. The numbers inside the names are not in id order.
constexpr std::array<std::string_view, 207> kSeNames = {
    "muon", "SE_COM_000", "SE_COM_001", "SE_COM_002", "SE_COM_003", "SE_COM_004",
    "SE_COM_005", "SE_COM_006", "SE_COM_007", "SE_COM_008", "SE_COM_009", "SE_COM_010",
    "SE_COM_017", "SE_COM_011", "SE_COM_012", "SE_COM_013", "SE_COM_014", "SE_COM_015",
    "SE_COM_016", "SE_COURT_000", "SE_COURT_001", "SE_COURT_002", "SE_COURT_003", "SE_COURT_004",
    "SE_COURT_005", "SE_COURT_006", "SE_COURT_007", "SE_COURT_008", "SE_COURT_009", "SE_COURT_010",
    "SE_COURT_011", "SE_COURT_021", "SE_COURT_012", "SE_COURT_013", "SE_COURT_014", "SE_COURT_023",
    "SE_COURT_015", "SE_COURT_016", "SE_COURT_017", "SE_COURT_018", "SE_COURT_019", "SE_COURT_020",
    "SE_COURT_022", "SE_SCRIPT_000", "SE_SCRIPT_001", "SE_SCRIPT_002", "SE_SCRIPT_003", "SE_SCRIPT_012",
    "SE_SCRIPT_004", "SE_SCRIPT_005", "SE_SCRIPT_006", "SE_SCRIPT_007", "SE_SCRIPT_011", "SE_SCRIPT_008",
    "SE_SCRIPT_009", "SE_SCRIPT_010", "SE_SCRIPT_020", "SE_SCRIPT_021", "SE_SCRIPT_025", "SE_SCRIPT_013",
    "SE_SCRIPT_014", "SE_SCRIPT_015", "SE_SCRIPT_016", "SE_SCRIPT_017", "SE_SCRIPT_018", "SE_SCRIPT_019",
    "SE_SCRIPT_023", "SE_SCRIPT_024", "SE_SCRIPT_026", "SE_SCRIPT_028", "SE_SCRIPT_030", "SE_SCRIPT_031",
    "SE_SCRIPT_027", "SE_SCRIPT_029", "SE_COM_018", "SE_COM_019", "SE_COM_020", "SE_COM_021",
    "SE_COM_022", "SE_COM_023", "SE_COM_024", "SE_COM_025", "SE_COM_026", "SE_COM_027",
    "SE_COM_028", "SE_COM_029", "SE_COM_030", "SE_COM_031", "SE_SCRIPT_032", "SE_SCRIPT_033",
    "SE_SCRIPT_034", "SE_SCRIPT_035", "SE_SCRIPT_036", "SE_SCRIPT_037", "SE_SCRIPT_038", "SE_SCRIPT_039",
    "SE_SCRIPT_040", "SE_SCRIPT_041", "SE_SCRIPT_042", "SE_SCRIPT_043", "SE_SCRIPT_044", "SE_SCRIPT_045",
    "SE_SCRIPT_084", "SE_SCRIPT_086", "SE_SCRIPT_089", "SE_SCRIPT_090", "SE_SCRIPT_046", "SE_SCRIPT_047",
    "SE_SCRIPT_048", "SE_SCRIPT_049", "SE_SCRIPT_050", "SE_SCRIPT_051", "SE_SCRIPT_052", "SE_SCRIPT_053",
    "SE_SCRIPT_054", "SE_SCRIPT_055", "SE_SCRIPT_139", "SE_SCRIPT_145", "SE_SCRIPT_087", "SE_SCRIPT_088",
    "SE_SCRIPT_056", "SE_SCRIPT_057", "SE_SCRIPT_058", "SE_SCRIPT_059", "SE_SCRIPT_060", "SE_SCRIPT_061",
    "SE_SCRIPT_062", "SE_SCRIPT_063", "SE_SCRIPT_064", "SE_SCRIPT_065", "SE_SCRIPT_066", "SE_SCRIPT_067",
    "SE_SCRIPT_068", "SE_SCRIPT_094", "SE_SCRIPT_095", "SE_SCRIPT_100", "SE_SCRIPT_069", "SE_SCRIPT_070",
    "SE_SCRIPT_071", "SE_SCRIPT_072", "SE_SCRIPT_073", "SE_SCRIPT_074", "SE_SCRIPT_075", "SE_SCRIPT_096",
    "SE_SCRIPT_076", "SE_SCRIPT_077", "SE_SCRIPT_078", "SE_SCRIPT_079", "SE_SCRIPT_118", "SE_SCRIPT_143",
    "SE_SCRIPT_144", "SE_SCRIPT_080", "SE_SCRIPT_081", "SE_SCRIPT_082", "SE_SCRIPT_083", "SE_SCRIPT_121",
    "SE_SCRIPT_146", "SE_SCRIPT_147", "SE_SCRIPT_085", "SE_SCRIPT_101", "SE_SCRIPT_091", "SE_SCRIPT_092",
    "SE_SCRIPT_093", "SE_SCRIPT_148", "SE_SCRIPT_097", "SE_SCRIPT_098", "SE_SCRIPT_099", "SE_SCRIPT_109",
    "SE_SCRIPT_110", "SE_SCRIPT_102", "SE_SCRIPT_103", "SE_SCRIPT_104", "SE_SCRIPT_105", "SE_SCRIPT_106",
    "SE_SCRIPT_113", "SE_SCRIPT_107", "SE_SCRIPT_108", "SE_SCRIPT_111", "SE_SCRIPT_112", "SE_SCRIPT_114",
    "SE_SCRIPT_115", "SE_SCRIPT_116", "SE_SCRIPT_119", "SE_SCRIPT_120", "SE_SCRIPT_130", "SE_SCRIPT_140",
    "SE_SCRIPT_122", "SE_SCRIPT_123", "SE_SCRIPT_124", "SE_SCRIPT_125", "SE_SCRIPT_126", "SE_SCRIPT_117",
    "SE_SCRIPT_127", "SE_SCRIPT_128", "SE_SCRIPT_129", "SE_SCRIPT_149", "SE_SCRIPT_131", "SE_SCRIPT_132",
    "SE_SCRIPT_133", "SE_SCRIPT_134", "SE_SCRIPT_135", "SE_SCRIPT_136", "SE_SCRIPT_137", "SE_SCRIPT_138",
    "SE_SCRIPT_141", "SE_SCRIPT_142", "SE_SCRIPT_150",
};

// These are ids, not the numbers inside the names: 23 is SE_COURT_004, the name at index 23 of
// kSeNames. An id not listed here plays once. Moving a name within kSeNames shifts the ids, so
// this list has to move with it.
constexpr std::array<int32_t, 19> kLoopingSe = {23, 24, 42, 80, 83, 84, 85, 86, 87, 90,
                                                91, 95, 98, 121, 129, 151, 198, 199, 200};

// Music 60 to 92 (no 79); none of them loops.
constexpr std::array<std::pair<int32_t, std::string_view>, 32> kMusicParts = {{
    {60, "BGM60DS_M"},   {61, "BGM60DS_A_0"}, {62, "BGM60DS_A_1"}, {63, "BGM60DS_A_2"},
    {64, "BGM60DS_A_3"}, {65, "BGM60DS_A_4"}, {66, "BGM60DS_A_5"}, {67, "BGM60DS_E_0"},
    {68, "BGM60DS_E_1"}, {69, "BGM60DS_E_2"}, {70, "BGM70DS_A_0"}, {71, "BGM70DS_A_1"},
    {72, "BGM70DS_A_2"}, {73, "BGM70DS_A_3"}, {74, "BGM70DS_A_4"}, {75, "BGM70DS_A_5"},
    {76, "BGM60DS_E_3"}, {77, "BGM60DS_E_4"}, {78, "BGM60DS_E_5"}, {80, "BGM80DS_A"},
    {81, "BGM60DS_M_0"}, {82, "BGM80DS_C"},   {83, "BGM80DS_D"},   {84, "BGM80DS_E"},
    {85, "BGM80DS_F"},   {86, "BGM60DS_M_1"}, {87, "BGM60DS_M_2"}, {88, "BGM60DS_M_3"},
    {89, "BGM60DS_M_4"}, {90, "BGM90DS_A"},   {91, "BGM90DS_B"},   {92, "BGM90DS_C"},
}};

// Pieces 0 to 57 that play once.
constexpr std::array<int32_t, 7> kOneShotMusic = {11, 12, 13, 14, 23, 24, 43};

}  // namespace

// The table is a function-local static, which the language initialises once even if several
// threads make the first call together. The returned reference can be kept, since the map lives as
// long as the program. It has a row for each index of kSeNames, 0 included.
const std::map<int32_t, SoundClipNameHelper::SEInfo>& SoundClipNameHelper::SOUND_SE_CLIP_FILE_NAME() {
  static const std::map<int32_t, SEInfo> table = [] {
    std::map<int32_t, SEInfo> t;
    for (size_t id = 0; id < kSeNames.size(); ++id) {
      auto i = static_cast<int32_t>(id);
      bool loop = std::find(kLoopingSe.begin(), kLoopingSe.end(), i) != kLoopingSe.end();
      t.emplace(i, SEInfo(std::string(kSeNames[id]), loop));
    }
    return t;
  }();
  return table;
}

// Holds 89 rows: 57 with names built from the number and 32 from kMusicParts. Ids 21, 58, 59 and
// 79 have no row, so a lookup for them ends like one for an unknown id.
const std::map<int32_t, SoundClipNameHelper::BGMInfo>& SoundClipNameHelper::SOUND_BGM_CLIP_FILE_NAME() {
  static const std::map<int32_t, BGMInfo> table = [] {
    std::map<int32_t, BGMInfo> t;
    for (int32_t id = 0; id <= 57; ++id) {
      if (id == 21) continue;
      // The number is padded to two digits: 5 gives BGM05DS, 43 gives BGM43DS.
      std::string name = std::string("BGM") + (id < 10 ? "0" : "") + std::to_string(id) + "DS";
      // kOneShotMusic lists the exceptions, so not being found means the piece loops: 5 loops, 11
      // does not. This is the reverse of the test for effects, where being found means looping.
      bool loop = std::find(kOneShotMusic.begin(), kOneShotMusic.end(), id) == kOneShotMusic.end();
      t.emplace(id, BGMInfo(name, loop));
    }
    // These ids start above the range built in the loop, so none meets an existing key. If one
    // did, emplace would keep the earlier row and drop the new one without a word.
    for (const auto& [id, name] : kMusicParts) t.emplace(id, BGMInfo(std::string(name), false));
    return t;
  }();
  return table;
}

namespace {

// Finds the row of an id, or null when the table has none. The pointer leads into the map itself,
// so it is good only while that map lives unchanged, as the static table passed by the music
// getters does.
template <class Map>
const typename Map::mapped_type* Row(const Map& m, uint32_t clip) {
  // The keys are signed. An id above INT32_MAX, such as -1 passed as unsigned, would become
  // negative in the cast below, so it is turned away first.
  if (clip > static_cast<uint32_t>(INT32_MAX)) return nullptr;
  auto it = m.find(static_cast<int32_t>(clip));
  return it == m.end() ? nullptr : &it->second;
}

}  // namespace

// Straight from the lists the table is built from: effects are looked up every frame.
std::string SoundClipNameHelper::GetSeFileName(uint32_t clip) {
  // The id is the index: 12 gives SE_COM_017. From 207 up the answer is the empty name, which
  // SoundControl takes as nothing to play or stop.
  return clip < kSeNames.size() ? std::string(kSeNames[clip]) : std::string();
}

bool SoundClipNameHelper::GetSeIsLoop(uint32_t clip) {
  // The range test comes first, so the cast only sees 0 to 206. 23 answers true; 22 and 207 answer
  // false.
  return clip < kSeNames.size() && std::find(kLoopingSe.begin(), kLoopingSe.end(), static_cast<int32_t>(clip)) != kLoopingSe.end();
}

// Goes through the map because music ids have gaps: 61 gives BGM60DS_A_0, 79 gives the empty name.
std::string SoundClipNameHelper::GetBgmFileName(uint32_t clip) {
  const auto* r = Row(SOUND_BGM_CLIP_FILE_NAME(), clip);
  return r ? r->fileName : std::string();
}

// False covers two cases: a piece that plays once, such as 60, and an id without a row, such as
// 21.
bool SoundClipNameHelper::GetBgmIsLoop(uint32_t clip) {
  const auto* r = Row(SOUND_BGM_CLIP_FILE_NAME(), clip);
  return r && r->isLoop;
}
