#pragma once
// The engine's model service: models loaded from the pack under the 3D engine's model root,
// drawn in the frames in which game code asks for it (the flip hides the whole root
// otherwise), their one clip played frame by frame, and the perspective camera set up for
// them. The engine object takes this in as a base.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "display/graphics/model3d_light.h"
#include "display/graphics/model3d_work.h"
#include "display/nitro/nitro_graphic_3d.h"
#include "platform/render/renderer.h"

namespace kx::graphics {

class KorvexModel {
 public:
  static constexpr float DefaultFovY = 53.130104f;  // 2 atan 0.5
  static constexpr float FrameSeconds = 1.0f / 60;  // one logical frame of a clip

  // The 3D engine may be absent (no model is then shown).
  explicit KorvexModel(nitro::NitroGraphic3D* g3) : g3_(g3) {}

  void KX_Obj3dInit();
  void setModelDefaultCamera();
  // By a model-id list (element 0 is the model key); none (logged) for a key past the list
  // or a model that is missing or damaged.
  OBJ3D_WORK* KX_LoadModel(std::span<const std::uint32_t> modelIds);
  OBJ3D_WORK* KX_LoadModel(const std::string& path);
  void KX_PutObj3d(const OBJ3D_WORK* work);
  void KX_DrawModels();
  void ModelUpdate();
  std::uint32_t KX_AnimateObj3d(OBJ3D_WORK& work, int mode);
  void ResetModelAnimation(OBJ3D_WORK& work);
  // The named clip from normalised time 0..1 at speed (negative backwards); false when the
  // model or the clip is missing.
  static bool KX_PlayClip(OBJ3D_WORK& work, std::string_view clip, float normTime, float speed);
  static bool KX_ClipPlaying(const OBJ3D_WORK& work) { return work.mesh && work.mesh->IsPlaying(); }
  void G3_ViewPort(float x, float y, float w, float h);
  void G3X_EdgeMarking(bool enable);
  static void KX_ConcatRotation(OBJ3D_WORK& work, const plat::Mat4& m) { work.pose = work.pose * m; }
  static void KX_ApplyAngleToQuaternion(OBJ3D_WORK& work) { work.q = EulerToQuat(work.angle); }
  static bool KX_HokanUpdate(OBJ3D_WORK& work, QuatSlerp& qs, PosLerp& pl);
  // Hides the first shown node of that name under the model root, depth first, with its
  // children; a hidden node is not found again. Nothing when none is shown.
  void NODE_ERASE(std::string_view nodeName);
  // Shows every node under the model root, hidden ones included.
  void NODE_DRAWALL();

  // A directional light under the model root; the models are shaded by the newest one while
  // any exists. RemoveLight of one not held does nothing.
  ModelLight* AddLight(std::string name, float intensity, plat::Vec3 eulerDegrees);
  void RemoveLight(const ModelLight* light);
  const ModelLight* SceneLight() const { return Lights.empty() ? nullptr : Lights.back().get(); }

  // This frame's model items on CameraWork, while the model root shows.
  void SubmitModels(plat::render::Renderer& renderer) const;

  std::vector<std::unique_ptr<OBJ3D_WORK>> Obj3DWork;
  std::vector<std::unique_ptr<ModelLight>> Lights;
  std::shared_ptr<plat::render::Camera> CameraWork;
  bool m_bModelDispFlag = false;
  bool ModelRootActive = false;
  // The model root's local place; every model is drawn under it. It stands 20 units before the
  // camera's home, at the origin only while an evidence demo shows its model.
  static constexpr plat::Vec3 RootHome{0, 0, 20};
  plat::Vec3 RootPosition = RootHome;
  plat::Quat RootRotation{};

 private:
  nitro::NitroGraphic3D* g3_;
};

}  // namespace kx::graphics
