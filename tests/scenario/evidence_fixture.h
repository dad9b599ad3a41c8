#pragma once
// The examination's side on an engine without screens but with its 3D layer, the stand-in
// camera and the stand-in model, whose named parts and one clip the demos and node operations
// work on.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <string>

#include "engine/korvex.h"
#include "scenario/evidence.h"
#include "tests/support/evidence_models.h"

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
    k->Model.CameraWork = StandInModelCamera();
  }

  // A loaded model as the model service holds one.
  kx::graphics::OBJ3D_WORK* Model(float clipSeconds = 1) { return AddStandInEvidenceModel(*k, clipSeconds); }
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
    const plat::Vec3 s = ev->calcScreenPos(k->Model.RootPosition + p);
    return {static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))};
  }

  plat::render::Renderer renderer;
  std::unique_ptr<kx::nitro::NitroGraphic3D> g3;  // its outlines; it outlives the engine
  std::unique_ptr<Korvex> k;
  std::shared_ptr<Evidence> ev;
};

}  // namespace kxtest
