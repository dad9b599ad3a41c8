// Runs a fuzz entry point once over each file given (folders are walked), outside libFuzzer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {
bool RunFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  int ran = 0;
  bool ok = true;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path p(argv[i]);
    if (std::filesystem::is_directory(p)) {
      for (const auto& e : std::filesystem::recursive_directory_iterator(p))
        if (e.is_regular_file()) {
          ok = RunFile(e.path()) && ok;
          ++ran;
        }
    } else {
      ok = RunFile(p) && ok;
      ++ran;
    }
  }
  // An empty entry is always worth one run: it is the first input libFuzzer tries.
  LLVMFuzzerTestOneInput(nullptr, 0);
  std::printf("ran %d inputs\n", ran + 1);
  return ok && ran > 0 ? 0 : 1;
}
