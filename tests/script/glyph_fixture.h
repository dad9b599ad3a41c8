#pragma once
// A script engine with a text renderer over a small made-up font: codes 0 to 19 take 24 units
// (ink 20, margins 2 and 10), code 20 is a space, code 21 is a full-cell glyph 3 units low,
// code 22 has margins wider than the cell; code 30 is not in the font.
#include <memory>

#include "script/font_info.h"
#include "script/message_manager.h"
#include "tests/script/interp_fixture.h"

namespace kxtest {

constexpr std::uint16_t kSpace = 20, kLowGlyph = 21, kWideMargins = 22, kAbsent = 30;
constexpr std::int16_t kGlyphW = 24;

inline kx::script::FontInfo TestFont() {
  kx::script::FontInfo f;
  f.TextureSize[0] = 256;
  f.TextureSize[1] = 128;
  f.CharacterSize = 32;
  for (int c = 0; c < 20; ++c) {
    kx::script::FontInfo::CharacterData d;
    d.Code = c;
    d.CharacterRect = {static_cast<float>(c % 10 * 24), static_cast<float>(c / 10 * 40), 20, 32};
    d.LeftMargin = 2;
    d.RightMargin = 10;
    f.CharacterDataList.push_back(d);
  }
  kx::script::FontInfo::CharacterData space;
  space.Code = kSpace;
  space.IsSpace = true;
  f.CharacterDataList.push_back(space);
  kx::script::FontInfo::CharacterData low;
  low.Code = kLowGlyph;
  low.CharacterRect = {200, 90, 32, 32};
  low.YOffset = 3;
  f.CharacterDataList.push_back(low);
  kx::script::FontInfo::CharacterData wide;
  wide.Code = kWideMargins;
  wide.CharacterRect = {0, 90, 8, 32};
  wide.LeftMargin = 20;
  wide.RightMargin = 20;
  f.CharacterDataList.push_back(wide);
  f.CharacterNum = static_cast<std::int32_t>(f.CharacterDataList.size());
  return f;
}

class TextTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    k->messageManager = std::make_shared<kx::script::MessageManager>(TestFont(), nullptr);
    k->messageManager->Init(nullptr, nullptr, false);
    k->messageManager->InitPosition();
  }
  kx::script::MessageManager& M() { return *k->messageManager; }
  const std::vector<std::unique_ptr<kx::script::CharacterManager>>& Glyphs() { return M().characters(); }
};

}  // namespace kxtest
