#pragma once
// Stand-ins for examining evidence without the asset pack: a small hand-made model with the
// evidence models' named parts and one clip, put into the engine's model service as a loaded
// model is, and a model camera of known placement (the 1024 x 768 screen, at the origin,
// looking down +z).
#include <memory>
#include <utility>

#include "display/graphics/model3d_service.h"
#include "engine/korvex.h"
#include "platform/render/camera.h"

namespace kxtest {

// Root "item" holding body, card01, card2 (with a second card01 inside), card3 and cap; one
// clip of the given length turning the body (none for 0).
inline std::shared_ptr<kx::graphics::ModelAsset> StandInEvidenceAsset(float clipSeconds = 1) {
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

// The stand-in model loaded into the engine's model service, stopped as a loaded one is.
inline kx::graphics::OBJ3D_WORK* AddStandInEvidenceModel(Korvex& k, float clipSeconds = 1) {
  auto w = std::make_unique<kx::graphics::OBJ3D_WORK>();
  w->mesh = std::make_shared<kx::graphics::ModelInstance>(StandInEvidenceAsset(clipSeconds));
  w->mesh->Stop();
  k.Model.Obj3DWork.push_back(std::move(w));
  return k.Model.Obj3DWork.back().get();
}

// The model service's camera as its default one, over the whole 1024 x 768 screen.
inline std::shared_ptr<plat::render::Camera> StandInModelCamera() {
  auto cam = std::make_shared<plat::render::Camera>();
  cam->projection = plat::render::Projection::Perspective;
  cam->fovYDegrees = kx::graphics::KorvexModel::DefaultFovY;
  cam->nearClip = 0.5f;
  cam->farClip = 500;
  cam->viewportInPixels = true;
  cam->viewport = {0, 0, 1024, 768};
  return cam;
}

}  // namespace kxtest
