#pragma once
// The names a player reads for the episodes and their parts. The title's episode selector and
// the save window's panels are both named from here, so that one episode reads the same on
// every screen: the episode is its chapter, the part its scenario.
#include <array>
#include <cstdint>
#include <string>

namespace kx::tables {

// The scenario each cell of the title's episode selector starts.
inline constexpr std::array<std::uint8_t, 5> kEpisodeFirstScenario = {0, 1, 2, 7, 12};
// The scenarios that open chapters 1 to 4.
inline constexpr std::array<std::uint8_t, 4> kChapterFirstScenario = {0, 2, 7, 12};

// The chapter (from 1) a scenario belongs to.
constexpr int ChapterOfScenario(int scenario) {
  int chapter = 1;
  for (std::size_t i = 1; i < kChapterFirstScenario.size(); ++i)
    if (scenario >= kChapterFirstScenario[i]) chapter = static_cast<int>(i) + 1;
  return chapter;
}

inline std::string EpisodeName(int chapter) { return "EPISODE " + std::to_string(chapter); }
inline std::string PartName(int scenario) {
  return std::string("PART ") + (scenario < 10 ? "0" : "") + std::to_string(scenario);
}

}  // namespace kx::tables
