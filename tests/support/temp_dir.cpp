/*
 * Makes and removes a test's own scratch folder, and reads a folder's tree into a map that tests
 * can compare whole.
 */
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <stdexcept>

namespace kxtest {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kxtest-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so it gets the string's own buffer.
  if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  // With an error code, a failed removal doesn't throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::map<std::string, plat::Bytes> FolderContents(const std::filesystem::path& dir) {
  std::map<std::string, plat::Bytes> out;
  if (!std::filesystem::exists(dir)) return out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    const std::string rel = std::filesystem::relative(e.path(), dir).string();
    if (e.is_directory()) out[rel + "/"] = {};
    else out[rel] = plat::ReadFile(e.path());
  }
  return out;
}

}  // namespace kxtest
