/*
 * Turns the static display tables into vectors and maps of owned strings, and parses the
 * line-based source lists that add to them. Table copies keep the table's order, so a position in
 * such a vector is still the numeric key that other tables refer to. Panel and court record data
 * are joined to textures through the path list, and rows whose key falls outside it are skipped.
 * The readers of sizes, windows, captions and labels share one line walker and throw with file and
 * line number on a bad or repeated entry, so a typing slip stops the build.
 */
#include "assets/gen/key_lists.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "display/sound/sound_clip_name_helper.h"
#include "tables/display/paths3d.h"
#include "tables/display/parts_table.h"
#include "tables/display/picture_keys.h"
#include "tables/display/sequence_table.h"
#include "tables/display/sprite_keys.h"
#include "tables/engine/model_tables.h"
#include "tables/generated/engine_object_data.h"

namespace kxgen {

namespace {

// Copies in order, so result[i] belongs to table row i. With folder "bgd", the key "bg0000"
// becomes "bgd/bg0000"; an empty folder adds no slash.
template <typename Keys>
std::vector<std::string> Strings(const Keys& keys, std::string_view folder = {}) {
  std::vector<std::string> out;
  out.reserve(keys.size());
  for (std::string_view k : keys) out.push_back(folder.empty() ? std::string(k) : std::string(folder) + "/" + std::string(k));
  return out;
}

}  // namespace

// Each id is the table's own map key, not a running count, so gaps in the numbering are kept.
std::vector<SoundClipKey> SoundEffectKeys() {
  std::vector<SoundClipKey> out;
  for (const auto& [id, info] : SoundClipNameHelper::SOUND_SE_CLIP_FILE_NAME())
    out.push_back({static_cast<uint32_t>(id), info.fileName, info.isLoop});
  return out;
}

std::vector<SoundClipKey> MusicKeys() {
  std::vector<SoundClipKey> out;
  for (const auto& [id, info] : SoundClipNameHelper::SOUND_BGM_CLIP_FILE_NAME())
    out.push_back({static_cast<uint32_t>(id), info.fileName, info.isLoop});
  return out;
}

// Stricter than ForEachDataLine: a blank line or a comment with spaces is an error here, and a
// missing file throws instead of counting as empty.
std::vector<std::string> ReadKeyFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("missing key list " + file.string());
  std::vector<std::string> out;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    // The file is opened in binary, so a CRLF ending leaves its '\r' on the line; it is dropped
    // before the checks.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.find_first_of(" \t") != std::string::npos)
      throw std::runtime_error(file.string() + ":" + std::to_string(n) + ": expected one key");
    out.push_back(line);
  }
  return out;
}

// Order is backgrounds, characters, screens, then the extra list. Duplicates between them are not
// removed.
std::vector<std::string> PicturePaths(const std::filesystem::path& src) {
  using namespace kx::tables;
  std::vector<std::string> out;
  for (auto [folder, keys] : {std::pair{CKEY2D_BGD_SOURCE_DIR, BgdKeys()}, std::pair{CKEY2D_CHR_SOURCE_DIR, ChrKeys()},
                              std::pair{CKEY2D_SCN_SOURCE_DIR, ScnKeys()}}) {
    auto part = Strings(keys, folder);
    out.insert(out.end(), part.begin(), part.end());
  }
  // Pictures that game code names by a literal or derives from a key (mask stems + digit).
  auto extra = ReadKeyFile(src / "pictures/unkeyed.txt");
  out.insert(out.end(), extra.begin(), extra.end());
  return out;
}

std::vector<std::string> SpriteKeys() { return Strings(kx::tables::SpriteKeys()); }

std::vector<std::string> Texture3dPaths() { return Strings(kx::tables::CKEY3D_TEX_TO_PATH_LIST); }

// Merges the panel rows that share a texture by taking the larger width and the larger height
// separately: 256x64 and 128x128 give 256x128.
std::map<std::string, PictureSize> PanelTextureSizes() {
  std::map<std::string, PictureSize> out;
  const auto& paths = kx::tables::CKEY3D_TEX_TO_PATH_LIST;
  for (const auto& t : kx::tables::kPanelTextures) {
    if (!t.textureKey || *t.textureKey >= paths.size()) continue;
    // A new map entry starts as 0x0, so the first row's size always wins the max below.
    PictureSize& size = out[std::string(paths[*t.textureKey])];
    // two names may be loaded from one texture: it must hold both
    size.width = std::max(size.width, static_cast<int>(t.width));
    size.height = std::max(size.height, static_cast<int>(t.height));
  }
  return out;
}

// Joins two tables by panel name: the first pass maps a name to its texture path, the second files
// each polygon row under that path. If a name occurs twice in the first table, the later row's
// path is used.
std::map<std::string, std::vector<PanelRect>> PanelRects() {
  std::map<std::string, std::string_view> pathOfName;
  const auto& paths = kx::tables::CKEY3D_TEX_TO_PATH_LIST;
  for (const auto& t : kx::tables::kPanelTextures)
    if (t.textureKey && *t.textureKey < paths.size()) pathOfName[std::string(t.name)] = paths[*t.textureKey];
  std::map<std::string, std::vector<PanelRect>> out;
  for (std::size_t row = 0; row < kx::tables::tp_poly_info_tbl.size(); ++row) {
    const auto& p = kx::tables::tp_poly_info_tbl[row];
    auto it = pathOfName.find(std::string(p.name));
    if (it == pathOfName.end()) continue;
    // The row number is stored because the 3D texture captions are looked up by it, written in
    // decimal. Rows stay in ascending order within a texture.
    out[std::string(it->second)].push_back({row, p.u, p.v, p.w, p.h});
  }
  return out;
}

std::map<std::string, std::string> ReadCaptionFile(const std::filesystem::path& file) {
  std::map<std::string, std::string> out;
  ForEachDataLine(file, [&](int lineNo, std::istringstream& fields) {
    std::string key, caption;
    fields >> key;
    // std::ws eats only the gap after the key; spaces inside the caption stay. A line with just a
    // key leaves the caption empty and is refused below.
    std::getline(fields >> std::ws, caption);
    if (key.empty() || caption.empty())
      throw std::runtime_error(file.string() + ":" + std::to_string(lineNo) + ": a key and its caption");
    if (!out.emplace(key, caption).second)
      throw std::runtime_error(file.string() + ":" + std::to_string(lineNo) + ": " + key + " is captioned twice");
  });
  return out;
}

// The band count stands between path and label, so the label can contain spaces.
std::map<std::string, TextureLabel> ReadLabelFile(const std::filesystem::path& file) {
  std::map<std::string, TextureLabel> out;
  ForEachDataLine(file, [&](int lineNo, std::istringstream& fields) {
    std::string path, label;
    int bands = 0;
    fields >> path >> bands;
    std::getline(fields >> std::ws, label);
    // A band count that is not a number reads as 0 and fails here too. At least 1 is required
    // because the texture drawing divides the picture height by it.
    if (path.empty() || bands < 1 || label.empty())
      throw std::runtime_error(file.string() + ":" + std::to_string(lineNo) + ": a path, its bands and its label");
    if (!out.emplace(path, TextureLabel{bands, label}).second)
      throw std::runtime_error(file.string() + ":" + std::to_string(lineNo) + ": " + path + " is labelled twice");
  });
  return out;
}

// Each usable record row yields two entries with one label: its name plate and its picture. Plates
// all take the size of one fixed panel, and pictures that of another.
std::map<std::string, RecordTexture> CourtRecordTextures() {
  namespace tb = kx::tables;
  const auto& paths = tb::CKEY3D_TEX_TO_PATH_LIST;
  const auto sizeOf = [](std::size_t tp) { return PictureSize{tb::tp_poly_info_tbl[tp].w, tb::tp_poly_info_tbl[tp].h}; };
  std::map<std::string, RecordTexture> out;
  for (std::size_t id = 0; id < tb::Note_data_tbl.size(); ++id) {
    const auto& row = tb::Note_data_tbl[id];
    // Key 0 means no texture. A row needs both keys valid; if one is missing, neither texture gets
    // a label from it.
    if (row.nolb == 0 || row.nolb >= paths.size() || row.pic == 0 || row.pic >= paths.size()) continue;
    // The picture's path alone decides the wording, for the plate as well: row 12 with "/face/" in
    // its picture path gives "PROFILE 12" on both.
    const bool profile = std::string_view(paths[row.pic]).find("/face/") != std::string_view::npos;
    const TextureLabel label{1, (profile ? "PROFILE " : "EVIDENCE ") + std::to_string(id)};
    // The first row that names a plate or a picture gives its label.
    out.emplace(std::string(paths[row.nolb]), RecordTexture{label, sizeOf(tb::TP_ITEM_NOLB)});
    out.emplace(std::string(paths[row.pic]), RecordTexture{label, sizeOf(tb::TP_NOTE_ITEM_1)});
  }
  return out;
}

std::vector<std::string> Model3dPaths() { return Strings(kx::tables::CKEY3D_MODEL_TO_PATH_LIST); }

std::vector<std::string> CellPartsKeys() { return Strings(kx::tables::CellAnimPartsRows()); }

std::vector<CellSequence> CellSequences() {
  std::vector<CellSequence> out;
  for (const auto& row : kx::tables::CellAnimSeqRows()) out.push_back({row.partsId, row.seqNo});
  return out;
}

// Animation numbers start at 0, so the count is the highest number plus one, gaps included:
// sequences 0, 2 and 5 on one asset give 6.
std::vector<int> CellAnimationCounts(const std::vector<std::string>& parts, const std::vector<CellSequence>& seqs) {
  std::vector<int> counts(parts.size(), 0);
  for (size_t id = 1; id < seqs.size(); ++id) {  // row 0 is the no-sequence row
    const auto& s = seqs[id];
    // Checked before the id is used as an index into counts, which has one element per parts row.
    if (s.partsId >= parts.size())
      throw std::runtime_error("sequence " + std::to_string(id) + " names parts id " + std::to_string(s.partsId) +
                               " beyond the parts table");
    counts[s.partsId] = std::max(counts[s.partsId], s.seqNo + 1);
  }
  return counts;
}

}  // namespace kxgen

namespace kxgen {

// Skipped lines still count, so the number passed to fn matches what an editor shows. '#' marks a
// comment only in the first column, and a line of blanks is handed to fn. Whatever fn throws ends
// the walk and reaches the caller.
void ForEachDataLine(const std::filesystem::path& file,
                     const std::function<void(int lineNo, std::istringstream& fields)>& fn) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    fn(n, fields);
  }
}

// The size must be one token: "128x64" scans as 128, 'x', 64, while "128 x 64" leaves only "128"
// to scan and is refused. Sides run from 1 to 8192.
std::map<std::string, PictureSize> ReadSizeFile(const std::filesystem::path& file) {
  std::map<std::string, PictureSize> out;
  ForEachDataLine(file, [&](int n, std::istringstream& fields) {
    std::string path, size;
    int w = 0, h = 0;
    char x = 0;
    if (!(fields >> path >> size) || std::sscanf(size.c_str(), "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w < 1 ||
        h < 1 || w > 8192 || h > 8192)
      throw std::runtime_error(file.string() + ":" + std::to_string(n) + ": expected PATH WIDTHxHEIGHT");
    if (!out.emplace(path, PictureSize{w, h}).second)
      throw std::runtime_error(file.string() + ":" + std::to_string(n) + ": " + path + " given twice");
  });
  return out;
}

// The far edges are limited as well as the sizes: x 8000 with width 192 ends at 8192 and passes,
// width 193 does not.
std::map<std::string, PictureWindow> ReadWindowFile(const std::filesystem::path& file) {
  std::map<std::string, PictureWindow> out;
  ForEachDataLine(file, [&](int n, std::istringstream& fields) {
    std::string path;
    PictureWindow w;
    if (!(fields >> path >> w.x >> w.y >> w.width >> w.height) || w.x < 0 || w.y < 0 || w.width < 1 || w.height < 1 ||
        w.x + w.width > 8192 || w.y + w.height > 8192)
      throw std::runtime_error(file.string() + ":" + std::to_string(n) + ": expected PATH X Y WIDTH HEIGHT");
    if (!out.emplace(path, w).second)
      throw std::runtime_error(file.string() + ":" + std::to_string(n) + ": " + path + " given twice");
  });
  return out;
}

}  // namespace kxgen
