/*
 * Turns a movie name into a pack path and asks the running host's assets for the file.
 */
#include "display/movie/video_asset_load_manager.h"

#include "platform/host.h"
#include "platform/log.h"

VideoAssetLoadManager& VideoAssetLoadManager::Instance() { return plat::Host::Instance().Local<VideoAssetLoadManager>(); }

std::string VideoAssetLoadManager::ClipPath(std::string_view fileName) {
  auto slash = fileName.rfind('/');
  if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
  // The folder is cut first, so a dot in a folder name is not taken for the extension. Only the
  // last extension goes: "a/b.c.mp4" gives "_Video/b.c".
  auto dot = fileName.rfind('.');
  if (dot != std::string_view::npos) fileName = fileName.substr(0, dot);
  return "_Video/" + std::string(fileName);
}

std::optional<std::filesystem::path> VideoAssetLoadManager::GetVideoClip(std::string_view fileName) const {
  std::string path = ClipPath(fileName);
  auto file = plat::Host::Instance().assets().FilePath(path, plat::AssetKind::Movie);
  if (!file) plat::LogError("movie: no clip " + path);
  return file;
}
