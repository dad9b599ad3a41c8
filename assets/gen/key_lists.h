#pragma once
// Where each family's keys come from: one function per family. Until the display tables
// carry these lists, they are read from the data files in assets/src/keys/ (one key or path
// a line, in table order); switching a family to its table changes only its function here.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kxgen {

// Lines of a key file; throws for a missing file or an empty or space-carrying line.
std::vector<std::string> ReadKeyFile(const std::filesystem::path& file);

// Background, character-layer and screen pictures as pack paths ("bgd/bg0000",
// "chr/00_System/01_Common/frame03", "scn/item_win"), the keyed ones first.
std::vector<std::string> PicturePaths(const std::filesystem::path& src);
// Sprite keys of the sprite folder, without "_press".
std::vector<std::string> SpriteKeys(const std::filesystem::path& src);
// Texture paths by texture key; row 0 is "dummy".
std::vector<std::string> Texture3dPaths(const std::filesystem::path& src);
// Model paths by model key.
std::vector<std::string> Model3dPaths(const std::filesystem::path& src);

// Cell assets by parts id: element 0 is the empty entry.
std::vector<std::string> CellPartsKeys(const std::filesystem::path& src);
struct CellSequence {
  uint16_t partsId;
  uint16_t seqNo;
};
// Sequence rows by sequence id.
std::vector<CellSequence> CellSequences(const std::filesystem::path& src);
// Animations each cell asset needs: one more than the largest animation number any sequence
// row plays on it, by parts id (0 for parts no row names).
std::vector<int> CellAnimationCounts(const std::vector<std::string>& parts, const std::vector<CellSequence>& seqs);

}  // namespace kxgen

namespace kxgen {

struct PictureSize {
  int width;
  int height;
};
// "path WxH" lines (texels); an absent file answers no entries.
std::map<std::string, PictureSize> ReadSizeFile(const std::filesystem::path& file);

}  // namespace kxgen
