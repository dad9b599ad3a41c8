#pragma once
// Where each family's keys come from: one function per family. The keys are those of the
// display tables (kx_tables_display); only what no table holds is read from assets/src.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kxgen {

// Lines of a key file; throws for a missing file or an empty or space-carrying line.
std::vector<std::string> ReadKeyFile(const std::filesystem::path& file);

// Background, character-layer and screen pictures as pack paths ("bgd/bg0000",
// "chr/00_System/01_Common/frame03", "scn/item_win"): every key of the three families, then
// the pictures of src/pictures/unkeyed.txt.
std::vector<std::string> PicturePaths(const std::filesystem::path& src);
// Sprite keys of the sprite folder, without "_press".
std::vector<std::string> SpriteKeys();
// Texture paths by texture key; row 0 is "dummy".
std::vector<std::string> Texture3dPaths();
// Model paths by model key.
std::vector<std::string> Model3dPaths();

// Sound clips by id, from the clip tables: effects 0..206, music as the table holds it.
struct SoundClipKey {
  uint32_t id;
  std::string name;
  bool loop;
};
std::vector<SoundClipKey> SoundEffectKeys();
std::vector<SoundClipKey> MusicKeys();

// Cell assets by parts id: element 0 is the empty entry.
std::vector<std::string> CellPartsKeys();
struct CellSequence {
  uint16_t partsId;
  uint16_t seqNo;
};
// Sequence rows by sequence id.
std::vector<CellSequence> CellSequences();
// Animations each cell asset needs: one more than the largest animation number any sequence
// row plays on it, by parts id (0 for parts no row names).
std::vector<int> CellAnimationCounts(const std::vector<std::string>& parts, const std::vector<CellSequence>& seqs);

}  // namespace kxgen

namespace kxgen {

struct PictureWindow {
  int x = 0, y = 0, width = 0, height = 0;
};

struct PictureSize {
  int width;
  int height;
};
// "path WxH" lines (texels); an absent file answers no entries.
std::map<std::string, PictureSize> ReadSizeFile(const std::filesystem::path& file);
// PATH X Y WIDTH HEIGHT per line, in texels: a see-through part of a picture (a frame around
// what shows behind it); a path given twice is refused.
std::map<std::string, PictureWindow> ReadWindowFile(const std::filesystem::path& file);

// Sizes of the textures that touch-panel polygons are cut from, by texture path, so that
// every panel rectangle lies inside its texture (the engine's panel texture table).
std::map<std::string, PictureSize> PanelTextureSizes();

// A touch-panel polygon's rectangle inside the texture it is cut from (texels), by the
// polygon's row in the engine's panel table.
struct PanelRect {
  std::size_t row;
  int x, y, width, height;
};
// The rectangles cut from each texture, by texture path.
std::map<std::string, std::vector<PanelRect>> PanelRects();

// "KEY CAPTION..." lines: what a stand-in picture stands for, drawn as its main lettering (the
// rest of the line, spaces kept). An absent file answers no captions; a key given twice is refused.
std::map<std::string, std::string> ReadCaptionFile(const std::filesystem::path& file);

// What a texture loaded by a key the data chooses stands for, lettered in each of `bands`
// equal horizontal bands (the panels cut one per language layout).
struct TextureLabel {
  int bands;
  std::string label;
};
// "PATH BANDS LABEL..." lines; an absent file answers none, a path given twice is refused.
std::map<std::string, TextureLabel> ReadLabelFile(const std::filesystem::path& file);
// The court record's name plates and pictures, by texture path, lettered "EVIDENCE N" or
// "PROFILE N" for the record row N that names them (a profile's picture is a face), at the
// size of the panel cut from them; a picture several rows share is named after the first.
struct RecordTexture {
  TextureLabel label;
  PictureSize size;
};
std::map<std::string, RecordTexture> CourtRecordTextures();

// Calls fn(line number, fields) for each line of a source data file that is neither empty
// nor a '#' comment. A missing file has no lines.
void ForEachDataLine(const std::filesystem::path& file,
                     const std::function<void(int lineNo, std::istringstream& fields)>& fn);

}  // namespace kxgen
