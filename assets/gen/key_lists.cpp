#include "assets/gen/key_lists.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kxgen {

namespace {

std::vector<std::string> Prefixed(const std::string& folder, const std::vector<std::string>& keys) {
  std::vector<std::string> out;
  out.reserve(keys.size());
  for (auto& k : keys) out.push_back(folder + "/" + k);
  return out;
}

}  // namespace

std::vector<std::string> ReadKeyFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("missing key list " + file.string());
  std::vector<std::string> out;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.find_first_of(" \t") != std::string::npos)
      throw std::runtime_error(file.string() + ":" + std::to_string(n) + ": expected one key");
    out.push_back(line);
  }
  return out;
}

std::vector<std::string> PicturePaths(const std::filesystem::path& src) {
  auto keys = src / "keys";
  std::vector<std::string> out;
  for (const char* family : {"bgd", "chr", "scn"}) {
    auto part = Prefixed(family, ReadKeyFile(keys / (std::string(family) + ".txt")));
    out.insert(out.end(), part.begin(), part.end());
  }
  // Pictures that game code names by a literal or derives from a key (mask stems + digit).
  auto extra = ReadKeyFile(src / "pictures/unkeyed.txt");
  out.insert(out.end(), extra.begin(), extra.end());
  return out;
}

std::vector<std::string> SpriteKeys(const std::filesystem::path& src) { return ReadKeyFile(src / "keys/sprite.txt"); }

std::vector<std::string> Texture3dPaths(const std::filesystem::path& src) {
  return ReadKeyFile(src / "keys/texture3d.txt");
}

std::vector<std::string> Model3dPaths(const std::filesystem::path& src) { return ReadKeyFile(src / "keys/model3d.txt"); }

std::vector<std::string> CellPartsKeys(const std::filesystem::path& src) {
  std::vector<std::string> out{""};
  auto keys = ReadKeyFile(src / "keys/cell_parts.txt");
  out.insert(out.end(), keys.begin(), keys.end());
  return out;
}

std::vector<CellSequence> CellSequences(const std::filesystem::path& src) {
  auto file = src / "keys/cell_sequences.txt";
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("missing key list " + file.string());
  std::vector<CellSequence> out;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    std::istringstream fields(line);
    std::string name;
    long parts = -1, seq = -1;
    if (!(fields >> name >> parts >> seq) || parts < 0 || parts > 0xFFFF || seq < 0 || seq > 0xFFFF)
      throw std::runtime_error(file.string() + ":" + std::to_string(n) + ": expected NAME PARTS_ID SEQ_NO");
    out.push_back({static_cast<uint16_t>(parts), static_cast<uint16_t>(seq)});
  }
  return out;
}

std::vector<int> CellAnimationCounts(const std::vector<std::string>& parts, const std::vector<CellSequence>& seqs) {
  std::vector<int> counts(parts.size(), 0);
  for (size_t id = 1; id < seqs.size(); ++id) {  // row 0 is the no-sequence row
    const auto& s = seqs[id];
    if (s.partsId >= parts.size())
      throw std::runtime_error("sequence " + std::to_string(id) + " names parts id " + std::to_string(s.partsId) +
                               " beyond the parts table");
    counts[s.partsId] = std::max(counts[s.partsId], s.seqNo + 1);
  }
  return counts;
}

}  // namespace kxgen

namespace kxgen {

std::map<std::string, PictureSize> ReadSizeFile(const std::filesystem::path& file) {
  std::map<std::string, PictureSize> out;
  std::ifstream in(file, std::ios::binary);
  if (!in) return out;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string path, size;
    int w = 0, h = 0;
    char x = 0;
    if (!(fields >> path >> size) || std::sscanf(size.c_str(), "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w < 1 ||
        h < 1 || w > 8192 || h > 8192)
      throw std::runtime_error(file.string() + ":" + std::to_string(n) + ": expected PATH WIDTHxHEIGHT");
    if (!out.emplace(path, PictureSize{w, h}).second)
      throw std::runtime_error(file.string() + ":" + std::to_string(n) + ": " + path + " given twice");
  }
  return out;
}

}  // namespace kxgen
