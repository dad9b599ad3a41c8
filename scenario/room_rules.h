#pragma once
// A room handler as data: the gate, the entry's steps and the ordered rules that decide from the
// scenario flags what the room offers; one interpreter runs every room of every investigation.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tables/engine/investigation_records.h"

class Korvex;

namespace kx::scenario {

// One flag that must be set (on) or clear.
struct FlagTest {
  std::uint8_t set = 0;
  std::uint8_t flag = 0;
  bool on = true;
};

// Holds when one of the alternatives holds wholly (no alternative: always) and not every test of
// `unless` holds. Written as text: "38 !47", "39 !70 | 83 !84", "180 unless 165 164",
// "2:!16" (a flag of another set than the room's).
struct RoomCond {
  std::vector<std::vector<FlagTest>> anyOf;
  std::vector<FlagTest> unless;
  std::string text;
  bool malformed = false;
};

enum class RoomOp : std::uint8_t {
  Entry,         // spots reset, the table copied (none: no spot), the already-read group: a, b
  Message,       // message a of the loaded block, the window sliding in
  Person,        // character a with motion b talking and waiting
  Music,         // music a at full volume
  MusicOn,       // the current music continued
  TableOver,     // the table copied over the current spots
  TableCleared,  // spots reset, then the table
  SetFlag,       // flag a of the room's set := b
  Picture,       // background work 0 takes picture a, keeping the old; b: the special flag too
  BgShow,        // picture a shown on background work 0 at once
  MainWindow,    // the main window becomes the active one
  ReadBlock,     // message block of kind a
  BlendOff,      // the story screen's BLDCNT := 0
  Fade,          // fade kind a in b frames, speed c, on every layer
  StatusOn,      // bits a of status word 0
  NoteChange,    // the profile swap with flag a
};

struct RoomStep {
  RoomOp op;
  std::uint32_t a = 0, b = 0, c = 0;
  const kx::tables::NamedInspectTable* table = nullptr;
};

// Steps under a guard; an "in sequence" rule lists several, each tried in turn.
struct RoomGuarded {
  RoomCond when;
  std::vector<RoomStep> steps;
};

struct RoomRule {
  RoomCond when;
  std::vector<RoomGuarded> then;
};

struct RoomRules {
  std::uint8_t room = 0;
  std::string_view name;     // the handler's name
  std::uint8_t flagSet = 0;  // the set that conditions and flag writes name
  RoomCond gate;             // false: the handler does nothing at all
  std::vector<RoomStep> entry;
  std::vector<RoomRule> rules;  // the first that holds ends the handler
};

// One investigation scenario's rooms, by room number; a room without data holds `dammy`.
struct ScenarioRooms {
  std::uint8_t scenario = 0;
  std::size_t slots = 0;
  std::vector<RoomRules> rooms;
  const RoomRules* Find(std::uint8_t room) const;
};

// Parses the condition text above; flags without a set prefix are of `flagSet`. A malformed
// word is logged and makes the condition never hold.
RoomCond ParseRoomCond(std::string_view text, std::uint8_t flagSet);
bool Holds(Korvex& k, const RoomCond& c);

void RunRoom(Korvex& k, const RoomRules& r);

// The room data as a reviewer reads it: one line per entry step and rule.
std::string DescribeRoom(const RoomRules& r);

// The six investigation scenarios' rooms.
std::span<const ScenarioRooms> AllScenarioRooms();
const ScenarioRooms* RoomsOf(std::uint8_t scenario);

// Builders the room data is written with.
const kx::tables::NamedInspectTable* InspectTable(std::string_view name);
RoomStep Entry(std::string_view table, std::uint32_t group);
RoomStep EntryNoSpots(std::uint32_t group);
RoomStep Mess(std::uint32_t no);
RoomStep Person(std::uint32_t id, std::uint32_t motion);
RoomStep Music(std::uint32_t no);
RoomStep MusicOn();
RoomStep Over(std::string_view table);
RoomStep Reset(std::string_view table);
RoomStep SetFlag(std::uint32_t flag, std::uint32_t value);
RoomStep Op(RoomOp op, std::uint32_t a = 0, std::uint32_t b = 0, std::uint32_t c = 0);

// The court-record profiles of the chronicle scenario between their two forms; flag 1 turns the
// first form into the second.
void Sce3_3_note_change(Korvex& k, std::uint32_t flag);
// Clears the chronicle mode's work and saved part, the first view's four panels selectable.
void VerirSystemSetup(Korvex& k);

}  // namespace kx::scenario
