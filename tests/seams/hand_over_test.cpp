// The hand-overs to the films and to the restore's other subsystems go through the engine's
// interfaces: a fake put in their place sees every call the opcodes and the restore make.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/korvex.h"
#include "tests/script/interp_fixture.h"
#include "tests/support/game_engine.h"

namespace {

using Calls = std::vector<std::string>;
constexpr std::uint16_t END_TEXT = 0x15;

class FakeFilms : public kx::engine::FilmLinks {
 public:
  explicit FakeFilms(Calls& calls) : calls_(calls) {}
  void Cinema_init(std::uint16_t t, std::uint16_t f, std::uint16_t s) override {
    calls_.push_back("Cinema_init " + std::to_string(t) + " " + std::to_string(f) + " " + std::to_string(s));
  }
  std::uint32_t Cinema_check_end() override { return filmRunning ? 1 : 0; }
  void KX_VxMovieStart(std::uint16_t id) override { calls_.push_back("KX_VxMovieStart " + std::to_string(id)); }
  void KX_VxMovieTerminate() override { calls_.push_back("KX_VxMovieTerminate"); }
  std::uint8_t VxCtrlStat() const override { return moviePlaying ? 1 : VXSTAT_WAIT; }

  bool filmRunning = true, moviePlaying = true;

 private:
  Calls& calls_;
};

class FakeRestore : public kx::engine::RestoreHooks {
 public:
  explicit FakeRestore(Calls& calls) : calls_(calls) {}
  void Message_recover() override { calls_.push_back("Message_recover"); }
  void Bg_face_load(int face_no) override { calls_.push_back("Bg_face_load " + std::to_string(face_no)); }
  void RestoreGuruGuru() override { calls_.push_back("RestoreGuruGuru"); }
  void SlockRestore() override { calls_.push_back("SlockRestore"); }
  void sw_bg_return(kx::engine::SUB_WINDOW_WK&, int level) override {
    calls_.push_back("sw_bg_return " + std::to_string(level));
  }

 private:
  Calls& calls_;
};

class HandOver : public testing::Test {
 protected:
  void SetUp() override {
    auto films = std::make_unique<FakeFilms>(calls);
    films_ = films.get();
    k->SetFilmLinks(std::move(films));
    k->SetRestoreHooks(std::make_unique<FakeRestore>(calls));
    k->MessageConstruction();
    k->Gwk.Mess_move_flag = 1;
  }
  // Message 128 of the main window holds the words, started.
  void Start(const std::vector<std::uint16_t>& words) {
    kxtest::PutBlock(*k, k->work_mess_buff, kxtest::BuildBlock({words}));
    k->Message_active_win_set(0);
    k->Message_set(128);
  }

  Calls calls;
  std::unique_ptr<Korvex> k = kxtest::MakeEngine();
  FakeFilms* films_ = nullptr;
};

TEST_F(HandOver, AScriptsFilmAndMovieOpcodesReachTheFilmInterface) {
  // Start film 12, wait for its end, start movie 0, wait for the movie's end.
  Start({0x75, 0, 1, 12, 0x8001, 0x75, 6, 0, 0, 0, 0x7f, 8, 0x7f, 15, END_TEXT});
  k->Message_main();
  EXPECT_EQ(calls, Calls{"Cinema_init 1 12 32769"});
  k->Message_main();
  EXPECT_EQ(calls.size(), 1u);  // held while the film runs
  films_->filmRunning = false;
  k->Message_main();
  EXPECT_EQ(calls, (Calls{"Cinema_init 1 12 32769", "KX_VxMovieStart 0"}));
  k->Message_main();
  k->Message_main();
  EXPECT_EQ(calls.size(), 2u);  // held while the movie plays
  films_->moviePlaying = false;
  k->Message_main();
  EXPECT_EQ(calls, (Calls{"Cinema_init 1 12 32769", "KX_VxMovieStart 0", "KX_VxMovieTerminate"}));
}

TEST_F(HandOver, TheStandInFilmsLetAWaitingScriptGoOn) {
  k->SetFilmLinks(nullptr);  // back to the stand-in
  // The lock opcode after both waits shows, through the restore hooks, that the script passed them.
  Start({0x75, 6, 0, 0, 0, 0x7f, 15, 0x86, END_TEXT});
  k->Message_main();
  EXPECT_EQ(calls, Calls{"SlockRestore"});
}

TEST_F(HandOver, ALoadHandsItsRestoreStepsToTheHooks) {
  k->Obj.Obj_init();
  k->KX_PutAllObjWork();
  k->Obj.pPlayerWk = nullptr;
  kx::nitro::OBJ_WORK* player = k->KX_GetObjWork();
  ASSERT_NE(player, nullptr);
  player->kind = 1;
  player->be_flag = kx::nitro::OBJ_WORK::BE_ALIVE | kx::nitro::OBJ_WORK::BE_TRANS;
  player->player_id = 61;  // a close-up face: face 1
  k->KX_RegistObjWork(player, 1);
  k->SwWk.stack = 2;
  k->CreateSaveWorkMain();
  k->CreateSaveWorkSub();

  k->RestoreSaveWork();
  EXPECT_EQ(calls, (Calls{"Message_recover", "Bg_face_load 1", "RestoreGuruGuru",
                          "sw_bg_return " + std::to_string(k->SwWk.stack)}));

  // The lock opcode's restore goes the same way.
  calls.clear();
  Start({0x86, END_TEXT});
  k->Message_main();
  EXPECT_EQ(calls, Calls{"SlockRestore"});
}

}  // namespace
