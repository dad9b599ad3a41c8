#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "platform/fs.h"

namespace kxtest {

// A fresh folder under the system's temporary folder, removed with its contents at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& rel) const { return path_ / rel; }

 private:
  std::filesystem::path path_;
};

// Every folder and file under dir by its relative path, folders with a trailing "/" and no
// bytes, files with theirs; none when dir does not exist.
std::map<std::string, plat::Bytes> FolderContents(const std::filesystem::path& dir);

}  // namespace kxtest
