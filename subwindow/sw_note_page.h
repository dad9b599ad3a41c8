#pragma once
// The court record's touch machinery, shared by its list, its detail and the profiles windows:
// the entry and page-arrow rectangles and their handlers, the cursor control, the four page
// moves, the sliding page change and the texture setters that load each entry's pictures and
// texts under the names the list's polygons draw.
#include <cstdint>

#include "engine/sub_window_wk.h"
#include "tables/engine/engine_object_records.h"
#include "tables/engine/engine_records.h"

class Korvex;

namespace kx::subwindow {

using kx::engine::ROUTINE;
using kx::engine::SUB_WINDOW_WK;

// ROUTINE.flag of the list during a page change: the move kind in the high nibble, the cursor
// wish in the low one.
inline constexpr std::uint8_t PG_MOVE_L = 16, PG_MOVE_R = 32, PG_MOVE_TOP = 64, PG_MOVE_BOTTOM = 128,
                              PG_MOVE_FLAG = 240;
// SUB_WINDOW_WK.cursor_change.
inline constexpr std::uint8_t NOTE_CURSOR_TOUCHED = 1, NOTE_PAGE_LEFT = 2, NOTE_PAGE_RIGHT = 3;
inline constexpr int NOTE_PAGE_ENTRIES = 8, NOTE_LIST_MAX = 32;
inline constexpr int NOTE_ITEM = 0, NOTE_MAN = 1;
// Panel slot of the list's level that holds the cursor frame.
inline constexpr int NOTE_CURSOR_SLOT = 1;
inline constexpr std::uint8_t DETAIL_OFFSET_Y = 16;

// The list current_mode names: the profiles for 1, the evidence otherwise.
int CurrentList(const SUB_WINDOW_WK& sw);
// Entries of a list: the stored count, but at most 32 (a damaged save may hold more).
int NoteCount(const Korvex& k, int list);
// The last page index of a count: (count - 1) / 8 toward zero, so 0 for an empty list.
int NoteLastPage(int count);
// Entries on a page of a count, 0 to 8.
int NoteOnPage(int count, int page);
std::uint8_t& NotePage(SUB_WINDOW_WK& sw, int list);
std::uint8_t& NoteCursor(SUB_WINDOW_WK& sw, int list);
// The id at a position of a list; the empty mark past the list's 32 slots.
std::uint8_t NoteEntry(const Korvex& k, int list, int pos);
// The row of an id: row 0 for the empty mark, and for an id past the table (logged).
const kx::tables::NOTE_DATA& NoteRow(const Korvex& k, std::uint8_t id);

// Touch handlers, by name from the rectangles.
void TpTouchButtonNOTE(Korvex& k, int id);
void TpTouchPageLeft(Korvex& k);
void TpTouchPageRight(Korvex& k);
void RegisterNoteTouchHandlers(Korvex& k);

void status_tp_entry(Korvex& k, SUB_WINDOW_WK& sw);
void human_tp_entry(Korvex& k, SUB_WINDOW_WK& sw);
void sw_cursor_ctrl(Korvex& k, SUB_WINDOW_WK& sw);

void status_page_left(Korvex& k, SUB_WINDOW_WK& sw, unsigned cursor, std::uint8_t icn_load);
void status_page_right(Korvex& k, SUB_WINDOW_WK& sw, unsigned cursor, std::uint8_t icn_load);
void status_page_first(Korvex& k, SUB_WINDOW_WK& sw, unsigned cursor, std::uint8_t icn_load);
void status_page_last(Korvex& k, SUB_WINDOW_WK& sw, unsigned cursor, std::uint8_t icn_load);
void pageChangeSet(ROUTINE& level, std::uint8_t movetype);
void sw_status_list_page_change(Korvex& k, SUB_WINDOW_WK& sw);
// The page offsets of a slide: the outgoing and the incoming page.
std::int16_t& SlideOutX(Korvex& k);
std::int16_t& SlideInX(Korvex& k);

void note_cursor_set(Korvex& k, SUB_WINDOW_WK& sw, unsigned cursor);
void set_item_tex(Korvex& k, SUB_WINDOW_WK& sw);
void set_man_tex(Korvex& k, SUB_WINDOW_WK& sw);
// The page loader of a list (0 evidence, 1 profiles).
void set_list_tex(Korvex& k, SUB_WINDOW_WK& sw, int list);
void set_icn_tex(Korvex& k, SUB_WINDOW_WK& sw, std::uint8_t flag);
void set_note_tex(Korvex& k, SUB_WINDOW_WK& sw, std::uint8_t flag);
void set_nolb_tex(Korvex& k, SUB_WINDOW_WK& sw, std::uint8_t flag);
void set_ntdt_tex(Korvex& k, SUB_WINDOW_WK& sw, std::uint8_t flag);
void set_notes_tex(Korvex& k, SUB_WINDOW_WK& sw, std::uint8_t flag);
void set_eff_notes_tex(Korvex& k, SUB_WINDOW_WK& sw, std::uint8_t flag);
void set_eff_notes_tex2(Korvex& k, SUB_WINDOW_WK& sw, int page, std::uint8_t flag);
void set_finger_tex(Korvex& k, SUB_WINDOW_WK& sw, std::uint8_t flag, unsigned cursor);
bool CheckSetumei(const Korvex& k, SUB_WINDOW_WK& sw);

void disp_poly_page_l(Korvex& k, int x, int y, int z, int pallet, int flag);
void disp_poly_page_r(Korvex& k, int x, int y, int z, int pallet, int flag);
void dispCursorPoly3(Korvex& k, int x, int y, const kx::tables::SW_3D_POLY& poly);
void dispPanelPoly3(Korvex& k, int x, int y, int w, int h, const kx::tables::SW_3D_POLY& poly,
                    const kx::tables::TOUCH_PANEL_POLY_INFO& info);

}  // namespace kx::subwindow
