#include "engine/save/save_wk.h"

namespace kx::engine {

SAVE_WK::SaveObjBuffer SAVE_WK::MakeSaveObjBuffer() {
  SaveObjBuffer b;
  for (auto& p : b) p = std::make_shared<SAVEOBJ>();
  return b;
}

void SAVE_WK::Clear() {
  Check_sum = 0;
  // Records shared with another save work are replaced, not cleared under it.
  if (Gwk.slockCtrl.use_count() > 1) Gwk.slockCtrl = std::make_shared<kx::nitro::SLOCK_CTRL>();
  Gwk.Clear();
  Reg.Clear();
  for (auto& b : Bgwk) b.Clear();
  Mess.Clear();
  Mess2.Clear();
  St.Clear();
  Cinema.Clear();
  Rot_bg.Clear();
  Saiban.Clear();
  Tantei.Clear();
  GuruGuruWork.Clear();
  for (auto& d : Inspect_wk) d.Clear();
  for (auto& d : Talk_data) d.Clear();
  Bg0_buff.fill(0);
  Bg1_buff.fill(0);
  Bg2_buff.fill(0);
  for (auto& o : Svobjwk) {
    if (!o || o.use_count() > 1) o = std::make_shared<SAVEOBJ>();
    o->Clear();
  }
  SwWk.Clear();
  TpWk.Clear();
  texRecInfo.Clear();
}

namespace {
// One record of a save work into another's.
template <class T>
void CopyRecord(const T& src, T& dst) {
  src.CopyTo(dst);
}
void CopyRecord(const std::uint32_t& src, std::uint32_t& dst) { dst = src; }
template <class T, std::size_t N>
void CopyRecord(const std::array<T, N>& src, std::array<T, N>& dst) {
  for (std::size_t i = 0; i < N; ++i) {
    if constexpr (requires { src[i].CopyTo(dst[i]); })
      src[i].CopyTo(dst[i]);
    else
      dst[i] = src[i].Clone();
  }
}
// The saved objects are shared with the copy.
void CopyRecord(const SAVE_WK::SaveObjBuffer& src, SAVE_WK::SaveObjBuffer& dst) { dst = src; }
void CopyRecord(const GLOBAL_WK& src, GLOBAL_WK& dst) {
  src.CopyTo(dst);
  dst.slockCtrl = std::make_shared<kx::nitro::SLOCK_CTRL>(*src.slockCtrl);  // the lock control by value
}
}  // namespace

void SAVE_WK::CopyTo(SAVE_WK& dst) const {
  if (&dst == this) return;
  ForEachRecord([&](auto r) { CopyRecord(this->*r.member, dst.*r.member); });
}

}  // namespace kx::engine
