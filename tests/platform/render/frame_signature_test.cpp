// A window draws a frame again only when its signature changed: every change that moves a pixel
// must change it, the same frame planned again must not, and a target that keeps earlier frames'
// pixels makes the frame one that cannot be compared.
#include "platform/render/frame_signature.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace plat::render;

// One camera, texture, material and quad, all open to the test so that a case can alter a single
// thing between two frames. r comes first because cam is created from it.
struct Scene {
  Renderer r;
  std::shared_ptr<Camera> cam = r.CreateCamera(Screen::Lower);
  std::shared_ptr<Texture> tex = Texture::FromImage(plat::Image(2, 2, 0xFF0000FF));
  std::shared_ptr<Material> mat = Material::Create("Custom/Texture Transparent");
  std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>(Mesh::Quad(64, 64));
  plat::Mat4 at = plat::Mat4::Translate({-100, 50, 10});
  std::optional<plat::Rect> scissor;

  Scene() { mat->SetMainTexture(tex); }
  // One frame's submission and its signature, as the display takes it.
  std::string Frame() {
    // Starts an empty submission list; without it a second call would sign two items and differ
    // from the first.
    r.BeginFrame();
    // Built anew on each call, so a changed at or scissor reaches the next signature.
    DrawItem item{mesh, mat, cam, at, 10};
    item.scissor = scissor;
    EXPECT_TRUE(r.Submit(std::move(item)));
    return FrameSignature(r.Plan());
  }
};

TEST(FrameSignature, TheSameFramePlannedAgainIsTheSame) {
  Scene s;
  const std::string first = s.Frame();
  // An empty signature means the frame cannot be compared, and two empty ones would pass the
  // equality below without proving anything.
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(s.Frame(), first);
}

struct Change {
  const char* what;
  std::function<void(Scene&)> apply;
};

TEST(FrameSignature, EveryChangeThatMovesAPixelChangesIt) {
  // "another texture" has the same size and colour as the first, so the signature has to tell
  // textures apart by more than their pixels.
  const Change cases[] = {
      {"a vertex moved", [](Scene& s) { s.mesh->positions[0].x += 1; }},
      {"a vertex colour", [](Scene& s) { s.mesh->colors.assign(s.mesh->positions.size(), {1, 0, 0, 1}); }},
      {"the texture written", [](Scene& s) {
         // Turns one of the four red texels green. The ASSERT leaves just this lambda, which is
         // why it must return void.
         const std::uint8_t px[4] = {0, 255, 0, 255};
         ASSERT_TRUE(s.tex->WriteRegion(0, 0, 1, 1, px));
       }},
      {"the texture sampled another way", [](Scene& s) { s.tex->SetFilter(FilterMode::Bilinear); }},
      {"another texture", [](Scene& s) { s.mat->SetMainTexture(Texture::FromImage(plat::Image(2, 2, 0xFF0000FF))); }},
      {"the tint", [](Scene& s) { s.mat->SetColor("_Color", {1, 1, 1, 0.5f}); }},
      {"the alpha", [](Scene& s) { s.mat->SetFloat("_AlphaVal", 0.5f); }},
      {"the texture offset", [](Scene& s) { s.mat->SetTextureOffset({0.5f, 0}); }},
      {"the item moved", [](Scene& s) { s.at = plat::Mat4::Translate({-99, 50, 10}); }},
      {"a scissor", [](Scene& s) { s.scissor = plat::Rect{0, 0, 100, 100}; }},
      {"the camera moved", [](Scene& s) { s.cam->position.x += 4; }},
      {"the clear colour", [](Scene& s) { s.cam->clearColor = {0, 0, 1, 1}; }},
  };
  for (const auto& c : cases) {
    // A fresh scene for each case, so that changes do not add up and hide one that has no effect.
    Scene s;
    const std::string before = s.Frame();
    c.apply(s);
    EXPECT_NE(s.Frame(), before) << c.what;
  }
}

TEST(FrameSignature, ATargetThatKeepsEarlierPixelsCannotBeCompared) {
  const Change cases[] = {
      {"not cleared", [](Scene& s) { s.cam->clear = ClearMode::Nothing; }},
      {"depth cleared only", [](Scene& s) { s.cam->clear = ClearMode::DepthOnly; }},
      {"cleared in part", [](Scene& s) { s.cam->viewport = {0, 0, 0.5f, 1}; }},
  };
  for (const auto& c : cases) {
    Scene s;
    // Applied before the first frame: a single signature is enough here, as it must be empty in
    // itself.
    c.apply(s);
    EXPECT_TRUE(s.Frame().empty()) << c.what;
  }
}

}  // namespace
