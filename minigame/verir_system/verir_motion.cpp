#include "display/graphics/model3d_service.h"
#include "minigame/verir_system/verir_display.h"

namespace kx::minigame {

namespace {

using kx::graphics::KorvexModel;
using kx::graphics::OBJ3D_WORK;

struct MotionRow {
  float from, speed;
  bool waits;  // played out before the counter clears; else the pose is taken at once
};
// By counter 1..4: forwards, the end pose, backwards, the start pose.
constexpr MotionRow kMotions[] = {{0, 1, true}, {1, 1, false}, {1, -1, true}, {0, -1, false}};

}  // namespace

void verir_MotionMove(OBJ3D_WORK* model) {
  if (!model) return;
  if (model->cnt < 1 || model->cnt > 4) return;
  const MotionRow& m = kMotions[model->cnt - 1];
  if (!model->AnimationStarted || !m.waits) {
    if (!KorvexModel::KX_PlayClip(*model, VERIR_CLIP, m.from, m.speed)) {
      model->cnt = 0;
      model->AnimationStarted = false;
      return;
    }
    model->AnimationStarted = true;
    if (m.waits) return;
  } else if (KorvexModel::KX_ClipPlaying(*model)) {
    return;
  }
  model->cnt = 0;
  model->AnimationStarted = false;
}

}  // namespace kx::minigame
