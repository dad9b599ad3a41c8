// The rooms of the third chapter's two investigations, on flag set 3; two rooms of the chronicle
// scenario also read set 2.
#include "engine/korvex.h"
#include "scenario/room_data.h"

namespace kx::scenario {

// Not every state has a rule. In room 1, with 7, 8 and 41 set and 12 and 18 clear, none holds, and
// the visit ends with table 009a's counterpart 001a and no person or message. Once 12 is set, the
// picture is changed to 38 before person 20 appears.
ScenarioRooms Sce3_0_rooms() {
  const auto t = [](const char* room) { return std::string("Sce3_0_room") + room + "_ck_mess_tbl"; };
  // Scenario 12 with 11 slots on flag set 3. Room 0 runs only with flag 0 set, and its two rules
  // on flag 1 cover both cases, so their order does not matter.
  return MakeScenarioRooms(12, 11, 3, {
    Room(0, "Sce3_0_room_000_init", "0", {Entry(t("000a"), 1)}, {
        Rule("1", {Person(7, 179), Music(16)}),
        Rule("!1", {Mess(128)}),
    }),
    Room(1, "Sce3_0_room_001_init", "", {Entry(t("001a"), 3)}, {
        Rule("!7", {Mess(128)}),
        Rule("18 !12", {Mess(140)}),
        Rule("8 !12 !41", {Mess(139)}),
        Rule("12", {Op(RoomOp::Picture, 38, 1), Person(20, 449), Music(17)}),
        Rule("!8 !41", {Person(19, 414), Music(17)}),
    }),
    Room(9, "Sce3_0_room_009_init", "", {Entry(t("009a"), 6)}, {
        Rule("!17", {Mess(128)}),
        Rule("18", {Over(t("009b")), Music(56)}),
        Rule("", {Person(33, 723), Music(22)}),
    }),
    Room(10, "Sce3_0_room_00a_init", "", {Entry(t("00aa"), 9)}, {
        Rule("!23", {Mess(128)}),
        Rule("13 !37", {Mess(184)}),
        Rule("", {Person(9, 232), Music(41)}),
    }),
  });
}

// Room 12 has an empty entry on purpose: entry steps run before the rules, so an Entry there would
// reset the spots even when flag 16 of set 2 is set. It therefore sits in the sequence for
// "2:!16". In room 16 the music follows the two opposite guards on 144, so persons 28 and 26 share
// it.
ScenarioRooms Sce3_3_rooms() {
  const auto t = [](const char* room) { return std::string("Sce3_3_room") + room + "_ck_mess_tbl"; };
  // Both swaps are plain step values, copied into each room that needs them. They stand in the
  // entry steps, or in room 12's first part, so the profiles are swapped before a person or
  // message is set.
  const RoomStep toPresent = Op(RoomOp::NoteChange, 1), toPast = Op(RoomOp::NoteChange, 0);
  // A room of the past view: its table, the profiles swapped back, then a person or a message.
  const auto pastRoom = [&](std::uint8_t room, const char* name, const char* table, std::uint32_t group,
                            std::vector<RoomRule> rules) {
    // Fixes the order for the four past rooms: table first, then the swap with flag 0. No gate is
    // given, so the swap happens on every run.
    return Room(room, name, "", {Entry(t(table), group), toPast}, std::move(rules));
  };
  // Scenario 17 has 24 slots, with data for rooms 9 to 17 and 23. Room 23 tests flags 240, 241 and
  // 242 of set 2 in turn, so the lowest one set decides the message; with none set, the room only
  // runs its entry.
  return MakeScenarioRooms(17, 24, 3, {
    Room(9, "Sce3_3_room_009_init", "", {Entry(t("009a"), 1), toPresent}, {
        Rule("153", {Person(33, 723), Music(22)}),
        Rule("", {Mess(128)}),
    }),
    Room(10, "Sce3_3_room_00a_init", "", {Entry(t("00aa"), 6), toPresent}, {
        Rule("148", {Person(20, 449), Music(25)}),
        Rule("", {Mess(128)}),
    }),
    Room(11, "Sce3_3_room_00b_init", "",
         {Entry(t("00ba"), 9), toPresent, Op(RoomOp::StatusOn, Korvex::STSF_BLACK_SLOCK)}, {
        Rule("!160", {Mess(128), Reset(t("00bc"))}),
        Rule("152 147 114 98 106 129 134 166 167 !161", {Mess(138), Reset(t("00bb"))}),
        Rule("161", {Reset(t("00bb"))}),
        Seq("", {If("", {Person(8, 530), Music(27)}), If("!165", {Reset(t("00bc"))})}),
    }),
    Room(12, "Sce3_3_room_00c_init", "", {}, {
        Seq("2:!16", {If("", {Entry(t("00ca"), 12), toPresent}),
                      If("115", {Person(32, 713), Music(32)}),
                      If("!115", {Mess(128)})}),
        // The spots stay; the scenario's opening block takes over under a fade.
        Rule("2:16", {Op(RoomOp::BgShow, 4095), Op(RoomOp::MainWindow),
                      Op(RoomOp::ReadBlock, Korvex::MESS_TYPE_OPENING), Mess(130), Op(RoomOp::BlendOff),
                      Op(RoomOp::Fade, 8, 0, 0), Op(RoomOp::StatusOn, Korvex::STSF_NOTE_OFF)}),
    }),
    pastRoom(13, "Sce3_3_room_00d_init", "00da", 15, {
        Rule("!97", {Mess(128)}),
        Rule("99", {Person(27, 607), Music(16)}),
        Rule("", {Mess(129)}),
    }),
    pastRoom(14, "Sce3_3_room_00e_init", "00ea", 18, {
        Rule("!97", {Mess(128)}),
        Rule("107", {Person(29, 657), Music(38)}),
        Rule("", {Mess(130)}),
    }),
    pastRoom(15, "Sce3_3_room_00f_init", "00fa", 21, {
        Rule("!97", {Mess(128)}),
        Rule("130", {Person(25, 573), Music(57)}),
        Rule("", {Mess(130)}),
    }),
    pastRoom(16, "Sce3_3_room_010_init", "010a", 24, {
        Rule("!97", {Mess(128)}),
        Seq("135", {If("144", {Person(28, 646)}), If("!144", {Person(26, 599)}), If("", {Music(25)})}),
        Rule("", {Mess(130)}),
    }),
    Room(17, "Sce3_3_room_011_init", "", {EntryNoSpots(27)}, {Rule("", {Mess(128)})}),
    Room(23, "Sce3_3_room_017_init", "", {EntryNoSpots(28)}, {
        Rule("2:240", {Mess(128)}),
        Rule("2:241", {Mess(129)}),
        Rule("2:242", {Mess(130)}),
    }),
  });
}

}  // namespace kx::scenario
