/*
 * Checks the CPU side of textures, the lookup of shaders by name, and materials built on those
 * shaders. Writing to a texture raises its version and widens a dirty rectangle, which TakeDirty
 * hands over and clears; refused writes leave the version alone. A material starts from its
 * shader's defaults, accepts values for properties the shader declares, and turns them into blend
 * and stencil state through ResolveState. Bad input is answered with null, false or an unchanged
 * default, not with an exception.
 */
#include "platform/render/texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/render/material.h"
#include "platform/render/shader.h"

namespace {

using namespace plat::render;

// Both factories share the same limits: a zero or negative side, or one past kMaxSide, returns
// null.
TEST(Texture, SizesOutOfRangeAreRefusedNotAllocated) {
  struct Case { int w, h; bool ok; };
  for (auto c : {Case{1, 1, true}, Case{1024, 768, true}, Case{0, 10, false}, Case{10, -1, false},
                 Case{Texture::kMaxSide + 1, 1, false}}) {
    EXPECT_EQ(Texture::Create(c.w, c.h, TextureFormat::Rgba8) != nullptr, c.ok) << c.w << "x" << c.h;
    EXPECT_EQ(Texture::CreateRenderTarget(c.w, c.h) != nullptr, c.ok) << c.w << "x" << c.h;
  }
}

TEST(Texture, WritesAreClippedAndOnlyTheirRectangleIsLeftToUpload) {
  auto t = Texture::Create(8, 4, TextureFormat::Index8);
  // Empties whatever creation left marked, so the rectangle read later comes from the write alone.
  t->TakeDirty();
  uint64_t v = t->version();
  std::vector<uint8_t> data(3 * 3, 7);
  // The source is a full 3 x 3 block, but only the 2 x 2 part inside the texture lands. The dirty
  // rectangle runs from (6, 2) to (8, 4), with the far edges exclusive.
  ASSERT_TRUE(t->WriteRegion(6, 2, 3, 3, data));  // hangs over the right and bottom edges
  EXPECT_GT(t->version(), v);
  DirtyRect d = t->TakeDirty();
  EXPECT_EQ(d.x0, 6); EXPECT_EQ(d.y0, 2); EXPECT_EQ(d.x1, 8); EXPECT_EQ(d.y1, 4);
  // Index8 has one byte per texel, so 3 * 8 + 7 is the last texel. The one two rows above lies
  // outside the write and is still 0.
  EXPECT_EQ(t->pixels()[3 * 8 + 7], 7);
  EXPECT_EQ(t->pixels()[1 * 8 + 7], 0);
  EXPECT_TRUE(t->TakeDirty().empty());
  // Two writes: the union of both.
  ASSERT_TRUE(t->WriteRegion(0, 0, 1, 1, data));
  ASSERT_TRUE(t->WriteRegion(4, 3, 1, 1, data));
  d = t->TakeDirty();
  // The union is one bounding box: (0, 0)-(1, 1) and (4, 3)-(5, 4) become (0, 0)-(5, 4), including
  // texels that neither write touched.
  EXPECT_EQ(d.x0, 0); EXPECT_EQ(d.y0, 0); EXPECT_EQ(d.x1, 5); EXPECT_EQ(d.y1, 4);
}

// Rows written in place: only they are left to upload, clipped to the texture; a render target
// has none to give.
TEST(Texture, RowsWrittenInPlaceAreAllThatIsLeftToUpload) {
  auto t = Texture::Create(4, 6, TextureFormat::Rgba8);
  t->TakeDirty();
  const uint64_t v = t->version();
  // The second argument is the row after the last, here 9 clipped to 6. Rows 4 and 5 remain: 2
  // rows of 4 texels at 4 bytes, 32 in all. They are marked when the span is handed out, before
  // anything is written through it.
  std::span<uint8_t> rows = t->MutableRows(4, 9);  // past the bottom
  ASSERT_EQ(rows.size(), 2u * 4 * 4);
  rows[0] = 9, rows.back() = 8;
  EXPECT_GT(t->version(), v);
  const DirtyRect d = t->TakeDirty();
  EXPECT_EQ((std::vector<int>{d.x0, d.y0, d.x1, d.y1}), (std::vector<int>{0, 4, 4, 6}));
  EXPECT_EQ(t->pixels()[4 * 4 * 4], 9) << "the first byte of row 4";
  EXPECT_EQ(t->pixels().back(), 8);
  EXPECT_TRUE(t->MutableRows(-3, 0).empty());
  EXPECT_TRUE(t->MutableRows(3, 3).empty());
  EXPECT_TRUE(t->TakeDirty().empty()) << "an empty span marks nothing";
  EXPECT_TRUE(Texture::CreateRenderTarget(4, 4)->MutableRows(0, 4).empty());
}

TEST(Texture, BadWritesAreRefusedAndChangeNothing) {
  auto t = Texture::Create(4, 4, TextureFormat::Rgba8);
  uint64_t v = t->version();
  // One byte short of the 64 that a 4 x 4 write needs. It is ample for the single texel written to
  // the render target below, so that refusal is due to the target itself.
  std::vector<uint8_t> tooShort(4 * 4 * 4 - 1);
  EXPECT_FALSE(t->WriteRegion(0, 0, 4, 4, tooShort));
  EXPECT_FALSE(t->WriteImage(plat::Image(3, 4)));
  EXPECT_FALSE(Texture::CreateRenderTarget(4, 4)->WriteRegion(0, 0, 1, 1, tooShort));
  EXPECT_EQ(t->version(), v);
}

TEST(Texture, OpacityFollowsThePixels) {
  auto t = Texture::FromImage(plat::Image(2, 2, 0x102030FF));
  EXPECT_TRUE(t->IsOpaque());
  // Byte 7 is the alpha of the second texel. IsOpaque has already answered true, so that answer
  // must not outlive the request for writable pixels.
  t->MutablePixels()[7] = 254;
  EXPECT_FALSE(t->IsOpaque());
  EXPECT_FALSE(Texture::CreateRenderTarget(2, 2)->IsOpaque());  // its content is unknown here
  auto alphas = Texture::Create(2, 2, TextureFormat::WhiteAlpha8);
  EXPECT_FALSE(alphas->IsOpaque());
  std::fill(alphas->MutablePixels().begin(), alphas->MutablePixels().end(), uint8_t{255});
  EXPECT_TRUE(alphas->IsOpaque());
  // WhiteAlpha8 stores one alpha byte per texel; this changes the second texel of row 1. Access by
  // rows has to renew the opacity just as access to all pixels does.
  alphas->MutableRows(1, 2)[1] = 254;
  EXPECT_FALSE(alphas->IsOpaque());
}

// A missing name would yield null, and a material without a shader has its items refused by the
// renderer.
TEST(Shader, EveryNameTheDisplayCodeUsesIsRegistered) {
  for (const char* name :
       {"Custom/Texture Transparent", "Custom/Texture Transparent For Overlay", "Custom/mosaic optimise",
        "Custom/CustomDecal", "Index Color/Texture Transparent", "Index Color EX/Texture Transparent",
        "Index Color EX/Texture Transparent DepthOnly", "Custom/Monoclome", "Index Color EX/Monoclome",
        "Custom/Sepia", "Custom/Sepia2", "Custom/negaposi", "Index Color EX/Sepia", "Index Color EX/Sepia2",
        "Index Color EX/negaposi", "Unlit/Transparent", "Sprite/TintColor"})
    EXPECT_NE(FindShader(name), nullptr) << name;
  EXPECT_EQ(FindShader("Custom/No Such Shader"), nullptr);
}

TEST(Material, BlendAndStencilNumbersBecomeStateAndBadNumbersKeepTheShaders) {
  // A null prop sets nothing and shows the shader's own state. The same number is read differently
  // by property: 3 is Equal for the stencil test but no supported blend factor, so there the
  // default stays.
  struct Case { const char* prop; float value; BlendFactor src, dst; CompareFunc cmp; };
  const Case cases[] = {
      {nullptr, 0, BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, CompareFunc::Always},
      {"_DstBlend", 7, BlendFactor::SrcAlpha, BlendFactor::DstAlpha, CompareFunc::Always},
      {"_SrcBlend", 1, BlendFactor::One, BlendFactor::OneMinusSrcAlpha, CompareFunc::Always},
      {"_DstBlend", 3, BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, CompareFunc::Always},  // unsupported
      {"_StencilTest", 3, BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, CompareFunc::Equal},
      {"_StencilTest", 6, BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, CompareFunc::NotEqual},
      {"_StencilTest", 42, BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, CompareFunc::Always},
  };
  for (const auto& c : cases) {
    // The overlay shader is used because it declares _StencilTest; the plain transparent one
    // refuses that property.
    Material m(FindShader("Custom/Texture Transparent For Overlay"));
    if (c.prop) m.SetFloat(c.prop, c.value);
    RenderState s = m.ResolveState();
    EXPECT_EQ(s.src, c.src) << (c.prop ? c.prop : "-") << " " << c.value;
    EXPECT_EQ(s.dst, c.dst) << (c.prop ? c.prop : "-") << " " << c.value;
    EXPECT_EQ(s.stencilCompare, c.cmp) << (c.prop ? c.prop : "-") << " " << c.value;
  }
}

TEST(Material, UnsetPropertiesReadAsTheShadersDefaults) {
  Material m(FindShader("Custom/Texture Transparent"));
  EXPECT_EQ(m.GetFloat("_AlphaVal"), 1.0f);
  EXPECT_EQ(m.GetFloat("_BlendVal"), 0.0f);
  EXPECT_EQ(m.GetColor("_Color"), (plat::Color{1, 1, 1, 1}));
  EXPECT_EQ(m.mainTexture(), nullptr);
  auto t = Texture::Create(1, 1, TextureFormat::Rgba8);
  m.SetMainTexture(t);
  // Setting null removes the entry instead of storing a null texture, so textures() ends up empty.
  m.SetMainTexture(nullptr);
  EXPECT_TRUE(m.textures().empty());
}

// Five of the six sets are refused, but the repeated _AlphVal is logged once, which makes four
// errors. Reading an undeclared colour gives all zeros.
TEST(Material, APropertyItsShaderDoesNotDeclareIsRefusedAndLoggedOnce) {
  std::vector<std::string> errors;
  int id = plat::AddLogListener([&](std::string_view t, std::string_view, plat::LogLevel) { errors.emplace_back(t); });
  Material m(FindShader("Custom/Texture Transparent"));
  m.SetFloat("_AlphVal", 0.5f);  // a typo of _AlphaVal
  m.SetFloat("_AlphVal", 0.25f);
  m.SetColor("_Colour", {1, 0, 0, 1});
  m.SetTexture("_PaletteTex", Texture::Create(1, 1, TextureFormat::Rgba8));  // not a palette shader
  m.SetFloat("_AlphaVal", 0.5f);
  m.SetFloat("_StencilTest", 3);  // no stencil test in this shader
  plat::RemoveLogListener(id);
  EXPECT_FALSE(m.HasFloat("_AlphVal"));
  EXPECT_FALSE(m.HasFloat("_StencilTest"));
  EXPECT_EQ(m.GetFloat("_AlphaVal"), 0.5f);
  EXPECT_EQ(m.GetColor("_Colour"), (plat::Color{0, 0, 0, 0}));
  EXPECT_TRUE(m.textures().empty());
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_NE(errors[0].find("_AlphVal"), std::string::npos) << errors[0];
}

}  // namespace
