// The rooms of the first chapter's two investigations, on flag set 0.
#include "scenario/room_data.h"

namespace kx::scenario {

// Rule order carries meaning. In room 0, "38 !47" stands before "71 !66", so message 149 wins when
// both hold. In room 1 the empty rule for 78 exists to end the handler; without it the closing
// rule would show message 128. In room 5, "!82" is reached only with 80 clear, since "80 !82" has
// taken the other case.
ScenarioRooms Sce1_0_rooms() {
  // Builds the full table name: t("000a") gives "Sce1_0_room000a_ck_mess_tbl". The temporary
  // string may die after the step is built, since the step keeps only the table found.
  const auto t = [](const char* room) { return std::string("Sce1_0_room") + room + "_ck_mess_tbl"; };
  // Scenario 2 with 7 slots on flag set 0. Room 0 is gated on flag 32; while that is clear, not
  // even its spots are reset. Room 6 has no closing rule, so with 62 set and 65 clear it keeps its
  // entry table.
  return MakeScenarioRooms(2, 7, 0, {
    Room(0, "Sce1_0_room_000_init", "32", {Entry(t("000a"), 1)}, {
        Rule("!36", {Mess(128)}),
        Rule("38 !47", {Mess(149)}),
        Rule("71 !66", {Mess(164)}),
        Rule("47 !49", {Person(15, 373), Music(16)}),
        Rule("66 !85", {Person(13, 320), Music(32)}),
        Seq("", {If("85", {Reset(t("000b"))}),
                 If("", {Person(5, 67), Music(16), SetFlag(101, 1), SetFlag(102, 0), SetFlag(103, 0)})}),
    }),
    Room(1, "Sce1_0_room_001_init", "", {Entry(t("001a"), 3)}, {
        Rule("96 !93", {Mess(131)}),
        Rule("78", {}),
        Rule("", {Mess(128)}),
    }),
    Room(2, "Sce1_0_room_002_init", "", {Entry(t("002a"), 6)}, {
        Rule("!37", {Mess(128)}),
        Rule("65 61 56 46 !70", {Mess(147), SetFlag(39, 1)}),
        Rule("81 104 !84", {Mess(156), SetFlag(83, 1)}),
        Rule("38 !70 !39", {Over(t("002b")), Mess(141)}),
        Rule("69 !84 !83", {Over(t("002b")), Mess(155)}),
        Rule("39 !70 | 83 !84", {Over(t("002b"))}),
        Rule("", {Person(7, 179), Music(32)}),
    }),
    Room(3, "Sce1_0_room_003_init", "", {Entry(t("003a"), 9)}, {
        Rule("!50", {Mess(128)}),
        Rule("65 61 56 46 !69 !77", {Mess(157), Over(t("003b"))}),
        Rule("69 !79", {Mess(165)}),
        Rule("77 | 79", {Over(t("003b"))}),
        Rule("", {Person(16, 389), Music(20)}),
    }),
    Room(4, "Sce1_0_room_004_init", "", {Entry(t("004a"), 12)}, {
        Rule("69 !80", {Mess(128)}),
        Seq("", {If("", {Person(9, 232), Music(41)}), If("100", {Over(t("004b"))})}),
    }),
    Room(5, "Sce1_0_room_005_init", "", {Entry(t("005a"), 15)}, {
        Rule("!55", {Mess(128)}),
        Rule("80 !82", {Mess(147), Over(t("005b"))}),
        Rule("!82", {Person(15, 373), Music(32)}),
        Rule("", {Over(t("005b"))}),
    }),
    Room(6, "Sce1_0_room_006_init", "", {Entry(t("006a"), 18)}, {
        Rule("!62", {Mess(128)}),
        Rule("65", {Over(t("006c"))}),
    }),
  });
}

// In room 1 the sequence for 135 ends the handler even if its guard refuses. With 134, 135 and 136
// set and 166 and 165 clear, person 14 does not appear, and person 30 of the closing rule does not
// either. In room 5 the last sequence is reached only with 173 set; its guards on 201 are
// opposites, so exactly one of the two motions is used.
ScenarioRooms Sce1_2_rooms() {
  const auto t = [](const char* room) { return std::string("Sce1_2_room") + room + "_ck_mess_tbl"; };
  // Used both as a plain condition, where all six must be set, and after "unless", where one clear
  // flag is enough to let the rule hold. Text added behind it must start with a space, or
  // "197!166" would be read as one bad word.
  const char* const allSix = "165 164 186 156 196 197";
  // Scenario 5 with 9 slots on flag set 0. Room 6 has no rules and stops after its entry. In room
  // 4, "175 !155" stands before "153", so message 145 comes ahead of person 9 while 155 is clear.
  return MakeScenarioRooms(5, 9, 0, {
    Room(0, "Sce1_2_room_000_init", "177", {Entry(t("000"), 1)}, {
        Rule("!128", {Mess(128)}),
        Rule("!132", {Person(13, 320), Music(32)}),
        Rule("190 191", {Person(5, 67), SetFlag(181, 1), Music(16)}),
    }),
    Room(1, "Sce1_2_room_001_init", "", {Entry(t("001"), 3)}, {
        Rule("!134", {Mess(128)}),
        Rule("190 191 132 !135", {Mess(148)}),
        Rule(std::string(allSix) + " !166", {Mess(157)}),
        Rule("160 !136 !166", {Mess(156)}),
        Seq("135", {If("unless 136 !166", {Person(14, 350), Music(20)})}),
        Rule("", {Person(30, 0x8000), Music(17)}),
    }),
    Room(2, "Sce1_2_room_002_init", "", {Entry(t("002"), 6)}, {
        Rule("157 !180", {Mess(134)}),
        Rule(std::string("180 unless ") + allSix, {Person(7, 179), Music(32)}),
    }),
    Room(3, "Sce1_2_room_003_init", "", {Entry(t("003"), 9)}, {
        Rule("132 190 191 !142", {Mess(137)}),
        Rule("147 148 149 150 190 191 143 144 145 146 151 141 !152", {Op(RoomOp::Picture, 227), Mess(147)}),
        Rule("132 190 191 !152", {Person(16, 389), Music(20)}),
    }),
    Room(4, "Sce1_2_room_004_init", "", {Entry(t("004a"), 12)}, {
        Rule("152 !153", {Mess(134), Reset(t("004b"))}),
        Rule("175 !155", {Mess(145), Reset(t("004b"))}),
        Rule("153", {Person(9, 232), Music(41), Reset(t("004b"))}),
    }),
    Room(5, "Sce1_2_room_005_init", "", {Entry(t("005"), 15)}, {
        Rule("!138 190 191 132", {SetFlag(200, 1), Mess(139)}),
        Rule("!160 159", {SetFlag(200, 0), Mess(148)}),
        Rule("!173 168 169 170 171 172", {SetFlag(200, 1), Mess(149)}),
        Rule("138 !160", {SetFlag(200, 1), Person(15, 373), Music(32)}),
        Rule("!173", {SetFlag(200, 0)}),
        Seq("", {If("", {SetFlag(200, 1)}),
                 If("201", {Person(15, 386), Music(18)}),
                 If("!201", {Person(15, 373), Music(32)})}),
    }),
    Room(6, "Sce1_2_room_006_init", "", {Entry(t("006"), 18)}, {}),
    Room(7, "Sce1_2_room_007_init", "", {Entry(t("007"), 21)}, {Rule("!161", {Mess(128)})}),
    Room(8, "Sce1_2_room_008_init", "", {Entry(t("008"), 24)}, {Rule("!163", {Mess(128)})}),
  });
}

}  // namespace kx::scenario
