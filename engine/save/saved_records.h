#pragma once
// Each saved record's way into the snapshot and back into the live engine. The snapshot and
// the restore walk SAVE_WK::ForEachRecord through these, so a record listed there without a
// step here does not compile.
#include <memory>
#include <type_traits>

#include "engine/korvex.h"

namespace kx::engine::saved {

template <class R>
inline constexpr bool kUnhandled = false;

// The snapshot's half that takes the record; Check_sum is stamped when the file is written.
enum class Half { None, Main, Sub };

template <class R>
constexpr Half HalfOf() {
  if constexpr (SAVE_WK::Is<&SAVE_WK::Check_sum, R>)
    return Half::None;
  else if constexpr (SAVE_WK::Is<&SAVE_WK::Gwk, R> || SAVE_WK::Is<&SAVE_WK::Bgwk, R>)
    return Half::Main;
  else
    return Half::Sub;
}

// The live record a plain saved record copies from and back into.
template <class R>
auto& Live(Korvex& k) {
  if constexpr (SAVE_WK::Is<&SAVE_WK::Gwk, R>) return k.Gwk;
  else if constexpr (SAVE_WK::Is<&SAVE_WK::Reg, R>) return k.Reg;
  else if constexpr (SAVE_WK::Is<&SAVE_WK::Bgwk, R>) return k.Bgwk;
  else if constexpr (SAVE_WK::Is<&SAVE_WK::Mess, R>) return k.Mess;
  else if constexpr (SAVE_WK::Is<&SAVE_WK::Mess2, R>) return k.Mess2;
  else if constexpr (SAVE_WK::Is<&SAVE_WK::St, R>) return k.St;
  else if constexpr (SAVE_WK::Is<&SAVE_WK::Cinema, R>) return k.Cinema;
  else if constexpr (SAVE_WK::Is<&SAVE_WK::Rot_bg, R>) return k.Rot_bg;
  else if constexpr (SAVE_WK::Is<&SAVE_WK::Saiban, R>) return k.Saiban;
  else if constexpr (SAVE_WK::Is<&SAVE_WK::Tantei, R>) return k.Tantei;
  else if constexpr (SAVE_WK::Is<&SAVE_WK::GuruGuruWork, R>) return k.GuruGuruWork;
  else if constexpr (SAVE_WK::Is<&SAVE_WK::Inspect_wk, R>) return k.Inspect_wk;
  else if constexpr (SAVE_WK::Is<&SAVE_WK::Talk_data, R>) return k.Talk_data;
  else if constexpr (SAVE_WK::Is<&SAVE_WK::SwWk, R>) return k.SwWk;
  else if constexpr (SAVE_WK::Is<&SAVE_WK::TpWk, R>) return k.TpWk;
  else static_assert(kUnhandled<R>, "a saved record without a live record");
}

// The live pools hold their records behind pointers.
template <class T, std::size_t N>
void CopyPool(const std::array<std::unique_ptr<T>, N>& live, std::array<T, N>& saved) {
  for (std::size_t i = 0; i < N; ++i) saved[i] = live[i]->Clone();
}
template <class T, std::size_t N>
void CopyPool(const std::array<T, N>& saved, std::array<std::unique_ptr<T>, N>& live) {
  for (std::size_t i = 0; i < N; ++i) *live[i] = saved[i].Clone();
}

// The record from the live engine into k.Swk.
template <class R>
void Snapshot(Korvex& k, R) {
  auto& s = k.Swk.*R::member;
  if constexpr (SAVE_WK::Is<&SAVE_WK::Gwk, R>) {
    k.Gwk.CopyTo(s);
    // The global work's copy shares the lock control; a snapshot holds a record of its own.
    s.slockCtrl = std::make_shared<kx::nitro::SLOCK_CTRL>(*k.Gwk.slockCtrl);
  } else if constexpr (SAVE_WK::Is<&SAVE_WK::Bgwk, R>) {
    for (std::size_t i = 0; i < s.size(); ++i) {
      k.Bgwk[i].CopyTo(s[i]);
      s[i].pBg2_scr = s[i].pBg3_scr = nullptr;  // the live buffers stay live
    }
  } else if constexpr (SAVE_WK::Is<&SAVE_WK::Inspect_wk, R> || SAVE_WK::Is<&SAVE_WK::Talk_data, R>) {
    CopyPool(Live<R>(k), s);
  } else if constexpr (SAVE_WK::Is<&SAVE_WK::Svobjwk, R>) {
    k.SaveObj(s);
  } else if constexpr (SAVE_WK::Is<&SAVE_WK::texRecInfo, R>) {
    k.KX_PushTextureEx(s);
  } else {
    Live<R>(k).CopyTo(s);
  }
}

template <Half H>
void SnapshotHalf(Korvex& k) {
  SAVE_WK::ForEachRecord([&](auto r) {
    if constexpr (HalfOf<decltype(r)>() == H) Snapshot(k, r);
  });
}

// Where in the restore each record comes back: what is rebuilt between the steps reads the
// records restored before it.
enum class Step { None, Textures, Game, Objects, SubWindows, Messages, Registers, Parts, AfterCinema, Backgrounds, Swirl };

template <class R>
constexpr Step StepOf() {
  if constexpr (SAVE_WK::Is<&SAVE_WK::Check_sum, R>) return Step::None;
  else if constexpr (SAVE_WK::Is<&SAVE_WK::texRecInfo, R>) return Step::Textures;
  else if constexpr (SAVE_WK::Is<&SAVE_WK::Gwk, R> || SAVE_WK::Is<&SAVE_WK::Talk_data, R>) return Step::Game;
  else if constexpr (SAVE_WK::Is<&SAVE_WK::Svobjwk, R>) return Step::Objects;
  else if constexpr (SAVE_WK::Is<&SAVE_WK::SwWk, R>) return Step::SubWindows;
  else if constexpr (SAVE_WK::Is<&SAVE_WK::Mess, R> || SAVE_WK::Is<&SAVE_WK::Mess2, R>) return Step::Messages;
  else if constexpr (SAVE_WK::Is<&SAVE_WK::Reg, R>) return Step::Registers;
  else if constexpr (SAVE_WK::Is<&SAVE_WK::St, R> || SAVE_WK::Is<&SAVE_WK::Tantei, R> ||
                     SAVE_WK::Is<&SAVE_WK::Saiban, R> || SAVE_WK::Is<&SAVE_WK::Cinema, R>)
    return Step::Parts;
  else if constexpr (SAVE_WK::Is<&SAVE_WK::Rot_bg, R> || SAVE_WK::Is<&SAVE_WK::Inspect_wk, R> ||
                     SAVE_WK::Is<&SAVE_WK::TpWk, R>)
    return Step::AfterCinema;
  else if constexpr (SAVE_WK::Is<&SAVE_WK::Bgwk, R>) return Step::Backgrounds;
  else if constexpr (SAVE_WK::Is<&SAVE_WK::GuruGuruWork, R>) return Step::Swirl;
  else static_assert(kUnhandled<R>, "a saved record without a restore step");
}

// The record from k.Swk back into the live engine.
template <class R>
void Restore(Korvex& k, R) {
  auto& s = k.Swk.*R::member;
  if constexpr (SAVE_WK::Is<&SAVE_WK::texRecInfo, R>) {
    // The texture manager reloads every recorded texture in one call or refuses the record;
    // a refused record is not asked again.
    k.KX_PopTextureEx(&s);
  } else if constexpr (SAVE_WK::Is<&SAVE_WK::Gwk, R>) {
    // The live lock control keeps its identity and takes the saved state.
    const std::shared_ptr<kx::nitro::SLOCK_CTRL> liveCtrl = k.Gwk.slockCtrl;
    s.CopyTo(k.Gwk);
    k.Gwk.slockCtrl = liveCtrl;
    *liveCtrl = *s.slockCtrl;
  } else if constexpr (SAVE_WK::Is<&SAVE_WK::Inspect_wk, R> || SAVE_WK::Is<&SAVE_WK::Talk_data, R>) {
    CopyPool(s, Live<R>(k));
  } else if constexpr (SAVE_WK::Is<&SAVE_WK::Svobjwk, R>) {
    k.RestoreObj(s);
  } else if constexpr (SAVE_WK::Is<&SAVE_WK::Bgwk, R>) {
    for (std::size_t i = 0; i < s.size(); ++i) s[i].CopyTo(k.Bgwk[i]);
  } else {
    s.CopyTo(Live<R>(k));
  }
}

template <Step S>
void RestoreStep(Korvex& k) {
  SAVE_WK::ForEachRecord([&](auto r) {
    if constexpr (StepOf<decltype(r)>() == S) Restore(k, r);
  });
}

}  // namespace kx::engine::saved
