// The cell manager: the handheld rebuilt its sprite table every frame from the cells game code
// registered; here each registered record is applied to its drawer at the frame's end, in
// objPrio order, and every drawer registered last frame is hidden when a frame begins.
#include <algorithm>

#include "display/cell/nitro_cell_drawer.h"
#include "display/nitro/korvex_system_layer.h"

namespace kx::nitro {

void KorvexSystemLayer::VnsCellRegistOT(VNS_CellRegInfo* info) {
  if (!info || !info->drawer) return;
  m_registCellList.push_back({info, info->drawer, info->drawer.get()});
}

void KorvexSystemLayer::VnsCellManagerFrameBeginReset() {
  // A drawer not yet expired is alive: no reference needs taking to hide it.
  for (auto& r : m_registCellList)
    if (!r.drawer.expired() && !r.shown->IsDestroyed()) r.shown->SetDisp(false);
  m_registCellList.clear();
  m_oamIdx = {0, 0};
}

void KorvexSystemLayer::VnsCellDrawOT() {
  const auto before = [](const RegisteredCell& a, const RegisteredCell& b) { return a.info->objPrio < b.info->objPrio; };
  // A frame's few dozen cells come mostly in order: a stable insertion sort gives the same order
  // as std::stable_sort without the buffer that one allocates every frame.
  auto& list = m_registCellList;
  if (list.size() > 128) {
    std::stable_sort(list.begin(), list.end(), before);
  } else {
    for (std::size_t i = 1; i < list.size(); ++i) {
      if (!before(list[i], list[i - 1])) continue;
      RegisteredCell moved = std::move(list[i]);
      std::size_t j = i;
      for (; j > 0 && before(moved, list[j - 1]); --j) list[j] = std::move(list[j - 1]);
      list[j] = std::move(moved);
    }
  }
  for (auto& r : m_registCellList) VnsCellRegistPat(*r.info);
}

void KorvexSystemLayer::VnsCellRegistPat(VNS_CellRegInfo& info) {
  NitroCellDrawer* d = info.drawer.get();
  // Destroyed since it was registered, or blanked by a proxy reset.
  if (!d || d->IsDestroyed() || !d->Data()) return;
  if (d->NowSpriteIndex() != info.cellIdx) d->SetSpriteToRenderer(info.cellIdx, 0, 0);
  vnsRegistOam(kx::tables::VRKCELLPROXY_GET_ENGINEID(info.proxyId), info);
}

void KorvexSystemLayer::vnsRegistOam(std::uint32_t engineID, VNS_CellRegInfo& info) {
  NitroCellDrawer* d = info.drawer.get();
  if (!d) return;
  d->SetDisp(true);
  const float sx = (info.flipHV & 1) ? -1.0f : 1.0f;
  const float sy = (info.flipHV & 2) ? -1.0f : 1.0f;
  if (info.rsMode != 0) {
    const float a = static_cast<float>(info.mtx.scaleX) / 4096.0f;
    const float b = static_cast<float>(info.mtx.scaleY) / 4096.0f;
    if (info.scaleX == 4096 && info.scaleY == 4096) {
      d->SetScale(1, 1);
      d->SetScalePartsOnly(sx * a, sy * b);
    } else {
      d->SetScalePartsOnly(1, 1);
      d->SetScale(sx * a, sy * b);
    }
    d->SetRotatePartsOnly(static_cast<float>(info.mtx.theta) * 360.0f / 65536.0f);
  } else {
    d->SetScalePartsOnly(1, 1);
    d->SetScale(sx, sy);
  }
  d->SetPos(info.posX, info.posY, true);

  int n = 0;
  if (engineID < 2) n = m_oamIdx[engineID]++;
  d->SetPriority(static_cast<std::int8_t>(info.bgPrio), n);

  int eva = 16;
  bool alphaFromEva = false;
  float brightness = 0;
  bool hasBrightness = false;
  if (engineID < 2) {
    const std::uint16_t cnt = engineID == 1 ? Reg.BLDCNT : Reg.BLDCNT2;
    const std::uint16_t alpha = engineID == 1 ? Reg.BLDALPHA : Reg.BLDALPHA2;
    const std::uint16_t y = engineID == 1 ? Reg.BLDY : Reg.BLDY2;
    const bool objFirst = (cnt & BLD_OBJ_1ST) != 0;
    const int mode = cnt & 0xC0;
    eva = alpha & 0x1F;
    alphaFromEva = mode == BLD_A_BLEND_MODE && objFirst;
    if (objFirst && (mode == BLD_UP_MODE || mode == BLD_DOWN_MODE)) {
      hasBrightness = true;
      brightness = (mode == BLD_UP_MODE ? 1.0f : -1.0f) * static_cast<float>(y) / 16.0f;
    }
  }
  const float evaAlpha = static_cast<float>(std::clamp(eva, 0, 16)) / 16.0f;
  // Written once with its final value: a cell fading stays unchanged from frame to frame.
  d->SetBrightness(info.objMode == kx::tables::VRKCELL_OBJMODE_NONE && hasBrightness ? brightness : 0.0f);
  float alpha = 1;
  switch (info.objMode) {
    case kx::tables::VRKCELL_OBJMODE_OBJWIN:
      d->SetShader(NitroCellDrawer::DepthOnlyShader());
      alpha = alphaFromEva ? evaAlpha : 1.0f;
      break;
    case kx::tables::VRKCELL_OBJMODE_ALPHA:
      alpha = evaAlpha;
      break;
    case kx::tables::VRKCELL_OBJMODE_NONE:
      alpha = alphaFromEva ? evaAlpha : 1.0f;
      break;
    default:  // bitmap objects and anything else: as mode 0 without brightness
      alpha = alphaFromEva ? evaAlpha : 1.0f;
      break;
  }
  d->SetAlpha(alpha);
}

}  // namespace kx::nitro
