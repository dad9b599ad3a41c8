#pragma once
// What the opening demos' cuts hand their scene objects: the park's scroll record, and the
// parts of the demo records that the 3D wheel and the noise specks read. The demos' own
// records hold these; the objects reach them through the work's references, which a save
// writes as numbers (DemoRef).
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "display/cell/obj_ref.h"
#include "display/graphics/model3d_work.h"
#include "display/nitro/fx_records.h"
#include "tables/engine/engine_records.h"

namespace kx::engine {

// What a demo's numbered reference names (ObjRecordNo::record); its row is the demo's number.
// Only the sound tables come back from a save: the demos' own records are not saved (the
// restored message work holds a plain base record), so a loaded reference to one of them
// points at nothing and its object does what it does without its record.
enum class DemoRecord : std::uint16_t { SoundTable = 1, Record, Wheel, Noise, Park, Rain };

template <class T>
nitro::ObjRef DemoRef(T* p, DemoRecord what, std::uint32_t demo) {
  return nitro::ObjRef::Numbered(p, {static_cast<std::uint16_t>(what), demo});
}
// Demo `demo`'s sound table (2, 3 or 4), numbered; none for another demo.
nitro::ObjRef DemoSoundTableRef(std::uint32_t demo);
// The first `rows` rows of the sound table a reference names, live or read back from a save,
// never more than a numbered table holds (a damaged save's count reads no further); none for
// anything else.
std::span<const tables::OPDEMO_SNDFADETBL> DemoSoundTable(const nitro::ObjRef& ref, std::uint32_t rows);

// The park of the rain scene (object 164's pPrt).
struct BG_SCROLL_WK {
  std::int32_t PosX = 0;  // coarse scroll in 8-pixel columns
  std::int32_t pBgData = 0;
  std::vector<std::uint8_t> CharBuf;
  std::int32_t Scale = 0;   // 20.12
  std::uint32_t Speed = 0;  // frames between scroll steps
  std::int32_t BgHOfs = 0;  // fine scroll in 1/4096 pixels
};

// The 3D wheel of the second opening demo (object 161's pPrt).
struct OPDEMO_WHEEL_WK {
  nitro::VecFx32 Pos{};
  std::uint32_t RotZSpeed = 0;    // 65536 a turn, per frame
  std::uint32_t TransZSpeed = 0;  // 20.12 per frame
  std::array<graphics::OBJ3D_WORK*, 2> pObj{};
};

// The noise specks of the fourth opening demo (object 201's pPrt).
struct OPDEMO_NOISE_WK {
  std::uint32_t NoiseNum = 0, NoiseNumMax = 0;
};

}  // namespace kx::engine
