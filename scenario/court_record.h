#pragma once
// The court record's game side: the opening fill of its lists, the court-record routine (7)
// and the evidence-added display (8), and the three answers to a presented or shown item: the
// contradiction check of the cross-examination, the take-that step and the show check of the
// investigation. The court-record windows and the investigation call these by name; keep them.
#include <cstdint>

#include "engine/global_wk.h"
#include "engine/status_wk.h"
#include "tables/engine/trial_records.h"

class Korvex;

namespace kx::scenario {

using kx::engine::GLOBAL_WK;
using kx::engine::STATUS_WK;

// Court-record routine steps (Rno_1 of routine 7).
inline constexpr std::uint8_t ST_RNO1_INIT = 0, ST_RNO1_MAIN = 1, ST_RNO1_EXIT = 2, ST_RNO1_WAIT = 3,
                              ST_RNO1_MENU_CHG = 4, ST_RNO1_EXCEPTION = 5, ST_RNO1_MELT = 6, ST_RNO1_EFFECT = 7,
                              ST_RNO1_SUB_WINDOW_WAIT = 8;
// Modes of the court record (Rno_3 of routine 7).
inline constexpr std::uint8_t ST_MODE_VIEW = 0, ST_MODE_PRESENT = 1, ST_MODE_SHOW = 2;
// The empty mark of both lists.
inline constexpr std::uint8_t NOTE_EMPTY = 255;

// Both lists from the scenario's opening list: profiles up to the byte 254, evidence up to 255,
// each at most 32 ids.
void Status_init(Korvex& k, GLOBAL_WK& g, STATUS_WK& st);
// Game routines 7 and 8.
void Status(Korvex& k, GLOBAL_WK& g);
void Note_add_disp(Korvex& k, GLOBAL_WK& g);
// The court-record windows' call each frame while the record is open for presenting or showing.
void status_tukitukeru(Korvex& k);
// The jump message of the first rule the statement and item hit in this scenario, 0 for none;
// sets the main message work's desk_attack.
std::uint16_t mujyun_check(Korvex& k, std::uint16_t mess, std::uint16_t item);
// The message to start when the player shows item to the person on screen in the investigation.
std::uint16_t tantei_show_check(Korvex& k, GLOBAL_WK& g, std::uint16_t item);
// The answer of the current secret lock to a presented entry.
std::uint16_t SlockGetTukitukeMes(Korvex& k, GLOBAL_WK& g, std::uint16_t note_id);
// The selected entry's id, the empty mark when page_now lies past the list or no list is named.
std::uint8_t SelectedEntry(const Korvex& k);
// The entry's picture, label and description textures and its icon object; freed again.
void file_char_set(Korvex& k, std::uint16_t item_no);
void file_objs_del(Korvex& k);
// Draws the added entry's panel.
void disp_status_add(Korvex& k, STATUS_WK& st);

// The tables by scenario; none past the 20 scenarios.
const kx::tables::MUJYUN_CK_DATA* MujyunTable(std::uint8_t scenario);
const kx::tables::SHOW_DATA* ShowTable(std::uint8_t scenario);

}  // namespace kx::scenario
