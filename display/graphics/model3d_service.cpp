/*
 * Holds the loaded models as work records and takes them through a frame in three steps.
 * KX_DrawModels copies the records' placement into their instances and raises m_bModelDispFlag,
 * ModelUpdate turns that flag into ModelRootActive and advances the clips, and SubmitModels passes
 * the instances to the renderer while the root is active. ModelUpdate also lowers the flag, so a
 * frame without a KX_DrawModels call hides the models. The steps share Obj3DWork and CameraWork,
 * which KX_Obj3dInit takes from the 3D engine when it is still empty.
 */
#include "display/graphics/model3d_service.h"

#include <algorithm>
#include <functional>

#include "platform/log.h"
#include "tables/display/paths3d.h"

namespace kx::graphics {

void KorvexModel::KX_Obj3dInit() {
  if (!CameraWork && g3_) CameraWork = g3_->PerspectiveCamera;
  setModelDefaultCamera();
}

// With this field of view the visible height equals the distance: at the root's home, 20 units
// out, 2 * 20 * 0.5 = 20 units fit from top to bottom. The viewport is put back as well, so a
// G3_ViewPort call has to come after this one.
void KorvexModel::setModelDefaultCamera() {
  if (!CameraWork) return;
  CameraWork->position = {0, 0, 0};
  CameraWork->rotation = {};
  CameraWork->projection = plat::render::Projection::Perspective;
  CameraWork->fovYDegrees = DefaultFovY;
  CameraWork->nearClip = 0.5f;
  CameraWork->farClip = 500;
  CameraWork->viewportInPixels = true;
  CameraWork->viewport = {0, 0, 1024, 768};
  CameraWork->enabled = true;
}

void KorvexModel::G3_ViewPort(float x, float y, float w, float h) {
  if (!g3_) return;
  g3_->PerspectiveCamera->viewportInPixels = true;
  g3_->PerspectiveCamera->viewport = {x, y, w, h};
}

void KorvexModel::G3X_EdgeMarking(bool enable) {
  if (g3_) g3_->SetIsEnableOutline(enable);
}

OBJ3D_WORK* KorvexModel::KX_LoadModel(std::span<const std::uint32_t> modelIds) {
  auto path = tables::Model3dPathOfLoadList(modelIds);  // logged when there is none
  if (!path) return nullptr;
  return KX_LoadModel(std::string(*path));
}

OBJ3D_WORK* KorvexModel::KX_LoadModel(const std::string& path) {
  auto asset = LoadPackagedModel(path);
  if (!asset) return nullptr;
  auto work = std::make_unique<OBJ3D_WORK>();
  work->mesh = std::make_shared<ModelInstance>(std::move(asset));
  work->mesh->Stop();  // no automatic play
  // The list owns the record. Each record is allocated on its own, so the returned pointer stays
  // good when the vector grows, until KX_PutObj3d erases it.
  Obj3DWork.push_back(std::move(work));
  return Obj3DWork.back().get();
}

void KorvexModel::KX_PutObj3d(const OBJ3D_WORK* work) {
  auto it = std::find_if(Obj3DWork.begin(), Obj3DWork.end(), [&](const auto& w) { return w.get() == work; });
  if (it != Obj3DWork.end()) Obj3DWork.erase(it);
}

void KorvexModel::KX_DrawModels() {
  // The 3D layer's camera draws the model root whether or not a screen set it up first; a
  // model drawn before any did (the chronicle holder in a room no window prepared) gets the
  // default set-up instead of being dropped for want of a camera.
  if (!CameraWork) KX_Obj3dInit();
  for (auto& w : Obj3DWork) {
    // The hook runs before the copy, so what it writes to the record counts in this frame. It must
    // not load or release models, which would disturb the loop over Obj3DWork.
    if (w->ownerDraw && w->ownerDraw(*w) == 0) continue;
    if (!w->mesh) continue;
    w->mesh->localScale = w->scale;
    w->mesh->localPosition = w->pos;
    w->mesh->localRotation = w->q;
    w->mesh->active = true;
  }
  m_bModelDispFlag = true;
}

void KorvexModel::ModelUpdate() {
  ModelRootActive = m_bModelDispFlag;
  m_bModelDispFlag = false;
  for (auto& w : Obj3DWork)
    if (w->mesh) w->mesh->Advance(FrameSeconds);
}

// Made for polling: the first call starts the clip, 0 means it still plays and 1 that it has ended
// or there is none. The end clears AnimationStarted, so a further call plays the clip again.
std::uint32_t KorvexModel::KX_AnimateObj3d(OBJ3D_WORK& work, int /*mode*/) {
  if (!work.mesh || !work.mesh->HasAnimation()) return 1;
  if (!work.AnimationStarted) {
    work.AnimationStarted = true;
    work.mesh->Play();
  }
  if (work.mesh->IsPlaying()) return 0;
  work.AnimationStarted = false;
  return 1;
}

bool KorvexModel::KX_PlayClip(OBJ3D_WORK& work, std::string_view clip, float normTime, float speed) {
  if (!work.mesh) return false;
  const int n = work.mesh->FindClip(clip);
  if (n < 0) return false;
  work.mesh->PlayClip(n, normTime, speed);
  return true;
}

void KorvexModel::ResetModelAnimation(OBJ3D_WORK& work) {
  if (!work.mesh || !work.mesh->HasAnimation()) return;
  work.mesh->Stop();
  work.mesh->Sample(0);
}

bool KorvexModel::KX_HokanUpdate(OBJ3D_WORK& work, QuatSlerp& qs, PosLerp& pl) {
  // Two locals, because joining the calls themselves with && would skip the position step whenever
  // the rotation returned false.
  const bool q = KX_QuatUpdateSLERP(qs, work.q);
  const bool p = KX_PosUpdateLERP(pl, work.pos);
  return q && p;
}

void KorvexModel::NODE_ERASE(std::string_view nodeName) {
  for (auto& w : Obj3DWork) {
    if (!w->mesh || !w->mesh->active) continue;
    ModelInstance& m = *w->mesh;
    const auto& nodes = m.Asset().nodes;
    // A hidden node's children are not searched: they are hidden with it.
    std::function<bool(int)> walk = [&](int n) {
      if (!m.NodeActive(n)) return false;
      // The name is tested before the children, so a parent wins over a descendant of the same
      // name.
      if (nodes[static_cast<std::size_t>(n)].name == nodeName) {
        m.SetNodeActiveAt(n, false);
        return true;
      }
      for (int c : nodes[static_cast<std::size_t>(n)].children)
        if (walk(c)) return true;
      return false;
    };
    for (int r : m.Asset().roots)
      if (walk(r)) return;
  }
}

void KorvexModel::NODE_DRAWALL() {
  for (auto& w : Obj3DWork) {
    if (!w->mesh) continue;
    w->mesh->active = true;
    for (std::size_t n = 0; n < w->mesh->Asset().nodes.size(); ++n) w->mesh->SetNodeActiveAt(static_cast<int>(n), true);
  }
}

ModelLight* KorvexModel::AddLight(std::string name, float intensity, plat::Vec3 eulerDegrees) {
  Lights.push_back(std::make_unique<ModelLight>(ModelLight{std::move(name), intensity, eulerDegrees}));
  return Lights.back().get();
}

void KorvexModel::RemoveLight(const ModelLight* light) {
  std::erase_if(Lights, [&](const auto& l) { return l.get() == light; });
}

void KorvexModel::SubmitModels(plat::render::Renderer& renderer) const {
  if (!ModelRootActive || !CameraWork) return;
  const plat::Mat4 root = plat::Mat4::TRS(RootPosition, RootRotation, {1, 1, 1});
  for (const auto& w : Obj3DWork)
    if (w->mesh) w->mesh->Submit(renderer, CameraWork, root, "3D", SceneLight());
}

}  // namespace kx::graphics
