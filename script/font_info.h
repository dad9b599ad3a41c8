#pragma once
// The message font's metrics: the atlas size, the nominal glyph cell and, per font code, the
// glyph's rectangle in the atlas with its margins and vertical offset. Stored in the pack as
// JSON beside the atlas picture.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx::script {

// Where the pack keeps the message font.
inline constexpr const char* kMessageFontPath = "_Message/MessageFont";         // FontInfo (JSON)
inline constexpr const char* kMessageFontAtlasPath = "_Message/MessageFontAtlas";  // the atlas (PNG)
inline constexpr const char* kMessageTemplatePath = "_Message/Message";         // the glyph template

struct FontInfo {
  struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
  };
  struct CharacterData {
    std::int32_t Code = 0;
    Rect CharacterRect;  // atlas pixels; y is the lower edge, texture coordinates grow upward
    std::int32_t RightMargin = 0, LeftMargin = 0;
    std::int32_t XOffset = 0;  // kept, not applied
    std::int32_t YOffset = 0;  // added to the glyph's y
    bool IsSpace = false;      // has a width and no quad
    std::string ToString() const;
  };

  float TextureSize[2] = {0, 0};
  std::int32_t CharacterNum = 0;
  std::int32_t CharacterSize = 0;
  std::vector<CharacterData> CharacterDataList;

  // The first entry with that code; none without one.
  const CharacterData* GetCharacterData(std::int32_t code) const;
  void Clear();
  std::string ToString() const;

  std::string ToJson() const;
  // None, with the reason, for text that is not a font of this form (a count that disagrees
  // with the list, a negative size, a field of the wrong type).
  static std::optional<FontInfo> FromJson(std::string_view text, std::string* error = nullptr);
};

}  // namespace kx::script
