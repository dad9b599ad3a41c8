#pragma once
// The examination's side on an engine without screens but with its 3D layer: a model camera of known placement
// (the 1024 x 768 screen, at the origin, looking down +z) and a small hand-made model whose
// named parts and one clip the demos and node operations work on.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <string>

#include "engine/korvex.h"
#include "scenario/evidence.h"

namespace kxtest {

class EvidenceTest : public testing::Test {
 protected:
  using Evidence = kx::scenario::Evidence;
  using EVIDENCE_INFO = kx::scenario::EVIDENCE_INFO;

  void SetUp() override {
    k.reset();
    g3 = std::make_unique<kx::nitro::NitroGraphic3D>(renderer);
    k = std::make_unique<Korvex>(nullptr, nullptr, g3.get(), nullptr);
    ev = kx::scenario::InstallEvidence(*k);
    auto cam = std::make_shared<plat::render::Camera>();
    cam->projection = plat::render::Projection::Perspective;
    cam->fovYDegrees = kx::graphics::KorvexModel::DefaultFovY;
    cam->nearClip = 0.5f;
    cam->farClip = 500;
    cam->viewportInPixels = true;
    cam->viewport = {0, 0, 1024, 768};
    k->Model.CameraWork = cam;
  }

  // root "item" holding body, card01, card2 (with a second card01 inside), card3 and cap; one
  // clip of the given length.
  static std::shared_ptr<kx::graphics::ModelAsset> Asset(float clipSeconds = 1) {
    auto a = std::make_shared<kx::graphics::ModelAsset>();
    a->name = "item";
    for (const char* n : {"item", "body", "card01", "card2", "card01", "card3", "cap"}) {
      a->nodes.emplace_back();
      a->nodes.back().name = n;
    }
    a->nodes[0].children = {1, 2, 3, 5, 6};
    a->nodes[3].children = {4};
    a->roots = {0};
    if (clipSeconds > 0) {
      kx::graphics::ModelAsset::Clip c;
      c.name = "Take 001";
      c.length = clipSeconds;
      c.channels.push_back({1, kx::graphics::ModelAsset::Channel::Path::Rotation, {0, clipSeconds}, {0, 0, 0, 1, 0, 1, 0, 0}});
      a->clips.push_back(c);
    }
    return a;
  }
  // A loaded model as the model service holds one.
  kx::graphics::OBJ3D_WORK* Model(float clipSeconds = 1) {
    auto w = std::make_unique<kx::graphics::OBJ3D_WORK>();
    w->mesh = std::make_shared<kx::graphics::ModelInstance>(Asset(clipSeconds));
    w->mesh->Stop();
    k->Model.Obj3DWork.push_back(std::move(w));
    return k->Model.Obj3DWork.back().get();
  }
  // Row r examined on a hand-made model placed at pos, drawn once so that its node is placed.
  kx::graphics::OBJ3D_WORK* Examine(std::size_t r, plat::Vec3 pos = {0, 0, 6}) {
    auto* m = Model();
    ev->EvidenceDemoInit(ev->EvidenceInfoTbl[r].Clone(), m);
    m->pos = pos;
    Draw();
    return m;
  }
  void Draw() {
    k->Model.KX_DrawModels();
    k->Model.ModelUpdate();
  }
  // Whether the node of that index shows.
  bool Shown(const kx::graphics::OBJ3D_WORK* m, int node) const { return m->mesh->NodeActive(node); }
  // Box i's projected centre, rounded to the touch screen's pixels.
  std::pair<int, int> BoxCentre(std::size_t i) const {
    const auto& w = *ev->eviwk.pModel;
    const plat::Mat4 t = plat::Mat4::TRS(w.mesh->localPosition, w.mesh->localRotation, w.mesh->localScale);
    const plat::Vec3 p = (t * (*ev->eviwk.pInfo->pHit)[i]).TransformPoint({0, 0, 0});
    const plat::Vec3 s = ev->calcScreenPos(p);
    return {static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))};
  }

  plat::render::Renderer renderer;
  std::unique_ptr<kx::nitro::NitroGraphic3D> g3;  // its outlines; it outlives the engine
  std::unique_ptr<Korvex> k;
  std::shared_ptr<Evidence> ev;
};

}  // namespace kxtest
