// The rooms of the second chapter's two investigations, on flag set 1.
#include "scenario/room_data.h"

namespace kx::scenario {

// The sequences here let later parts override earlier ones. In room 21, with 3, 5, 23, 25 and 35
// set, "5" loads table 015b, then "5 25" clears it for 015d and continues the music; putting "5"
// last would leave 015b in place. With 25 clear, 015b stays and person 34 appears.
ScenarioRooms Sce2_0_rooms() {
  // The handler and table names carry the room number in hexadecimal: room 19 is "013" and room 22
  // is "016".
  const auto t = [](const char* room) { return std::string("Sce2_0_room") + room + "_ck_mess_tbl"; };
  // Scenario 7 has 23 slots but data for rooms 0 and 19 to 22 only; Find gives null for the rest.
  // Room 0's gate "0" is flag 0 of set 1, not a constant false, and the room offers no spots.
  return MakeScenarioRooms(7, 23, 1, {
    Room(0, "Sce2_0_room_000_init", "0", {EntryNoSpots(1)}, {Rule("!1", {Mess(128)})}),
    Room(19, "Sce2_0_room_013_init", "", {Entry(t("013a"), 3)}, {
        Rule("!49 !50", {Mess(128)}),
        Rule("50 !33", {SetFlag(51, 1), Mess(135)}),
        Rule("25 !36", {SetFlag(51, 0), Mess(160), Reset(t("013b"))}),
        Seq("", {If("33 !35", {Person(6, 133), Music(19)}),
                 If("35", {SetFlag(51, 0)}),
                 If("36", {Reset(t("013b")), MusicOn()})}),
    }),
    Room(20, "Sce2_0_room_014_init", "", {Entry(t("014b"), 6)}, {
        Rule("!16", {Mess(128), Over(t("014a"))}),
        Rule("23 !17", {Mess(138)}),
        Rule("50 !18", {Mess(148)}),
        Rule("35 !19", {Mess(149)}),
        Rule("7 15 14 !20", {Mess(150)}),
        Seq("", {If("!17", {Person(9, 232), Music(41), Reset(t("014a"))}),
                 If("25", {MusicOn()})}),
    }),
    Room(21, "Sce2_0_room_015_init", "", {Entry(t("015a"), 9)}, {
        Rule("!3", {Mess(128)}),
        Rule("17 !35 !48", {Mess(157)}),
        Rule("35 !5", {Mess(158), Over(t("015b"))}),
        Seq("", {If("4 !23", {Reset(t("015c"))}),
                 If("5", {Reset(t("015b"))}),
                 If("5 25", {Reset(t("015d")), MusicOn()}),
                 If("5 !25", {Person(34, 746), Music(44)})}),
    }),
    Room(22, "Sce2_0_room_016_init", "", {Entry(t("016a"), 12)}, {
        Rule("!23", {Mess(128)}),
        Rule("17 !24", {Mess(129)}),
        Rule("20 !25", {Reset(t("016d")), Mess(176)}),
        Rule("50 !25", {Reset(t("016c"))}),
        Seq("", {If("25", {Reset(t("016d")), MusicOn()}),
                 If("!25", {Music(41)}),
                 If("", {Person(9, 232)})}),
    }),
  });
}

// In room 9 the guards "104 !105" and "unless 104 !105" are exact opposites, so one of them runs:
// person 37 with music 32, or music 56 alone. In room 18 the first rule has already taken "105
// !109", so "!109 | 110" serves 105 and 109 both clear, or 110 set; person 6 is left for 109 set
// with 110 clear.
ScenarioRooms Sce2_2_rooms() {
  // Same naming scheme as the other scenarios: t("013a") gives "Sce2_2_room013a_ck_mess_tbl".
  const auto t = [](const char* room) { return std::string("Sce2_2_room") + room + "_ck_mess_tbl"; };
  // Scenario 9 on flag set 1. Rooms share flags, so a renumbering must cover them all: 110, for
  // one, is read by rooms 9, 18, 19 and 22. In room 0 the parts for 84 and !84 each copy a table
  // over 000a before person 5 appears.
  return MakeScenarioRooms(9, 23, 1, {
    Room(0, "Sce2_2_room_000_init", "80", {Entry(t("000a"), 1)}, {
        Rule("!81", {Mess(128)}),
        Rule("82 !84", {Person(33, 723), Music(22)}),
        Seq("", {If("84", {Over(t("000c"))}),
                 If("!84", {Over(t("000b"))}),
                 If("", {Person(5, 67), Music(16)})}),
    }),
    Room(1, "Sce2_2_room_001_init", "", {Entry(t("001a"), 3)}, {
        Rule("!90", {Mess(128)}),
        Rule("143 !144", {Mess(139)}),
        Rule("116 !143 !92", {Mess(136), Reset(t("001b"))}),
        Seq("", {If("!92", {Person(35, 777), Music(17)}),
                 If("144", {Person(35, 777), Music(33)}),
                 If("92 !144", {Reset(t("001b"))})}),
    }),
    Room(2, "Sce2_2_room_002_init", "", {Entry(t("002a"), 6)}, {
        Rule("!97", {Mess(128)}),
        Rule("!143", {Person(34, 746), Music(33)}),
    }),
    Room(9, "Sce2_2_room_009_init", "", {Entry(t("009a"), 9)}, {
        Rule("!103", {Mess(128)}),
        Rule("122 124 91 134 !104", {Mess(134)}),
        Rule("110 !106", {Mess(140)}),
        Seq("", {If("104 !105", {Person(37, 815), Music(32)}), If("unless 104 !105", {Music(56)})}),
    }),
    Room(18, "Sce2_2_room_012_init", "", {Entry(t("012a"), 12)}, {
        Rule("105 !109", {Mess(128)}),
        Rule("!109 | 110", {Over(t("012b"))}),
        Rule("", {Person(6, 133), Music(19)}),
    }),
    Room(19, "Sce2_2_room_013_init", "", {Entry(t("013a"), 15)}, {
        Rule("84 !120", {Mess(133), Over(t("013b"))}),
        Rule("110 !121", {Mess(147), Over(t("013c"))}),
        Rule("120 !121", {Person(33, 723), Music(22), Over(t("013b"))}),
        Rule("121 !97", {Over(t("013c"))}),
        Rule("97", {Over(t("013d"))}),
    }),
    Room(20, "Sce2_2_room_014_init", "", {Entry(t("014a"), 18)}, {
        Rule("!126", {Mess(128)}),
        Rule("104 !127", {Mess(146), Over(t("014b"))}),
        Rule("!127", {Person(34, 746), Music(44)}),
        Rule("", {Over(t("014b"))}),
    }),
    Room(21, "Sce2_2_room_015_init", "", {Entry(t("015a"), 21)}, {}),
    Room(22, "Sce2_2_room_016_init", "", {Entry(t("016a"), 24)}, {
        Rule("142 !133", {Mess(145), Over(t("016b"))}),
        Rule("133 !110", {Person(9, 232), Music(41), Over(t("016b"))}),
    }),
  });
}

}  // namespace kx::scenario
