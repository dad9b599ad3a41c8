// Writes the seeds of cinema_restore_fuzz, mesfile_fuzz and romex_decode_fuzz into the corpus
// folder given, from today's message file. Run when the message file or a film record changes:
//   kx_fuzz_seeds tests/fuzz/corpus build/pack/_Message/mes_all.bin
// cinema_restore_fuzz: each seed keeps its record (the first 33 bytes) and its own requests,
// and gets frames in which the film runs on its own up to the target's 120, so every film
// plays instead of stopping on requests read as zero.
// mesfile_fuzz: standin_pack.bin is the whole message file.
// romex_decode_fuzz: multibyte_key cuts its key of 80 three-byte characters where it ends.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

constexpr std::size_t kCinemaRecord = 33, kCinemaRequest = 5, kCinemaFrames = 120;
constexpr unsigned char kRunOn = 6;  // a request the target does not act on

Bytes Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  return Bytes(std::istreambuf_iterator<char>(in), {});
}
void Write(const fs::path& p, const Bytes& b) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  if (!out) throw std::runtime_error("cannot write " + p.string());
  std::printf("%s: %zu bytes\n", p.string().c_str(), b.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s CORPUS_FOLDER MESSAGE_FILE\n", argv[0]);
    return 2;
  }
  try {
    const fs::path corpus = argv[1];
    for (const auto& e : fs::directory_iterator(corpus / "cinema_restore_fuzz")) {
      Bytes b = Read(e.path());
      if (b.size() < kCinemaRecord) continue;
      const std::size_t want = kCinemaRecord + kCinemaRequest * kCinemaFrames;
      // Whole requests only, then the film left to run.
      b.resize(kCinemaRecord + (b.size() - kCinemaRecord) / kCinemaRequest * kCinemaRequest);
      while (b.size() < want) b.insert(b.end(), {kRunOn, 0, 0, 0, 0});
      Write(e.path(), b);
    }
    Write(corpus / "mesfile_fuzz" / "standin_pack.bin", Read(argv[2]));
    const std::string key = [] {
      std::string k;
      for (int i = 0; i < 8; ++i) k += "あいうえおかきくけこ";
      return k;
    }();
    const std::string serial = "こけ";
    Bytes romex{static_cast<unsigned char>(key.size())};
    romex.insert(romex.end(), key.begin(), key.end());
    romex.insert(romex.end(), serial.begin(), serial.end());
    Write(corpus / "romex_decode_fuzz" / "multibyte_key", romex);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
