/*
 * Holds the message font's metrics in memory and carries them to and from JSON. FromJson checks
 * the text while it fills a local font, and hands back either the whole font or nothing with a
 * reason. ToJson writes the same keys and array orders that FromJson reads, so the two have to
 * change together. GetCharacterData searches the filled list, and the ToString pair gives a
 * readable summary that leaves fields out.
 */
#include "script/font_info.h"

#include <nlohmann/json.hpp>

namespace kx::script {

namespace {

std::string Fmt(float v) {
  // to_string writes six decimals, so 12.5 comes as 12.500000 and 8 as 8.000000. The point ends
  // the stripping, so 100 keeps its own zeros; a point left bare goes last.
  std::string s = std::to_string(v);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

std::string FontInfo::CharacterData::ToString() const {
  return "Code=" + std::to_string(Code) + ", Rect=(x:" + Fmt(CharacterRect.x) + ", y:" + Fmt(CharacterRect.y) +
         ", width:" + Fmt(CharacterRect.width) + ", height:" + Fmt(CharacterRect.height) + ")\nRightMargin=" +
         std::to_string(RightMargin) + ", LeftMargin=" + std::to_string(LeftMargin);
}

// A linear search; of entries sharing a code the first wins. The pointer goes into
// CharacterDataList and must not be kept once the list is changed or cleared.
const FontInfo::CharacterData* FontInfo::GetCharacterData(std::int32_t code) const {
  for (const auto& d : CharacterDataList)
    if (d.Code == code) return &d;
  return nullptr;
}

void FontInfo::Clear() {
  TextureSize[0] = TextureSize[1] = 0;
  CharacterNum = 0;
  CharacterSize = 0;
  CharacterDataList.clear();
}

std::string FontInfo::ToString() const {
  return "TextureSize=(" + std::to_string(static_cast<int>(TextureSize[0])) + ", " +
         std::to_string(static_cast<int>(TextureSize[1])) + "), CharacterNum=" + std::to_string(CharacterNum) +
         ", CharacterSize=" + std::to_string(CharacterSize);
}

std::string FontInfo::ToJson() const {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& d : CharacterDataList) {
    list.push_back({{"Code", d.Code},
                    {"CharacterRect", {d.CharacterRect.x, d.CharacterRect.y, d.CharacterRect.width, d.CharacterRect.height}},
                    {"RightMargin", d.RightMargin},
                    {"LeftMargin", d.LeftMargin},
                    {"XOffset", d.XOffset},
                    {"YOffset", d.YOffset},
                    {"IsSpace", d.IsSpace}});
  }
  // CharacterNum is written as held, not counted from the list; if the two differ, FromJson
  // refuses the result.
  nlohmann::json j{{"TextureSize", {TextureSize[0], TextureSize[1]}},
                   {"CharacterNum", CharacterNum},
                   {"CharacterSize", CharacterSize},
                   {"CharacterDataList", list}};
  return j.dump(1);
}

std::optional<FontInfo> FontInfo::FromJson(std::string_view text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<FontInfo> {
    if (error) *error = "message font: " + why;
    return std::nullopt;
  };
  // With exceptions off, bad syntax gives a discarded value; further down, missing keys and wrong
  // types do throw and end in the catch.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  try {
    FontInfo f;
    const auto& size = j.at("TextureSize");
    if (!size.is_array() || size.size() != 2) return fail("TextureSize is not two numbers");
    f.TextureSize[0] = size[0].get<float>();
    f.TextureSize[1] = size[1].get<float>();
    f.CharacterNum = j.at("CharacterNum").get<std::int32_t>();
    f.CharacterSize = j.at("CharacterSize").get<std::int32_t>();
    // Zero characters pass, with an empty list; a zero texture or glyph size does not.
    if (f.TextureSize[0] <= 0 || f.TextureSize[1] <= 0 || f.CharacterSize <= 0 || f.CharacterNum < 0)
      return fail("a size or count out of range");
    const auto& list = j.at("CharacterDataList");
    if (!list.is_array() || list.size() != static_cast<std::size_t>(f.CharacterNum))
      return fail("CharacterNum does not match CharacterDataList");
    f.CharacterDataList.reserve(list.size());
    for (const auto& e : list) {
      CharacterData d;
      // Code is read first so that a bad rectangle can be reported by it.
      d.Code = e.at("Code").get<std::int32_t>();
      const auto& r = e.at("CharacterRect");
      if (!r.is_array() || r.size() != 4) return fail("CharacterRect of code " + std::to_string(d.Code));
      d.CharacterRect = {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
      d.RightMargin = e.at("RightMargin").get<std::int32_t>();
      d.LeftMargin = e.at("LeftMargin").get<std::int32_t>();
      d.XOffset = e.at("XOffset").get<std::int32_t>();
      d.YOffset = e.at("YOffset").get<std::int32_t>();
      d.IsSpace = e.at("IsSpace").get<bool>();
      f.CharacterDataList.push_back(d);
    }
    return f;
  } catch (const nlohmann::json::exception& e) {
    return fail(e.what());
  }
}

}  // namespace kx::script
