#pragma once
// Rooms entered on an engine without screens, as the investigation routine enters them, with the
// music requests traced and the spots of before marked so that a list left alone shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/inspect_spots.h"
#include "engine/korvex.h"
#include "scenario/install.h"
#include "scenario/room_rules.h"
#include "tests/scenario/investigation_fixture.h"
#include "tests/support/game_engine.h"

namespace kxtest {

class RoomEngine : public kxtest::BareKorvex {
 public:
  // Paused, so that a continuation reaches the service.
  std::uint32_t BgmStatus() const override { return 64; }
  void BgmRequest(std::uint32_t tune, std::uint32_t, std::uint32_t vol) override {
    music.push_back(std::to_string(tune) + (vol == 256 ? "" : " at " + std::to_string(vol)));
  }
  void BgmContinue(std::uint32_t) override { music.push_back("continued"); }
  void BgmStop() override {}

  std::vector<std::string> music;
};

// Two rows no table holds: the list a room found on entry.
inline const std::vector<kx::engine::INSPECT_DATA>& SpotsBefore() {
  static const std::vector<kx::engine::INSPECT_DATA> rows = {{177, 0, 255, 1, 2, 3, 2, 3, 3, 1, 3},
                                                             {176, 0, 255, 4, 5, 6, 5, 6, 6, 4, 6}};
  return rows;
}

class RoomTest : public ScenarioRoutineTest<RoomEngine> {
 protected:
  // The investigation set-up of a scenario, its first room entered.
  void Start(std::uint8_t scenario) { Enter(scenario); }
  void ClearFlags() {
    auto& g = k->Gwk;
    g.Sce_flag.fill(0), g.Sce_flag_1.fill(0), g.Sce_flag_2.fill(0), g.Sce_flag_3.fill(0);
  }
  // "36 !38 2:16": flags of `set` unless prefixed, set (or cleared with !).
  void Flags(const std::string& text, std::uint8_t set) {
    const auto c = kx::scenario::ParseRoomCond(text, set);
    ASSERT_FALSE(c.malformed) << text;
    for (const auto& alt : c.anyOf)
      for (const auto& t : alt) k->Flag_set(std::uint32_t{t.set}, std::uint32_t{t.flag}, t.on ? 1u : 0u);
  }
  void MarkBefore() { kx::engine::LoadInspectCleared(*k, SpotsBefore()); }
  // The room step of the investigation routine with the window resting: what a move does.
  void EnterRoom(std::uint8_t room) {
    auto& g = k->Gwk;
    g.Fade_status = g.Fade_status2 = 0;
    g.Mess_move_flag = 0;
    k->Mess.mess_win_rno = 1;
    k->Mess.now_no = 0xFFFF;
    k->music.clear();
    g.Def_talk_foa = g.Def_wait_foa = 0;
    if (k->Obj.pPlayerWk) k->Obj.pPlayerWk->player_id = 0;
    g.Room = room;
    Korvex::SET_RNO_0123(g, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_ROOM_INIT, 1, 0);
    Routine();
  }
  std::vector<std::uint16_t> SpotMessages() const {
    std::vector<std::uint16_t> v;
    for (const auto& e : k->Inspect_wk) v.push_back(e ? e->message : 0);
    return v;
  }
};

}  // namespace kxtest
