// Pictures drawn by the GL backend on llvmpipe, checked pixel by pixel where the expected
// value is known and against goldens for the whole screen.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/host.h"
#include "platform/node.h"
#include "platform/render/gl_display.h"
#include "platform/render/renderer.h"
#include "tests/platform/render/golden.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace plat::render;
using plat::Color;
using plat::Image;
using plat::Mat4;
using plat::Quat;

// Runs a headless host with GL on, so tests can submit items to its renderer and read the screens
// back as one image.
class Picture : public ::testing::Test {
 protected:
  // Config() reads data_, which works because data_ is declared, and so built, before host_. It is
  // also destroyed after it, so the folder outlasts the host.
  Picture() : host_(Config()) {}
  plat::HostConfig Config() const {
    plat::HostConfig c;
    c.headless = true;
    c.gl = true;
    c.dataDir = data_.path();
    return c;
  }
  kxtest::TempDir data_;
  plat::Host host_;
  Renderer& renderer() { return host_.renderer(); }

  // Presents what was submitted and reads both screens back.
  Image Draw() {
    host_.display().Present(renderer());
    Image img = host_.Screenshot();
    // Empties the submission list after the readback, so a test can call Draw again without the
    // previous items.
    renderer().BeginFrame();
    return img;
  }
  static Image Upper(const Image& both) { return kxtest::Crop(both, 0, 0, 1024, 768); }
  // The lower screen starts at row 768 of the stacked picture: its pixel (10, 10) is (10, 778)
  // there.
  static Image Lower(const Image& both) { return kxtest::Crop(both, 0, 768, 1024, 768); }

  // A quad of w x h units with its top-left corner at screen pixel (x, y).
  void Quad(const std::shared_ptr<Material>& m, const std::shared_ptr<Camera>& cam, float x, float y, float w,
            float h, float z, Color color = {1, 1, 1, 1}) {
    auto mesh = std::make_shared<Mesh>(Mesh::Quad(w, h, color));
    // Screen pixels count from the top left with y down, while the world has its origin at the
    // screen's centre with y up. Pixel (64, 64) becomes (-448, 320). z goes in twice, as the
    // position in the matrix and as the item's depth; larger values lie further back.
    ASSERT_TRUE(renderer().Submit({mesh, m, cam, Mat4::Translate({x - 512, 384 - y, z}), z}));
  }
  // A single texel stretched over the quad. Red is in the top byte and alpha in the lowest, so
  // 0xFF0000FF is opaque red.
  static std::shared_ptr<Material> Solid(uint32_t rgba) {
    auto m = Material::Create("Custom/Texture Transparent");
    m->SetMainTexture(Texture::FromImage(Image(1, 1, rgba)));
    return m;
  }
  static uint32_t At(const Image& img, int x, int y) { return img.At(x, y); }
};

// Channels within 2 of each other (rounding of blends differs by one between drivers).
::testing::AssertionResult Near(uint32_t actual, uint32_t expected) {
  // Takes alpha, blue, green and red in turn, from the lowest byte up. Comparing the whole numbers
  // would let a small change in red outweigh the rest.
  for (int s = 0; s < 32; s += 8) {
    int a = (actual >> s) & 0xFF, e = (expected >> s) & 0xFF;
    if (std::abs(a - e) > 2)
      return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
  }
  return ::testing::AssertionSuccess();
}

TEST_F(Picture, AHandheldPictureScaledByFourFillsTheScreenTexelForTexel) {
  Image pic(256, 192);
  // Red holds x, green y and blue their exclusive or, so no two texels are alike and a shift by
  // one shows. Texel (3, 5) is 0x030506FF.
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 256; ++x) pic.Fill((uint32_t(x) << 24) | (uint32_t(y) << 16) | (uint32_t((x ^ y) & 0xFF) << 8) | 0xFF, x, y, 1, 1);
  auto m = Material::Create("Custom/Texture Transparent");
  m->SetMainTexture(Texture::FromImage(pic));
  auto cam = renderer().CreateCamera(Screen::Upper);
  cam->clearColor = {1, 0, 1, 1};  // would show wherever the picture leaves a gap
  auto mesh = std::make_shared<Mesh>(Mesh::Quad(256, 192));
  // 256 x 192 units scaled by 4 cover 1024 x 768, starting from the top-left corner of the screen.
  renderer().Submit({mesh, m, cam, Mat4::TRS({-512, 384, 99}, {}, {4, 4, 1}), 99});
  Image screen = Upper(Draw());
  // Mismatches are counted and checked once, rather than reporting up to 786432 separate failures.
  int wrong = 0;
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x)
      if (screen.At(x, y) != pic.At(x / 4, y / 4)) ++wrong;
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(kxtest::MatchesGolden("scaled_by_four", screen));
}

TEST_F(Picture, AlphaAndAdditiveBlendingMixWithWhatIsBehind) {
  auto cam = renderer().CreateCamera(Screen::Lower);
  Quad(Solid(0x404040FF), cam, 0, 0, 1024, 768, 99);
  auto over = Solid(0xFF0000FF);
  over->SetFloat("_AlphaVal", 0.5f);
  // Covers pixels 64 to 447 both ways. The green quad below covers x 320 to 703 and y 256 to 639,
  // so (400, 400) lies in both.
  Quad(over, cam, 64, 64, 384, 384, 50);
  auto add = Solid(0x00FF00FF);
  add->SetFloat("_AlphaVal", 0.5f);
  add->SetFloat("_SrcBlend", 5);  // source alpha
  add->SetFloat("_DstBlend", 7);  // destination alpha
  Quad(add, cam, 320, 256, 384, 384, 40);
  Image screen = Lower(Draw());
  // Red is 255 / 2 + 64 / 2 = 159.5, about 0xA0; green and blue keep half of 0x40, which is 0x20.
  EXPECT_TRUE(Near(At(screen, 100, 100), 0xA02020FF));  // red over grey, half
  // Source times its alpha plus what is behind times the alpha already there, which is 1: 127.5 +
  // 64 = 191.5, about 0xC0. Red and blue stay at 0x40.
  EXPECT_TRUE(Near(At(screen, 600, 500), 0x40C040FF));  // green added to grey
  // Red keeps its 0xA0 and green becomes 32 + 127.5, about 0xA0, which shows that the green is
  // added after the red is mixed in.
  EXPECT_TRUE(Near(At(screen, 400, 400), 0xA0A020FF));  // green added to the red mix
  EXPECT_TRUE(Near(At(screen, 900, 100), 0x404040FF));
  EXPECT_TRUE(kxtest::MatchesGolden("alpha_and_additive", screen));
}

TEST_F(Picture, ThePaletteShaderLooksIndicesUpInThePaletteRowChosenByTheBase) {
  auto indices = Texture::Create(4, 1, TextureFormat::Index8);
  const uint8_t idx[4] = {0, 1, 2, 3};
  indices->WriteRegion(0, 0, 4, 1, idx);
  // Each row holds 16 colours, of which the first four are filled. The two rows differ in all
  // four, so a lookup in the wrong row cannot pass.
  Image palette(16, 2);
  const uint32_t row0[4] = {0x000000FF, 0xFF0000FF, 0x00FF00FF, 0x0000FFFF};
  const uint32_t row1[4] = {0xFFFFFFFF, 0xFFFF00FF, 0x00FFFFFF, 0xFF00FFFF};
  for (int i = 0; i < 4; ++i) {
    palette.Fill(row0[i], i, 0, 1, 1);
    palette.Fill(row1[i], i, 1, 1, 1);
  }
  auto pal = Texture::FromImage(palette);
  auto cam = renderer().CreateCamera(Screen::Upper);
  for (int base = 0; base < 2; ++base) {
    auto m = Material::Create("Index Color/Texture Transparent");
    m->SetMainTexture(indices);
    m->SetTexture("_PaletteTex", pal);
    // The base is passed as a byte scaled to 0..1: base 1 gives 16 / 255, about 0.063, which is
    // entry 16 and so the start of the second row.
    m->SetFloat("_PaletteBase", base * 16 / 255.0f);  // row `base` of 16 colours
    Quad(m, cam, 0, base * 384.0f, 1024, 384, 99 - base);
  }
  Image screen = Upper(Draw());
  // Each index spans 256 pixels and each row of colours half the screen, so these points are the
  // centres of the blocks, away from any edge.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(At(screen, i * 256 + 128, 192), row0[i]) << i;
    EXPECT_EQ(At(screen, i * 256 + 128, 576), row1[i]) << i;
  }
  EXPECT_TRUE(kxtest::MatchesGolden("palette_rows", screen));
}

TEST_F(Picture, TheOverlayShaderDrawsOnlyWhereTheMaskTestPasses) {
  auto cam = renderer().CreateCamera(Screen::Lower);
  // The mask: a window-mode cell, drawn nearer than the backgrounds yet applied to them.
  auto shape = Texture::Create(4, 4, TextureFormat::Index8);
  // The four corners are index 0, which the palette below makes transparent; the other cells are
  // index 1, opaque white.
  const uint8_t cells[16] = {0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0};
  shape->WriteRegion(0, 0, 4, 4, cells);
  Image palette(2, 1, 0x00000000);
  palette.Fill(0xFFFFFFFF, 1, 0, 1, 1);
  auto mask = Material::Create("Index Color EX/Texture Transparent DepthOnly");
  mask->SetMainTexture(shape);
  mask->SetTexture("_PaletteTex", Texture::FromImage(palette));
  // Each cell becomes 128 pixels wide and high, and the mask covers x 256 to 767 and y 128 to 639.
  Quad(mask, cam, 256, 128, 512, 512, 60);
  auto inside = Solid(0xC03030FF);
  inside->SetShader(FindShader("Custom/Texture Transparent For Overlay"));
  inside->SetFloat("_StencilTest", 3);  // equal: inside the mask
  Quad(inside, cam, 0, 0, 1024, 768, 96);
  auto outside = Solid(0x3030C0FF);
  outside->SetShader(FindShader("Custom/Texture Transparent For Overlay"));
  outside->SetFloat("_StencilTest", 6);  // not equal: outside it
  Quad(outside, cam, 0, 0, 1024, 768, 95);
  Image screen = Lower(Draw());
  // (512, 384) falls in column 2, row 2 of the mask, which is index 1.
  EXPECT_EQ(At(screen, 512, 384), 0xC03030FFu);  // inside the mask
  EXPECT_EQ(At(screen, 100, 100), 0x3030C0FFu);  // outside the mask
  // Just 4 pixels into the mask's quad, in its index 0 corner: a transparent texel must not mark
  // the mask, even though the quad covers it.
  EXPECT_EQ(At(screen, 260, 132), 0x3030C0FFu);  // a transparent corner of the mask cell
  EXPECT_TRUE(kxtest::MatchesGolden("stencil_overlay", screen));
}

TEST_F(Picture, ARenderTextureDrawnByOneCameraIsSampledByAnotherInTheSameFrame) {
  auto rt = Texture::CreateRenderTarget(256, 192, true, "off-screen");
  rt->SetFilter(FilterMode::Point);
  auto off = renderer().CreateCamera();
  off->targetTexture = rt;
  off->depth = 5;  // still drawn before the screen camera: targets come first
  // One unit per texel of the 256 x 192 target, with the origin at its centre.
  off->orthoLeft = -128; off->orthoRight = 128; off->orthoBottom = -96; off->orthoTop = 96;
  // Transparent, so the half that nothing is drawn into lets the blue background through when the
  // texture is shown.
  off->clearColor = {0, 0, 0, 0};
  std::shared_ptr<Texture> hooked;
  off->onPostRender = [&](const std::shared_ptr<Texture>& t) { hooked = t; };
  auto red = Solid(0xE02020FF);
  auto mesh = std::make_shared<Mesh>(Mesh::Quad(128, 192));
  renderer().Submit({mesh, red, off, Mat4::Translate({-128, 96, 10}), 10});  // the left half only

  auto screen = renderer().CreateCamera(Screen::Upper);
  Quad(Solid(0x2040A0FF), screen, 0, 0, 1024, 768, 99);
  auto shown = Material::Create("Custom/Texture Transparent");
  shown->SetMainTexture(rt);
  auto big = std::make_shared<Mesh>(Mesh::Quad(256, 192));
  renderer().Submit({big, shown, screen, Mat4::TRS({-512, 384, 50}, {}, {4, 4, 1}), 50});
  Image img = Upper(Draw());
  EXPECT_EQ(hooked, rt);
  // The texture is shown four times as large, so this is texel (50, 100), in the red left half;
  // (800, 400) is texel (200, 100), in the empty right half.
  EXPECT_EQ(At(img, 200, 400), 0xE02020FFu);  // drawn into the texture
  EXPECT_EQ(At(img, 800, 400), 0x2040A0FFu);  // the texture stayed transparent there
  EXPECT_TRUE(kxtest::MatchesGolden("render_texture", img));
}

TEST_F(Picture, DepthDecidesBetweenCrossingQuadsUnderAPerspectiveCamera) {
  Image checker(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) checker.Fill(((x + y) & 1) ? 0xF0F0F0FF : 0x303030FF, x, y, 1, 1);
  auto tex = Texture::FromImage(checker);
  auto a = Material::Create("Unlit/Texture");
  a->SetMainTexture(tex);
  a->SetColor("_Color", {1, 0, 0, 1});  // ignored by this shader: the models' colours are their own
  auto b = Material::Create("Unlit/Texture");
  b->SetMainTexture(Texture::FromImage(Image(1, 1, 0x20C040FF)));
  auto cam = renderer().CreateCamera(Screen::Lower);
  cam->projection = Projection::Perspective;
  // Twice the arctangent of 0.5, so the visible height equals the distance. At distance 3 the
  // 2-unit quad takes 2/3 of the 768 rows, which is 512 pixels.
  cam->fovYDegrees = 53.130104f;
  cam->nearClip = 0.5f;
  cam->farClip = 500;
  cam->clearColor = {0.1f, 0.1f, 0.2f, 1};
  auto quad = [] {
    Mesh m = Mesh::Quad(2, 2);
    // Mesh::Quad has its top-left corner at the origin; the shift makes the quad turn about its
    // own middle.
    for (auto& p : m.positions) p = {p.x - 1, p.y + 1, 0};  // centred
    return std::make_shared<Mesh>(m);
  }();
  auto place = [](float degrees) {
    return Mat4::TRS({0, 0, 3}, Quat::AxisAngle({0, 1, 0}, degrees * 3.14159265f / 180), {1, 1, 1});
  };
  auto draw = [&](bool aFirst) {
    // Both items get the same sort depth, 3, so sorting cannot settle the picture and the depth of
    // each pixel has to.
    DrawItem ia{quad, a, cam, place(35), 3}, ib{quad, b, cam, place(-35), 3};
    renderer().Submit(aFirst ? ia : ib);
    renderer().Submit(aFirst ? ib : ia);
    return Lower(Draw());
  };
  Image one = draw(true), other = draw(false);
  int differ = 0;
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x)
      if (one.At(x, y) != other.At(x, y)) ++differ;
  EXPECT_EQ(differ, 0) << "submission order changed what depth should decide";
  // Each quad is in front on one side of the crossing.
  bool leftGreen = At(one, 512 - 150, 384) == 0x20C040FFu, rightGreen = At(one, 512 + 150, 384) == 0x20C040FFu;
  EXPECT_NE(leftGreen, rightGreen);
  EXPECT_TRUE(kxtest::MatchesGolden("perspective_depth", one));
}

TEST_F(Picture, OnlyTexturesThatChangedAreUploadedAgain) {
  // The upload count belongs to the GL backend, which the general display type does not offer.
  auto* gl = dynamic_cast<GlDisplay*>(&host_.display());
  ASSERT_NE(gl, nullptr);
  auto canvas = Texture::Create(1024, 768, TextureFormat::Rgba8, "canvas");
  std::fill(canvas->MutablePixels().begin(), canvas->MutablePixels().end(), uint8_t{255});
  auto m = Material::Create("Custom/Texture Transparent");
  m->SetMainTexture(canvas);
  auto cam = renderer().CreateCamera(Screen::Upper);
  auto frame = [&] {
    Quad(m, cam, 0, 0, 1024, 768, 99);
    return Upper(Draw());
  };
  frame();
  EXPECT_EQ(gl->backend().uploads(), 1);
  frame();
  // The count is for the latest frame, not a running total: an unchanged canvas brings it back to
  // 0.
  EXPECT_EQ(gl->backend().uploads(), 0);
  std::vector<uint8_t> blue(16 * 8 * 4);
  // Sets bytes 2 and 3 of each pixel, blue and alpha, which reads back as 0x0000FFFF.
  for (size_t i = 0; i < blue.size(); i += 4) blue[i + 2] = blue[i + 3] = 255;
  ASSERT_TRUE(canvas->WriteRegion(100, 50, 16, 8, blue));
  Image img = frame();
  EXPECT_EQ(gl->backend().uploads(), 1);
  EXPECT_EQ(img.At(100, 50), 0x0000FFFFu);
  // The region covers x 100 to 115 and y 50 to 57, so this is its last pixel. The next two checks
  // look just outside its right and left edges.
  EXPECT_EQ(img.At(115, 57), 0x0000FFFFu);
  EXPECT_EQ(img.At(116, 57), 0xFFFFFFFFu);
  EXPECT_EQ(img.At(99, 50), 0xFFFFFFFFu);
}

// A picture of alphas twice: as a white-with-alpha texture and as the white RGBA8 one it
// stands for, written alike.
struct AlphaTwins {
  std::shared_ptr<Texture> alpha = Texture::Create(256, 192, TextureFormat::WhiteAlpha8, "alphas");
  std::shared_ptr<Texture> rgba = Texture::Create(256, 192, TextureFormat::Rgba8, "white");
  void Write(int x0, int y0, int w, int h, const std::function<uint8_t(int, int)>& a) {
    std::vector<uint8_t> one, four;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) {
        one.push_back(a(x, y));
        four.insert(four.end(), {255, 255, 255, a(x, y)});
      }
    ASSERT_TRUE(alpha->WriteRegion(x0, y0, w, h, one));
    ASSERT_TRUE(rgba->WriteRegion(x0, y0, w, h, four));
  }
  void SetFilter(FilterMode f) { alpha->SetFilter(f), rgba->SetFilter(f); }
};

// Pixels where the lower screen differs from the upper by more than `tolerance` a channel.
int Differing(const Image& both, int tolerance) {
  int n = 0;
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x)
      for (int ch = 0; ch < 4; ++ch)
        if (std::abs(both.Pixel(x, y)[ch] - both.Pixel(x, 768 + y)[ch]) > tolerance) {
          ++n;
          break;
        }
  return n;
}

// The white picture over the background, each channel mixed by alpha.
uint32_t OverBackground(uint32_t bg, int a) {
  uint32_t out = 0xFF;
  for (int s = 8; s < 32; s += 8) {
    const int c = static_cast<int>((bg >> s) & 0xFF);
    out |= static_cast<uint32_t>((c * (255 - a) + 255 * a + 127) / 255) << s;
  }
  return out;
}

// Drawn over a coloured background, a white-with-alpha texture shows as the white RGBA8 picture
// it stands for: the RGBA8 twin on the upper screen, the alphas on the lower.
TEST_F(Picture, AWhiteAlphaTextureShowsAsTheWhitePictureWithThoseAlphas) {
  struct AlphaCase {
    const char* name;
    std::function<uint8_t(int, int)> alpha;
    FilterMode filter = FilterMode::Point;
  };
  const AlphaCase cases[] = {
      {"clear", [](int, int) { return uint8_t{0}; }},
      {"faintest", [](int, int) { return uint8_t{1}; }},
      {"half", [](int, int) { return uint8_t{128}; }},
      {"opaque", [](int, int) { return uint8_t{255}; }},
      {"gradient", [](int x, int y) { return static_cast<uint8_t>(x + y); }},
      {"stripes", [](int x, int) { return static_cast<uint8_t>(x % 2 ? 255 : 0); }},
      {"gradient filtered", [](int x, int y) { return static_cast<uint8_t>(x ^ y); }, FilterMode::Bilinear},
  };
  const uint32_t bg = 0x3060C0FF;
  auto back = Solid(bg);
  auto upper = renderer().CreateCamera(Screen::Upper), lower = renderer().CreateCamera(Screen::Lower);
  for (const AlphaCase& c : cases) {
    AlphaTwins t;
    t.Write(0, 0, 256, 192, c.alpha);
    t.SetFilter(c.filter);
    auto white = Material::Create("Custom/Texture Transparent"), alphas = Material::Create("Custom/Texture Transparent");
    white->SetMainTexture(t.rgba);
    alphas->SetMainTexture(t.alpha);
    Quad(back, upper, 0, 0, 1024, 768, 99);
    Quad(back, lower, 0, 0, 1024, 768, 99);
    Quad(white, upper, 0, 0, 1024, 768, 50);
    Quad(alphas, lower, 0, 0, 1024, 768, 50);
    const Image both = Draw();
    EXPECT_EQ(Differing(both, c.filter == FilterMode::Point ? 0 : 1), 0) << c.name;
    for (auto [x, y] : {std::pair{10, 10}, std::pair{101, 57}, std::pair{255, 191}})
      EXPECT_TRUE(Near(At(both, 4 * x + 2, 768 + 4 * y + 2), OverBackground(bg, c.alpha(x, y))))
          << c.name << " at texel " << x << "," << y;
  }
}

// Written in part after its first upload, in odd widths and at odd columns, a white-with-alpha
// texture sends that part again and shows it, the rest as it was.
TEST_F(Picture, AWhiteAlphaTextureWrittenInPartShowsTheNewPartAndKeepsTheRest) {
  auto* gl = dynamic_cast<GlDisplay*>(&host_.display());
  ASSERT_NE(gl, nullptr);
  const uint32_t bg = 0xC04010FF;
  auto back = Solid(bg);
  auto upper = renderer().CreateCamera(Screen::Upper), lower = renderer().CreateCamera(Screen::Lower);
  AlphaTwins t;
  t.Write(0, 0, 256, 192, [](int x, int y) { return static_cast<uint8_t>(x + 2 * y); });
  auto white = Material::Create("Custom/Texture Transparent"), alphas = Material::Create("Custom/Texture Transparent");
  white->SetMainTexture(t.rgba);
  alphas->SetMainTexture(t.alpha);
  auto frame = [&] {
    Quad(back, upper, 0, 0, 1024, 768, 99);
    Quad(back, lower, 0, 0, 1024, 768, 99);
    Quad(white, upper, 0, 0, 1024, 768, 50);
    Quad(alphas, lower, 0, 0, 1024, 768, 50);
    return Draw();
  };
  frame();
  const auto spot = [](int, int) { return uint8_t{200}; };
  t.Write(5, 7, 3, 2, spot);        // three columns from an odd one
  t.Write(250, 100, 6, 1, spot);    // to the right edge
  std::span<uint8_t> rows = t.alpha->MutableRows(190, 192);  // the bottom rows in place
  std::fill(rows.begin(), rows.end(), uint8_t{17});
  t.Write(0, 190, 256, 2, [](int, int) { return uint8_t{17}; });
  Image both = frame();
  EXPECT_EQ(gl->backend().uploads(), 2) << "the two changed textures, not the background";
  EXPECT_EQ(Differing(both, 0), 0);
  struct Texel { int x, y, a; };
  for (Texel p : {Texel{5, 7, 200}, Texel{7, 8, 200}, Texel{8, 8, 8 + 16}, Texel{4, 7, 4 + 14}, Texel{255, 100, 200},
                  Texel{249, 100, (249 + 200) & 0xFF}, Texel{0, 191, 17}, Texel{128, 189, (128 + 378) & 0xFF}})
    EXPECT_TRUE(Near(At(both, 4 * p.x + 1, 768 + 4 * p.y + 1), OverBackground(bg, p.a))) << p.x << "," << p.y;
  frame();
  EXPECT_EQ(gl->backend().uploads(), 0);
}

TEST_F(Picture, AMeshShrunkAfterSubmitIsNotDrawnEvenWhenAHookShrinksItMidFrame) {
  for (bool inHook : {false, true}) {
    auto cam = renderer().CreateCamera(Screen::Lower);
    cam->clearColor = {0, 0, 0, 1};
    auto mesh = std::make_shared<Mesh>(Mesh::Quad(1024, 768));
    // Submitted while the mesh is still whole, so Submit accepts it; the mesh no longer fits
    // together by the time it is drawn.
    ASSERT_TRUE(renderer().Submit({mesh, Solid(0x10E0A0FF), cam, Mat4::Translate({-512, 384, 50}), 50, "shrunk"}));
    auto shrink = [mesh] {  // to one uv for four vertices, in a buffer of its own
      mesh->uvs.resize(1);
      mesh->uvs.shrink_to_fit();
    };
    // A render-texture camera is drawn first; its hook runs before the screen is drawn.
    auto off = renderer().CreateCamera();
    off->targetTexture = Texture::CreateRenderTarget(8, 8);
    // The hook refers to the local shrink, so Draw has to run inside this loop body.
    if (inHook) off->onPostRender = [&](const std::shared_ptr<Texture>&) { shrink(); };
    else shrink();
    Image img = Lower(Draw());
    // The camera's black clear colour shows, so the item was left out as a whole rather than drawn
    // with the uvs that remain.
    EXPECT_EQ(At(img, 100, 100), 0x000000FFu) << (inHook ? "in a hook" : "before the frame");
    EXPECT_EQ(At(img, 1000, 700), 0x000000FFu) << (inHook ? "in a hook" : "before the frame");
  }
}

// Items submitted by components during a frame reach the picture of that frame.
class Painter : public plat::ComponentOf<Painter> {
 public:
  // The test fills in cam and mat after AddComponent and before the first frame, since OnLateFrame
  // uses both.
  std::shared_ptr<Camera> cam;
  std::shared_ptr<Material> mat;

 protected:
  void OnLateFrame() override {
    auto mesh = std::make_shared<Mesh>(Mesh::Quad(1024, 768));
    host().renderer().Submit({mesh, mat, cam, Mat4::Translate({-512, 384, 0}), 0});
  }
};

TEST_F(Picture, AFrameOfTheHostShowsWhatComponentsSubmittedInIt) {
  auto* p = host_.world().CreateNode("painter")->AddComponent<Painter>();
  p->cam = renderer().CreateCamera(Screen::Lower);
  p->mat = Solid(0x10E0A0FF);
  // Runs the component hooks and draws the result in one call. Draw() is not used here because its
  // BeginFrame would clear the submissions counted at the end.
  host_.RunFrame();
  Image img = host_.Screenshot();
  EXPECT_EQ(img.At(10, 10), 0x000000FFu);          // upper: no camera, stays black
  EXPECT_EQ(img.At(10, 768 + 10), 0x10E0A0FFu);    // lower
  EXPECT_EQ(host_.renderer().submitted().size(), 1u);
}

}  // namespace
