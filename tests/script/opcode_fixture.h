#pragma once
// Runs one opcode of a small script in either message window and traces what it asks of the
// sound service and the application core.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/script/interp_fixture.h"

namespace kxtest {

class TracingEngine : public ScriptEngine {
 public:
  std::uint32_t BgmStatus() const override { return status; }
  void BgmRequest(std::uint32_t tune, std::uint32_t time, std::uint32_t vol) override {
    calls.push_back("request " + std::to_string(tune) + " " + std::to_string(time) + " " + std::to_string(vol));
  }
  void BgmPause(std::uint32_t time) override { calls.push_back("pause " + std::to_string(time)); }
  void BgmContinue(std::uint32_t time) override { calls.push_back("continue " + std::to_string(time)); }
  void BgmStop() override { calls.push_back("stop"); }
  void BgmVolume(float volume, float seconds) override {
    calls.push_back("volume " + std::to_string(static_cast<int>(volume * 127.0f + 0.5f)) + " " +
                    std::to_string(static_cast<int>(seconds * 60.0f + 0.5f)));
  }
  void Se_play(std::uint32_t se) override { calls.push_back("se " + std::to_string(se)); }
  void Se_stop(std::uint32_t se, std::uint32_t time) override {
    calls.push_back("se stop " + std::to_string(se) + " " + std::to_string(time));
  }
  void RequestUnloadAssets() override { calls.push_back("unload"); }
  void RequestAutoSave(int type) override {
    calls.push_back("auto save " + std::to_string(type));
    if (realAutoSave) Korvex::RequestAutoSave(type);
  }
  void SlockRestore() override { calls.push_back("slock restore"); }
  void lifegauge_set_move(std::uint8_t state, int prm) override {
    calls.push_back("gauge " + std::to_string(state) + " " + std::to_string(prm));
  }
  void lifegauge_init() override { calls.push_back("gauge init " + std::to_string(Gwk.gauge_hp)); }
  void lifegauge_end() override { calls.push_back("gauge end " + std::to_string(Gwk.gauge_hp)); }
  void ObjMovieInit(std::uint16_t movie, std::uint16_t mode, std::uint16_t next, std::uint16_t address) override {
    calls.push_back("movie " + std::to_string(movie) + " " + std::to_string(mode) + " " + std::to_string(next) + " " +
                    std::to_string(address));
  }
  void Movie_play_init(std::uint16_t first, std::uint16_t last, std::uint16_t status) override {
    calls.push_back("play " + std::to_string(first) + " " + std::to_string(last) + " " + std::to_string(status));
  }

  std::uint32_t status = 0;  // the music status the service reports
  bool realAutoSave = false;  // the automatic save also takes its snapshot
  std::vector<std::string> calls;
};

class OpcodeTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    auto t = std::make_unique<TracingEngine>();
    t->MessageConstruction();
    t->Gwk.Mess_move_flag = 1;
    e = t.get();
    k = std::move(t);
  }
  // Message 128 of the given window holds the words; the cursor stands on the first.
  void Start(const std::vector<std::uint16_t>& words, int window = 0) {
    k->Message_active_win_set(static_cast<std::uint8_t>(window));
    if (window == 0) {
      LoadScenario({words});
    } else {
      LoadEvent({words});
      k->Gwk.Event_flag = 1;  // the event window's message numbers name the event block
    }
    k->Message_set(128);
  }
  // One call of the handler of the opcode at the cursor.
  std::uint32_t Step() {
    const std::uint16_t op = W().GetCode(0);
    W().code = op;
    return k->moji_code_proc_tbl[op](W());
  }
  std::uint32_t Run(const std::vector<std::uint16_t>& words, int window = 0) {
    Start(words, window);
    return Step();
  }
  int Stepped() { return Word() - 1; }

  TracingEngine* e = nullptr;
};

}  // namespace kxtest
