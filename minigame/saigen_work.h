#pragma once
// The reconstruction's work: the scene models (the first is the one the player moves), its
// touch double, and the gesture's state.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/korvex.h"

namespace kx::minigame {

struct SUBW_SAIGEN_WORK : kx::engine::SubwWork {
  std::vector<kx::graphics::OBJ3D_WORK*> pModel;
  kx::graphics::OBJ3D_WORK* pModelT = nullptr;
  std::uint32_t savedisp = 0;
  std::int32_t dircount = 0;
  std::uint16_t old_dir = 0;
  std::uint8_t saigenid = 0;
  std::uint8_t tptype = 0;
  std::uint8_t drawflag = 0;
  std::uint8_t modelnum = 0;
  std::uint8_t tpflag = 0;
  std::uint8_t dir = 0;
  std::uint8_t count = 0;
};

inline SUBW_SAIGEN_WORK* sw_sai(const Korvex& k) { return k.SubwAlloc.As<SUBW_SAIGEN_WORK>(); }
inline SUBW_SAIGEN_WORK* sw_sai(Korvex& k, std::unique_ptr<SUBW_SAIGEN_WORK> w) { return k.SubwAlloc.Put(std::move(w)); }

}  // namespace kx::minigame
