#pragma once
// The builders the rooms of each chapter are written with, and the chapters' room lists.
#include "scenario/room_rules.h"

namespace kx::scenario {

RoomRule Rule(std::string_view when, std::vector<RoomStep> steps);
RoomRule Seq(std::string_view when, std::vector<RoomGuarded> parts);
RoomGuarded If(std::string_view when, std::vector<RoomStep> steps);
RoomRules Room(std::uint8_t room, std::string_view name, std::string_view gate, std::vector<RoomStep> entry,
               std::vector<RoomRule> rules);
// Parses every condition with the scenario's flag set.
ScenarioRooms MakeScenarioRooms(std::uint8_t scenario, std::size_t slots, std::uint8_t flagSet,
                                std::vector<RoomRules> rooms);

ScenarioRooms Sce1_0_rooms();
ScenarioRooms Sce1_2_rooms();
ScenarioRooms Sce2_0_rooms();
ScenarioRooms Sce2_2_rooms();
ScenarioRooms Sce3_0_rooms();
ScenarioRooms Sce3_3_rooms();

}  // namespace kx::scenario
