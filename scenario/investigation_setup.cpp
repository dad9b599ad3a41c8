/*
 * Binds the data tables of six investigation scenarios to the engine. InstallInvestigation gives
 * each one a set-up that copies its map and talk tables and a room dispatcher that turns the room
 * number into a handler; the set-up must run first, since it puts the room number back to 0. The
 * note lists, the inspect switches and the game routine's slot are filled in the same call. The
 * Set_ functions change the engine's message, flag and person state for the handlers.
 */
#include "scenario/investigation_setup.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/inspect_spots.h"
#include "engine/korvex.h"
#include "platform/log.h"
#include "scenario/room_rules.h"
#include "tables/generated/engine_investigation_data.h"

namespace kx::scenario {
namespace {

using namespace kx::tables;
using kx::engine::LoadInspectCleared;

// One investigation scenario: its tables and how many rooms its room table has.
struct InvestigationScenario {
  std::uint8_t scenario;
  std::span<const MOVE_DATA> map;
  std::span<const TALK_DATA> talk;
  bool lifeGauge;  // the set-up fills the life gauge
};

// The length of a map table is also the number of room slots, so a room rule with a number at or
// past that length is dropped by RoomTable.
const std::array<InvestigationScenario, 6> kScenarios = {{
    {2, Sce1_0_map_init_data, Sce1_0_talk_data, true},
    {5, Sce1_2_map_init_data, Sce1_2_talk_data, false},
    {7, Sce2_0_map_init_data, Sce2_0_talk_data, true},
    {9, Sce2_2_map_init_data, Sce2_2_talk_data, false},
    {12, Sce3_0_map_init_data, Sce3_0_talk_data, true},
    {17, Sce3_3_map_init_data, Sce3_3_talk_data, false},
}};
constexpr std::uint8_t kVerirScenario = 17;

// A scenario's rooms: one handler per room number, built on the first entry and kept; rooms
// without data hold dammy.
class RoomTable {
 public:
  RoomTable(Korvex& k, std::uint8_t scenario, std::size_t slots) : k_(k), scenario_(scenario), slots_(slots) {}
  void Enter(GLOBAL_WK& g) {
    if (rooms_.empty()) Build();
    if (g.Room >= rooms_.size()) {
      plat::LogError("scenario " + std::to_string(scenario_) + " has no room " + std::to_string(g.Room) +
                     "; nothing is set up");
      dammy();
    } else {
      rooms_[g.Room]();
    }
    // This runs after the handler, and even when the room number was out of range, because
    // tantei_room_init clears the flag on each room entry.
    if (scenario_ == kVerirScenario) g.Status_flag[0] |= Korvex::STSF_VERIR_HOOK;
  }

 private:
  void Build() {
    // Filling with dammy first makes each slot callable, also when the scenario has no room data
    // and the function returns early.
    rooms_.assign(slots_, dammy);
    const ScenarioRooms* data = RoomsOf(scenario_);
    if (!data) return;
    for (const auto& r : data->rooms) {
      if (r.room >= slots_) {
        plat::LogError(std::string(r.name) + " lies past its scenario's room table; it is left out");
        continue;
      }
      // The handler keeps a reference to the rule and not a copy, so the data behind RoomsOf must
      // outlive this table.
      rooms_[r.room] = [&k = k_, &r] { RunRoom(k, r); };
    }
  }

  Korvex& k_;
  std::uint8_t scenario_;
  std::size_t slots_;
  std::vector<std::function<void()>> rooms_;
};

// The script's inspect switches, by the argument of its switch opcode.
const std::array<std::span<const INSPECT_DATA>, 17> kInsChange = {{
    Sce1_0_room004b_ck_mess_tbl, Sce1_0_room006a_ck_mess_tbl, Sce1_0_room006b_ck_mess_tbl,
    Sce1_2_room008a_ck_mess_tbl, Sce3_0_room00aa_ck_mess_tbl, Sce3_0_room00ab_ck_mess_tbl,
    Sce3_3_room00ab_ck_mess_tbl, Sce3_3_room010b_ck_mess_tbl, Sce2_2_room000b_ck_mess_tbl,
    Sce2_2_room000c_ck_mess_tbl, Sce3_0_room009b_ck_mess_tbl, Sce2_0_room015c_ck_mess_tbl,
    Sce2_0_room016c_ck_mess_tbl, Sce3_3_room00ba_ck_mess_tbl, Sce2_0_room016b_ck_mess_tbl,
    Sce2_0_room016e_ck_mess_tbl, Sce2_2_room012b_ck_mess_tbl,
}};
// The switches that also end the close-up.
constexpr std::size_t kUpcutEnd1 = 1, kUpcutEnd2 = 12;

}  // namespace

void Set_char(Korvex& k, std::uint32_t id, std::uint32_t foa0, std::uint32_t foa1) {
  k.Gwk.Def_talk_foa = static_cast<std::uint16_t>(foa0);
  k.Gwk.Def_wait_foa = static_cast<std::uint16_t>(foa1);
  // The person starts with the first motion, foa0. tantei_room_init clears person_flag before the
  // room procedure, so setting it here marks the new room's person.
  k.Bg.CharSet(id, 0, foa0, 0);
  k.Tantei.person_flag = 1;
}

void Set_event(Korvex& k, std::uint32_t mess, std::uint32_t flag) {
  // The flag is already set while the message runs, so a rule that tests it then sees the event as
  // started.
  k.Flag_set(0u, flag, 1u);
  k.Mess_window_set(Korvex::ST_MES_WIN_IN);
  k.Message_set(mess);
}

void Set_event2(Korvex& k, std::uint32_t mess, std::uint32_t flag) { Set_event(k, mess, flag); }

void Set_event_loop(Korvex& k, std::uint32_t mess, std::uint32_t flag) {
  Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_MAIN, 0, 0);
  Set_event(k, mess, flag);
  k.Tantei.menu_add = 64;
}

std::shared_ptr<Investigation> InstallInvestigation(Korvex& k) {
  auto inv = std::make_shared<Investigation>(k);
  for (const auto& s : kScenarios) {
    // The entry is captured by value, which copies the spans but not the tables they point to.
    inv->Sce_init_proc_tbl[s.scenario] = [&k, s](GLOBAL_WK& g) {
      kx::engine::MoveDataExtension::Copy(s.map, g.Map_data);
      kx::engine::TalkDataExtension::Copy(s.talk, k.Talk_data);
      g.Room = 0;
      if (s.lifeGauge) g.gauge_hp = g.gauge_hp_disp = 10;
      if (s.scenario == kVerirScenario) VerirSystemSetup(k);
    };
    // Copies of the stored function share this one table through the pointer, so the rooms are
    // built once and not per copy.
    auto rooms = std::make_shared<RoomTable>(k, s.scenario, s.map.size());
    inv->Sce_room_init_tbl[s.scenario] = [rooms](GLOBAL_WK& g) { rooms->Enter(g); };
    inv->Sce_loop_proc_tbl[s.scenario] = dm_proc;  // no scenario uses its per-frame hook
  }
  for (std::size_t i = 0; i < kNoteInitLists.size(); ++i) k.Note_init_data[i] = kNoteInitLists[i].rows;
  for (std::size_t i = 0; i < kInsChange.size(); ++i) {
    const auto table = kInsChange[i];
    // Positions 1 and 12 are the Sce1_0_room006a and Sce2_0_room016c tables; inserting a table
    // ahead of them would move the close-up's end to other switches.
    const bool upcutEnd = i == kUpcutEnd1 || i == kUpcutEnd2;
    k.Ins_change_tbl[i] = [&k, table, upcutEnd] {
      LoadInspectCleared(k, table);
      if (upcutEnd) k.Gwk.ins_bg_upcut = 0;
    };
  }
  // The slot shares ownership, so the part stays alive even if the caller drops the returned
  // pointer.
  k.game_proc_tbl[Korvex::RNO0_TANTEI] = [inv](GLOBAL_WK& g) { inv->Tantei_part(g); };
  return inv;
}

}  // namespace kx::scenario
