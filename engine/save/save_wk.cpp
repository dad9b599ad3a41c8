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

void SAVE_WK::CopyTo(SAVE_WK& dst) const {
  if (&dst == this) return;
  dst.Check_sum = Check_sum;
  Gwk.CopyTo(dst.Gwk);
  dst.Gwk.slockCtrl = std::make_shared<kx::nitro::SLOCK_CTRL>(*Gwk.slockCtrl);
  Reg.CopyTo(dst.Reg);
  for (std::size_t i = 0; i < Bgwk.size(); ++i) Bgwk[i].CopyTo(dst.Bgwk[i]);
  Mess.CopyTo(dst.Mess);
  Mess2.CopyTo(dst.Mess2);
  St.CopyTo(dst.St);
  Cinema.CopyTo(dst.Cinema);
  Rot_bg.CopyTo(dst.Rot_bg);
  Saiban.CopyTo(dst.Saiban);
  Tantei.CopyTo(dst.Tantei);
  GuruGuruWork.CopyTo(dst.GuruGuruWork);
  for (std::size_t i = 0; i < Inspect_wk.size(); ++i) dst.Inspect_wk[i] = Inspect_wk[i].Clone();
  for (std::size_t i = 0; i < Talk_data.size(); ++i) dst.Talk_data[i] = Talk_data[i].Clone();
  dst.Svobjwk = Svobjwk;
  SwWk.CopyTo(dst.SwWk);
  TpWk.CopyTo(dst.TpWk);
  texRecInfo.CopyTo(dst.texRecInfo);
}

}  // namespace kx::engine
