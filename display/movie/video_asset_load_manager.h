#pragma once
// Finds the packaged clip for a movie file name: "_Video/" + the name without its folder and
// extension.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class VideoAssetLoadManager {
 public:
  // The running host's manager.
  static VideoAssetLoadManager& Instance();
  // The clip's file in the asset pack; none (logged) when the pack has no such movie.
  std::optional<std::filesystem::path> GetVideoClip(std::string_view fileName) const;
  // "_Video/opdemo00" for "opdemo00.mp4" or "Movies/opdemo00.mp4".
  static std::string ClipPath(std::string_view fileName);
};
