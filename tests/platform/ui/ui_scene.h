#pragma once
// A headless host with one UI camera covering the device screen (world units = device
// pixels, origin at the centre, y up) and helpers to find what it submitted.
#include <gtest/gtest.h>

#include <string>

#include "platform/host.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_camera.h"
#include "tests/support/frame_host.h"

namespace kxtest {

// A host without the game's scenes.
inline FrameHost::Options WithoutGame(bool gl = false) {
  FrameHost::Options o;
  o.installGame = false;
  o.gl = gl;
  return o;
}

class UIScene : public ::testing::Test {
 protected:
  UIScene() : fh_(WithoutGame()) {
    root_ = host().world().CreateNode("UIRoot");
    camera_ = root_->AddComponent<plat::ui::UICamera>();
    camera_->depth = 10;
  }
  plat::Host& host() { return fh_.host(); }
  FrameHost& frames() { return fh_; }
  plat::Node* root() { return root_; }
  plat::ui::UICamera* camera() { return camera_; }

  // The last frame's draw items of the node with this name (its mesh's name).
  std::vector<const plat::render::DrawItem*> ItemsOf(const std::string& name) {
    std::vector<const plat::render::DrawItem*> out;
    for (auto& it : host().renderer().submitted())
      if (it.mesh->name == name) out.push_back(&it);
    return out;
  }
  const plat::render::DrawItem* ItemOf(const std::string& name) {
    auto v = ItemsOf(name);
    return v.empty() ? nullptr : v.front();
  }
  // Touch helpers in world units of the camera (the lower screen is y -768..0).
  static float LowerX(float wx) { return wx + 512; }
  static float LowerY(float wy) { return -wy; }
  void TapWorld(unsigned long long frame, float wx, float wy, unsigned long long hold = 1) {
    fh_.TapAt(frame, LowerX(wx), LowerY(wy), hold);
  }

 private:
  FrameHost fh_;
  plat::Node* root_;
  plat::ui::UICamera* camera_;
};

// Bounds of a mesh's positions.
inline plat::Rect MeshBounds(const plat::render::Mesh& m) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (auto& p : m.positions) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace kxtest
