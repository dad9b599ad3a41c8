#pragma once
// The trial routines on an engine without screens, installed as the shell installs them, with
// the engine's sounds and cut-in movies recorded. A held movie keeps its status until released.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/korvex.h"
#include "scenario/install.h"
#include "scenario/trial_part.h"
#include "tables/generated/cell_objects_data.h"
#include "tests/support/game_engine.h"

namespace kxtest {

class TrialEngine : public kxtest::BareKorvex {
 public:
  void Se_play(std::uint32_t se_no) override { sounds.push_back(se_no); }
  void ObjMovieInit(std::uint16_t movie, std::uint16_t mode, std::uint16_t next, std::uint16_t address) override {
    movies.push_back({movie, mode, next, address});
    if (holdMovie) Movie.status = 1;
  }
  std::vector<std::uint32_t> sounds;
  std::vector<std::array<std::uint16_t, 4>> movies;
  bool holdMovie = false;  // the cut-in plays until the test clears Movie.status
};

class TrialTest : public testing::Test {
 protected:
  void SetUp() override {
    k = std::make_unique<TrialEngine>();
    k->Obj.Obj_init();  // the pool and the speaking character
    kxtest::InstallLibraries(*k);
    trial = std::make_shared<kx::scenario::TrialPart>(*k);
    kx::scenario::InstallTrial(*k, trial);
  }

  void At(int r0, int r1, int r2 = 0, int r3 = 0) {
    Korvex::SET_RNO_0123(k->Gwk, static_cast<std::uint8_t>(r0), static_cast<std::uint8_t>(r1),
                         static_cast<std::uint8_t>(r2), static_cast<std::uint8_t>(r3));
  }
  // One run of the game routine the routine numbers select.
  void Routine(int n = 1) {
    for (int i = 0; i < n; ++i) k->game_proc_tbl[k->Gwk.Rno_0](k->Gwk);
  }
  // A key held alone or with others this frame, pressed (in the trigger mask) as given.
  void Keys(std::uint16_t held, std::uint16_t pressed) {
    k->Joy.on = held;
    k->Joy.trg = pressed;
  }
  std::array<std::uint8_t, 4> Rno() const { return {k->Gwk.Rno_0, k->Gwk.Rno_1, k->Gwk.Rno_2, k->Gwk.Rno_3}; }
  std::array<std::uint8_t, 4> Backup() const {
    return {k->Gwk.Rno_0_bk, k->Gwk.Rno_1_bk, k->Gwk.Rno_2_bk, k->Gwk.Rno_3_bk};
  }
  kx::nitro::OBJ_WORK* Find(std::uint16_t id) { return k->KX_FindObjWork(id); }
  void Pass(int n = 1) {
    for (int i = 0; i < n; ++i) k->KX_ObjMove();
  }

  std::unique_ptr<TrialEngine> k;
  std::shared_ptr<kx::scenario::TrialPart> trial;
};

}  // namespace kxtest
