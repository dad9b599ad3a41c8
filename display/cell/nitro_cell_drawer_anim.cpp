// The drawer's animation state machine: one animation of the asset at a time, stepped once a
// logical frame, at most one keyframe a step.
#include "display/cell/nitro_cell_drawer.h"

#include "platform/log.h"

namespace kx::nitro {

// Speed and flags go back to their defaults too, so callers that want to keep them must save them
// first or set them afterwards.
void NitroCellDrawer::ResetAnimState() {
  m_nowFrame = NowFrameMax;  // not below any length: ended
  m_nowKeyFrame = 0;
  m_nextFrame = 0;
  m_addFrame = 1;
  m_flag = 0;
}

const Ipnce::Anim* NitroCellDrawer::Anim() const {
  if (!m_data || m_animIndex < 0 || m_animIndex >= static_cast<int>(m_data->data.AnimList.size())) return nullptr;
  return &m_data->data.AnimList[static_cast<size_t>(m_animIndex)];
}

bool NitroCellDrawer::IsAnimEnd() const {
  const Ipnce::Anim* a = Anim();
  if (!a) return true;
  // The fraction is cut off: with a length of 10, frame 9.5 still counts as playing.
  return static_cast<int>(m_nowFrame) >= a->TotalFrameSize;
}

void NitroCellDrawer::PlayAnim(int animIdx, float x, float y) {
  ResetAnimState();
  m_animIndex = animIdx;
  const Ipnce::Anim* a = Anim();
  if (!a) {
    plat::LogError(Name() + ": no animation " + std::to_string(animIdx));
    return;
  }
  m_flag = static_cast<std::uint32_t>(a->Flag);
  m_animPosX = x;
  m_animPosY = y;
  m_nowFrame = 0;
  // -1 matches no keyframe, so SetAnimKeyFrame(0) doesn't return early and the first picture is
  // built.
  m_nowKeyFrame = -1;
  SetAnimKeyFrame(0);
}

void NitroCellDrawer::SetAnimKeyFrame(int k) {
  if (k == m_nowKeyFrame) return;
  const Ipnce::Anim* a = Anim();
  if (!a) return;
  m_nowKeyFrame = k;
  SetAnimFrameToRender(m_animIndex, k, m_animPosX, m_animPosY);
  // m_nextFrame is where this keyframe ends. With keyframes at 0, 4 and 10 and a length of 16,
  // keyframe 1 gives 10 and keyframe 2 gives 16.
  m_nextFrame = k + 1 < a->KeySize ? a->KeyFrames[static_cast<size_t>(k + 1)].Frame : a->TotalFrameSize;
}

void NitroCellDrawer::SetAnimFrameToRender(int animIdx, int k, float x, float y) {
  if (!m_data || animIdx < 0 || k < 0 || animIdx >= static_cast<int>(m_data->data.AnimList.size())) return;
  const Ipnce::Anim& a = m_data->data.AnimList[static_cast<size_t>(animIdx)];
  if (k >= static_cast<int>(a.KeyFrames.size())) return;
  const Ipnce::AnimKeyframe& f = a.KeyFrames[static_cast<size_t>(k)];
  // The asset's offsets count y upwards and the caller's y downwards, hence the subtraction.
  SetSpriteToRenderer(f.Index, a.DestX + f.TranslateX + x, y - (a.DestY + f.TranslateY));
}

bool NitroCellDrawer::UpdateAnim() {
  if (IsAnimEnd()) return false;
  // Anim() can't be null here, since IsAnimEnd answers true without an animation.
  const Ipnce::Anim& a = *Anim();
  m_nowFrame += m_addFrame;
  if (m_nowFrame < static_cast<float>(m_nextFrame)) return false;
  int next = m_nowKeyFrame + 1;
  if (next < a.KeySize) {
    SetAnimKeyFrame(next);
    return true;
  }
  if ((m_flag & 1u) == 0) {
    m_nowFrame = static_cast<float>(a.TotalFrameSize);  // ended; the last picture stays
    return true;
  }
  // Frames past the end are dropped. With keyframes at 0, 4 and 10 and a restart frame of 4, the
  // search stops at keyframe 1.
  m_nowFrame = static_cast<float>(a.RestartFrame);
  int i = 0;
  while (i < a.KeySize && a.KeyFrames[static_cast<size_t>(i)].Frame < a.RestartFrame) ++i;
  SetAnimKeyFrame(i);
  return true;
}

std::uint32_t NitroCellDrawer::GetAttribute() const {
  const Ipnce::Anim* a = Anim();
  if (!a || m_nowKeyFrame < 0 || m_nowKeyFrame >= static_cast<int>(a->KeyFrames.size())) return 0;
  return a->KeyFrames[static_cast<size_t>(m_nowKeyFrame)].Attribute;
}

void NitroCellDrawer::StopAnim() {
  int anim = m_animIndex;
  std::uint32_t flags = m_flag;
  float x = m_animPosX, y = m_animPosY;
  ResetAnimState();
  m_animIndex = anim;
  // Draws directly because SetAnimKeyFrame(0) would do nothing: the reset has already made 0 the
  // current keyframe. The animation counts as ended, but IsAnimLoop keeps its answer.
  SetAnimFrameToRender(anim, 0, x, y);
  m_flag = flags;
}

void NitroCellDrawer::RestartAnim() {
  int anim = m_animIndex;
  std::uint32_t flags = m_flag;
  float x = m_animPosX, y = m_animPosY;
  ResetAnimState();
  PlayAnim(anim, x, y);
  // PlayAnim loads the asset's flags, so a loop setting made by SetAnimLoop is put back here. The
  // speed stays at 1.
  m_flag = flags;
}

void NitroCellDrawer::ResetAnim(bool clearMesh) {
  ResetAnimState();
  m_spriteIndex = 0;
  m_animIndex = 0;
  if (clearMesh) ClearMesh();
}

}  // namespace kx::nitro
