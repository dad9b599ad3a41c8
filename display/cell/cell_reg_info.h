#pragma once
// One cell as it is drawn this frame (the handheld's sprite-table entry), and the
// cell-animation control that plays a sequence on it. Both are part of the save format: the
// drawer references are transient and null after a restore.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kx::nitro {

class NitroCellDrawer;
using CellDrawerRef = std::shared_ptr<NitroCellDrawer>;

struct VNS_CellRegInfo {
  struct PreMtx22 {
    std::int32_t scaleX = 0;  // 20.12
    std::int32_t scaleY = 0;
    std::uint16_t theta = 0;  // 65536 to a turn
    static constexpr std::string_view kSerialName = "VNS_CellRegInfo::PreMtx22";
    template <class V>
    void Visit(V& v) {
      v("scaleX", scaleX);
      v("scaleY", scaleY);
      v("theta", theta);
    }
    void Clear() {
      scaleX = 4096;
      scaleY = 4096;
      theta = 0;
    }
    friend bool operator==(const PreMtx22&, const PreMtx22&) = default;
  };

  CellDrawerRef drawer;  // transient
  std::uint16_t proxyId = 0;  // bit 15: engine
  std::uint16_t cellIdx = 0;
  std::int16_t posX = 0, posY = 0;
  std::uint8_t flipHV = 0;
  std::uint8_t rsMode = 0;
  std::uint8_t objMode = 0;
  std::uint8_t mosaic = 0;  // kept, not drawn
  std::uint8_t bgPrio = 0;  // read as signed: 255 lies in front of every background
  std::uint8_t objPrio = 0;
  std::int32_t scaleX = 0, scaleY = 0;  // 20.12
  PreMtx22 mtx;  // all 0 until Clear

  // The drawer is transient and stays out of the files.
  static constexpr std::string_view kSerialName = "VNS_CellRegInfo";
  template <class V>
  void Visit(V& v) {
    v("proxyId", proxyId);
    v("cellIdx", cellIdx);
    v("posX", posX);
    v("posY", posY);
    v("flipHV", flipHV);
    v("rsMode", rsMode);
    v("objMode", objMode);
    v("mosaic", mosaic);
    v("bgPrio", bgPrio);
    v("objPrio", objPrio);
    v("scaleX", scaleX);
    v("scaleY", scaleY);
    v("mtx", mtx);
  }

  void Clear();
  // A copy with the given drawer, or with a fresh drawer for the same asset and engine.
  VNS_CellRegInfo Clone(CellDrawerRef with = nullptr) const;
  // The destination shares this record's drawer.
  void CopyTo(VNS_CellRegInfo& dest) const { dest = *this; }
};

struct KX_CellAnimCtrl {
  std::uint16_t seqId = 0;   // 0: none
  std::uint32_t seqCmd = 0;  // command word of the current keyframe, cleared by its executor
  std::optional<std::string> parts;  // never set; kept for the save format
  VNS_CellRegInfo info;
  CellDrawerRef animCtrl;  // transient

  // The drawer is transient and stays out of the files.
  static constexpr std::string_view kSerialName = "KX_CellAnimCtrl";
  template <class V>
  void Visit(V& v) {
    v("seqId", seqId);
    v("seqCmd", seqCmd);
    v("parts", parts);
    v("info", info);
  }

  // The drawer is left alone: only freeing the control disposes it.
  void Clear() {
    parts.reset();
    seqId = 0;
    seqCmd = 0;
    info.Clear();
  }
  // The destination gets no drawer of its own (its info still names the source's).
  void CopyTo(KX_CellAnimCtrl& dest) const {
    dest.seqId = seqId;
    dest.seqCmd = seqCmd;
    dest.parts = parts;
    info.CopyTo(dest.info);
    dest.animCtrl = nullptr;
  }
};

}  // namespace kx::nitro
