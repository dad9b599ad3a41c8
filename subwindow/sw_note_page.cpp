/*
 * Moves a cursor through two lists of up to 32 entries, eight to a page, and loads the textures
 * that go with each move. In the list window the touch handlers leave a request in cursor_change;
 * sw_cursor_ctrl takes it up and either reloads the cursor's textures or has pageChangeSet arm a
 * slide, which sw_status_list_page_change then carries out over many calls. note.current_mode
 * picks the list, and each list keeps its own page and cursor. Both must be written before the
 * cursor's texture setters run, since those read the position back from there.
 */
#include "subwindow/sw_note_page.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "platform/log.h"
#include "subwindow/sw_buttons.h"
#include "subwindow/sw_stack.h"
#include "subwindow/sw_status.h"
#include "tables/generated/engine_models_data.h"
#include "tables/generated/engine_subwindow_data.h"

namespace kx::subwindow {

using namespace kx::engine;
namespace tb = kx::tables;

namespace {

// Marks a list slot without an entry. It is a valid byte, not a negative number, so tests for a
// negative id do not catch it.
constexpr std::uint8_t kEmpty = 255;
constexpr std::uint8_t kTpOn = 1, kTpOff = 2;
// Counted in calls of PageArrow: after the touch, 20 held calls only count down and the 21st acts;
// from then on every 11th does.
constexpr std::int16_t kRepeatFirst = 20, kRepeatNext = 10;
// The width should stay a multiple of the step: 256 / 16 gives 15 moves and a final snap into
// place.
constexpr std::int16_t kSlideStep = 16, kSlideWidth = 256;
constexpr std::uint32_t kSeCursor = 1;

// The index is the entry's place on the page. Rectangles refer to handlers by these strings, so
// registration and rectangles must share this table.
constexpr std::array<const char*, 8> kNoteHandlers = {"TpTouchButtonNOTE0", "TpTouchButtonNOTE1", "TpTouchButtonNOTE2",
                                            "TpTouchButtonNOTE3", "TpTouchButtonNOTE4", "TpTouchButtonNOTE5",
                                            "TpTouchButtonNOTE6", "TpTouchButtonNOTE7"};
constexpr std::array<const char*, 2> kPageHandlers = {"TpTouchPageLeft", "TpTouchPageRight"};

void Load(Korvex& k, std::uint16_t key, std::string_view name) { k.Tex.KX_LoadTexture(key, name, 0); }

// Looked up through the top level on each call, so it follows whichever level is on top. Its flag
// gives the neighbour's direction and disp_off hides the cursor frame.
RTN_3D& CursorSlot(SUB_WINDOW_WK& sw) { return sw.Top().rtn3d[NOTE_CURSOR_SLOT]; }

// A page arrow: the list turns its own page; any other window reads the arrow as a key.
void PageAction(Korvex& k, bool right) {
  if (k.SwWk.Top().Rno_0 == SW_STATUS) {
    k.SwWk.cursor_change = right ? NOTE_PAGE_RIGHT : NOTE_PAGE_LEFT;
  } else if (right) {
    k.TpTouchKeyRight();
  } else {
    k.TpTouchKeyLeft();
  }
}

// The page arrows' auto-repeat, while one is held; not saved.
struct PageArrowWk {
  std::int16_t timer = 0;
};

void PageArrow(Korvex& k, bool right) {
  // Both arrows share this one timer. A new touch acts at once and restarts it, so a rest left
  // over from an earlier hold does not delay the first turn.
  std::int16_t& timer = k.libraryStates.Get<PageArrowWk>().timer;
  if (k.TpWk.state == TP_WK::TP_TOUCH) {
    PageAction(k, right);
    timer = kRepeatFirst;
    return;
  }
  if (timer != 0) {
    --timer;
    return;
  }
  PageAction(k, right);
  timer = kRepeatNext;
}

// The casts keep only the low eight bits, so r.y + dy must stay within 0 to 255; a negative dy
// larger than r.y would wrap to the bottom.
void Register(Korvex& k, ROUTINE& level, const tb::RECT& r, const char* handler, std::uint8_t type,
              int dy = 0) {
  SubwEntryTpCheckRect(k, level, static_cast<std::uint8_t>(r.x), static_cast<std::uint8_t>(r.y + dy),
                       static_cast<std::uint8_t>(r.w), static_cast<std::uint8_t>(r.h), handler, type);
}

// Each entry gets its rectangle twice: one type selects the entry, the other presses A. n must not
// exceed 8, the length of the handler table.
void RegisterEntries(Korvex& k, ROUTINE& level, int n) {
  for (int j = 0; j < n; ++j) {
    const auto& r = tb::cur_rect_tbl[static_cast<std::size_t>(j)];
    Register(k, level, r, kNoteHandlers[static_cast<std::size_t>(j)], kTpOn);
    Register(k, level, r, "TpTouchButtonA", kTpOff);
  }
}

void RegisterPages(Korvex& k, ROUTINE& level, const std::array<tb::RECT, 2>& rects, int dy = 0) {
  for (std::size_t i = 0; i < 2; ++i) Register(k, level, rects[i], kPageHandlers[i], kTpOn, dy);
}

// The neighbour's position of a list, or -1 for an empty list (nothing to load).
int Neighbour(SUB_WINDOW_WK& sw, int pos, int count) {
  if (count <= 0) return -1;
  // Both directions wrap: with 5 entries, position 0 steps back to 4 and position 4 steps on to 0.
  // A single entry is its own neighbour.
  if (CursorSlot(sw).flag == 1) return pos == 0 ? count - 1 : pos - 1;
  return pos >= count - 1 ? 0 : pos + 1;
}

// The entry a cursor setter loads: flag bit 0 the list; flags 2 and 3 the neighbour, loaded
// under the other list's name. -1 when there is none.
struct CursorEntry {
  int list = 0;
  // Index into the pair of texture names. It differs from list only for a neighbour: flag 2 reads
  // list 0 and loads under name 1, flag 3 the reverse.
  int name = 0;
  int id = -1;
};
CursorEntry EntryFor(Korvex& k, SUB_WINDOW_WK& sw, std::uint8_t flag) {
  CursorEntry e;
  e.list = flag & 1;
  // The position counts through the whole list: page 2, cursor 3 is 2 * 8 + 3 = 19.
  int pos = NotePage(sw, e.list) * NOTE_PAGE_ENTRIES + NoteCursor(sw, e.list);
  if (flag == 2 || flag == 3) {
    pos = Neighbour(sw, pos, NoteCount(k, e.list));
    if (pos < 0) return e;
    e.name = flag == 2 ? 1 : 0;
  } else {
    e.name = e.list;
  }
  e.id = NoteEntry(k, e.list, pos);
  return e;
}

template <class Field>
void SetCursorTex(Korvex& k, SUB_WINDOW_WK& sw, std::uint8_t flag, const std::array<std::string_view, 2>& names,
                  Field field) {
  const CursorEntry e = EntryFor(k, sw, flag);
  // Only a neighbour in an empty list is skipped here. An empty slot has id 255, passes this test
  // and shows row 0.
  if (e.id < 0) return;
  Load(k, field(NoteRow(k, static_cast<std::uint8_t>(e.id))), names[static_cast<std::size_t>(e.name)]);
}

// The page is stored first because both loaders work out their positions from it. With icn_load at
// 0 the eight page icons stay as they are and only the cursor's textures change.
void SetPage(Korvex& k, SUB_WINDOW_WK& sw, std::uint8_t page, unsigned cursor, std::uint8_t icn_load) {
  const int list = CurrentList(sw);
  NotePage(sw, list) = page;
  if (icn_load != 0) set_list_tex(k, sw, list);
  note_cursor_set(k, sw, cursor);
}

// An empty page makes n - 1 equal to -1, which would become a huge number as an unsigned cursor.
unsigned AtLeast0(int c) { return c < 0 ? 0u : static_cast<unsigned>(c); }

}  // namespace

int CurrentList(const SUB_WINDOW_WK& sw) { return sw.note.current_mode == 1 ? NOTE_MAN : NOTE_ITEM; }

int NoteCount(const Korvex& k, int list) {
  return std::min<int>(k.St.PageMax(list == NOTE_MAN), NOTE_LIST_MAX);
}

// 16 entries end on page 1 (15 / 8) and 17 on page 2 (16 / 8).
int NoteLastPage(int count) { return (count - 1) / NOTE_PAGE_ENTRIES; }

// With 19 entries page 2 holds 19 - 16 = 3; page 3 would give -5 and is clamped to 0.
int NoteOnPage(int count, int page) { return std::clamp(count - page * NOTE_PAGE_ENTRIES, 0, NOTE_PAGE_ENTRIES); }

std::uint8_t& NotePage(SUB_WINDOW_WK& sw, int list) { return list == NOTE_MAN ? sw.note.man_page : sw.note.item_page; }

std::uint8_t& NoteCursor(SUB_WINDOW_WK& sw, int list) {
  return list == NOTE_MAN ? sw.note.man_cursor : sw.note.item_cursor;
}

// The bound is the 32 slots, not the entry count, so a slot behind the last entry returns whatever
// the list stores there.
std::uint8_t NoteEntry(const Korvex& k, int list, int pos) {
  if (pos < 0 || pos >= NOTE_LIST_MAX) return kEmpty;
  return k.St.File(list == NOTE_MAN)[static_cast<std::size_t>(pos)];
}

const tb::NOTE_DATA& NoteRow(const Korvex& k, std::uint8_t id) {
  if (id == kEmpty) return k.Note_data_tbl[0];
  if (id >= k.Note_data_tbl.size()) {
    plat::LogError("court record id " + std::to_string(id) + " has no row; row 0 is shown");
    return k.Note_data_tbl[0];
  }
  return k.Note_data_tbl[id];
}

// The cursor moves at once, but its textures follow only when sw_cursor_ctrl sees the request.
// Touching the entry already selected makes no request, yet still shows the cursor frame again.
void TpTouchButtonNOTE(Korvex& k, int id) {
  SUB_WINDOW_WK& sw = k.SwWk;
  if (sw.note.current_mode == 0 || sw.note.current_mode == 1) {
    std::uint8_t& cursor = NoteCursor(sw, CurrentList(sw));
    if (cursor != id) {
      cursor = static_cast<std::uint8_t>(id);
      sw.cursor_change = NOTE_CURSOR_TOUCHED;
    }
  }
  CursorSlot(sw).disp_off = 0;
}

void TpTouchPageLeft(Korvex& k) { PageArrow(k, false); }
void TpTouchPageRight(Korvex& k) { PageArrow(k, true); }

void RegisterNoteTouchHandlers(Korvex& k) {
  // i is captured by value, since the handler runs long after the loop has ended.
  for (int i = 0; i < NOTE_PAGE_ENTRIES; ++i)
    k.RegisterTpHandler(kNoteHandlers[static_cast<std::size_t>(i)], [i](Korvex& e) { TpTouchButtonNOTE(e, i); });
  k.RegisterTpHandler(kPageHandlers[0], [](Korvex& e) { TpTouchPageLeft(e); });
  k.RegisterTpHandler(kPageHandlers[1], [](Korvex& e) { TpTouchPageRight(e); });
}

// Starts by deleting the level's rectangles, so it can be called again after each page turn
// without piling up old ones. Entries and arrows depend on the current page and count, so call it
// after those have changed.
void status_tp_entry(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& level = sw.Top();
  SubwDelTpCheckRect(k, level);
  const int list = CurrentList(sw);
  const int count = NoteCount(k, list);
  switch (level.Rno_0) {
    case SW_STATUS:
      RegisterEntries(k, level, NoteOnPage(count, NotePage(sw, list)));
      if (NoteLastPage(count) != 0) RegisterPages(k, level, tb::status_tp_tbl);
      break;
    case SW_STATUS_DETAIL:
      // Here the arrows step between entries, not pages, so two entries are enough to need them.
      // The rectangles sit 16 higher than in the list.
      if (count >= 2) RegisterPages(k, level, tb::status_tp_tbl, -DETAIL_OFFSET_Y);
      break;
    default: RegisterPages(k, level, tb::status_human_tp_tbl); break;
  }
}

// Registers all eight rectangles whatever the list's count, unlike the list window, which covers
// only the filled places.
void human_tp_entry(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& level = sw.Top();
  SubwDelTpCheckRect(k, level);
  RegisterEntries(k, level, NOTE_PAGE_ENTRIES);
}

void sw_cursor_ctrl(Korvex& k, SUB_WINDOW_WK& sw) {
  const int list = CurrentList(sw);
  const int count = NoteCount(k, list);
  // With a single entry there is nowhere to move, so nothing is loaded and no sound is played.
  if (count == 1 || sw.cursor_change == 0) return;
  ROUTINE& level = sw.Top();
  const int page = NotePage(sw, list), last = NoteLastPage(count);
  switch (sw.cursor_change) {
    case NOTE_CURSOR_TOUCHED: note_cursor_set(k, sw, NoteCursor(sw, list)); break;
    case NOTE_PAGE_LEFT:
      // Page 0 wraps to the last page. The low nibble of the move kind is 0 here, so the cursor
      // lands on the new page's first entry.
      if (last != 0) pageChangeSet(level, page == 0 ? PG_MOVE_BOTTOM : PG_MOVE_L);
      break;
    case NOTE_PAGE_RIGHT:
      if (last != 0) pageChangeSet(level, page >= last ? PG_MOVE_TOP : PG_MOVE_R);
      break;
    default: break;
  }
  // Reached for every request, so an arrow on a one-page list still sounds although nothing moves.
  k.Se_play(kSeCursor);
  sw.cursor_change = 0;
}

// An empty list has no entry for the cursor: it stays on 0.
void status_page_left(Korvex& k, SUB_WINDOW_WK& sw, unsigned cursor, std::uint8_t icn_load) {
  const int list = CurrentList(sw);
  // Needs a page above 0: from page 0 the result -1 would be stored as 255. Wrapping is left to
  // status_page_last.
  const int page = NotePage(sw, list) - 1;
  const int n = NoteOnPage(NoteCount(k, list), page);
  SetPage(k, sw, static_cast<std::uint8_t>(page), AtLeast0(std::min(n - 1, static_cast<int>(cursor))), icn_load);
}

void status_page_right(Korvex& k, SUB_WINDOW_WK& sw, unsigned cursor, std::uint8_t icn_load) {
  const int list = CurrentList(sw);
  const int page = NotePage(sw, list) + 1;
  const int n = NoteOnPage(NoteCount(k, list), page);
  int c = static_cast<int>(cursor);
  // Cursor 7 becomes 5 on a page of 6, but 0 on a page of 3. A cursor that fits is kept.
  if (c > n - 1) c = n > 4 ? n - 1 : 0;  // a short last page puts the cursor on its first entry
  SetPage(k, sw, static_cast<std::uint8_t>(page), AtLeast0(c), icn_load);
}

void status_page_first(Korvex& k, SUB_WINDOW_WK& sw, unsigned cursor, std::uint8_t icn_load) {
  const int count = NoteCount(k, CurrentList(sw));
  SetPage(k, sw, 0, AtLeast0(std::min(std::min(count, NOTE_PAGE_ENTRIES) - 1, static_cast<int>(cursor))), icn_load);
}

void status_page_last(Korvex& k, SUB_WINDOW_WK& sw, unsigned cursor, std::uint8_t icn_load) {
  const int count = NoteCount(k, CurrentList(sw));
  const int page = NoteLastPage(count);
  const int n = NoteOnPage(count, page);
  const int c = static_cast<int>(cursor);
  // With 19 entries and cursor 6 the last page is 2 with 3 entries, so the cursor becomes 2. An
  // empty list gives -1, raised to 0.
  SetPage(k, sw, static_cast<std::uint8_t>(page), AtLeast0(n < NOTE_PAGE_ENTRIES ? std::min(n - 1, c) : std::min(7, c)),
          icn_load);
}

// Only arms the change; the page itself moves later. Rno_2 must return to 0 so that the slide
// begins with its setup step.
void pageChangeSet(ROUTINE& level, std::uint8_t movetype) {
  level.flag = movetype;
  level.Rno_1 = STATUS_LIST_RO1_PAGE_CHANGE;
  level.Rno_2 = 0;
}

// The offsets live in effect 0 and so last from one call to the next; EfWk[0] must exist before a
// slide starts.
std::int16_t& SlideOutX(Korvex& k) { return k.EfWk[0]->info[0].x; }
std::int16_t& SlideInX(Korvex& k) { return k.EfWk[0]->info[1].x; }

// Performs one step per call, chosen by Rno_2: 0 loads and sets up, 1 slides and then turns the
// page, 2 waits and gives control back.
void sw_status_list_page_change(Korvex& k, SUB_WINDOW_WK& sw) {
  using PageMove = void (*)(Korvex&, SUB_WINDOW_WK&, unsigned, std::uint8_t);
  // The order must match the row chosen at the end of the slide: left, right, first, last.
  static constexpr std::array<PageMove, 4> pagemove_proc_tbl = {status_page_left, status_page_right,
                                                                status_page_first, status_page_last};
  ROUTINE& level = sw.Top();
  const int list = CurrentList(sw);
  const std::uint8_t kind = level.flag & PG_MOVE_FLAG;
  const bool fromLeft = kind == PG_MOVE_L || kind == PG_MOVE_BOTTOM;
  switch (level.Rno_2) {
    case 0: {
      const int page = NotePage(sw, list);
      int next = 0;
      if (kind == PG_MOVE_L) next = page - 1;
      else if (kind == PG_MOVE_R) next = page + 1;
      else if (kind == PG_MOVE_BOTTOM) next = NoteLastPage(NoteCount(k, list));
      sw.note.next_page = static_cast<std::uint8_t>(next);
      // The incoming page is loaded under the other list's names, so the outgoing page keeps its
      // own and both can be shown during the slide.
      set_eff_notes_tex2(k, sw, sw.note.next_page, sw.note.current_mode);
      // man_page still holds the old page, so this loads the outgoing profiles under their own
      // names.
      if (list == NOTE_MAN) set_man_tex(k, sw);
      SlideOutX(k) = 0;
      SlideInX(k) = fromLeft ? -kSlideWidth : kSlideWidth;
      CursorSlot(sw).disp_off = 1;
      // Without rectangles no entry or arrow can be touched until the slide is over.
      SubwDelTpCheckRect(k, level);
      sw.busy = 3;
      level.Rno_2 = 1;
      break;
    }
    case 1: {
      std::int16_t& out = SlideOutX(k);
      std::int16_t& in = SlideInX(k);
      if (fromLeft) {
        // From -256, fifteen moves bring the page to -16; the next call fails this test and snaps
        // it to 0.
        if (in <= -17) {
          out = static_cast<std::int16_t>(out + kSlideStep), in = static_cast<std::int16_t>(in + kSlideStep);
          break;
        }
        out = kSlideWidth;
      } else {
        if (in >= 17) {
          out = static_cast<std::int16_t>(out - kSlideStep), in = static_cast<std::int16_t>(in - kSlideStep);
          break;
        }
        out = -kSlideWidth;
      }
      in = 0;
      level.Rno_2 = 2;
      std::size_t row = 0;
      if (kind == PG_MOVE_R) row = 1;
      else if (kind == PG_MOVE_TOP) row = 2;
      else if (kind == PG_MOVE_BOTTOM) row = 3;
      // Only now does the stored page change. The low nibble is the wished cursor, and the 1 loads
      // the new page under the list's own names.
      pagemove_proc_tbl[row](k, sw, level.flag & 0x0F, 1);
      break;
    }
    case 2:
      // Repeats on each call until the objects are in and no bar request is pending; busy stays
      // set meanwhile.
      if (!CheckObjIn(sw) || sw.bar_req != 0) break;
      // The slide borrowed the other list's names, so that list's current page is loaded back
      // under them.
      set_list_tex(k, sw, 1 - list);
      note_cursor_set(k, sw, NoteCursor(sw, list));
      CursorSlot(sw).disp_off = 0;
      sw.busy = 0;
      // The tutorial gets control back without rectangles being registered here; the normal list
      // needs them before its main step.
      if (sw.tutorial != 0) {
        level.Rno_1 = STATUS_LIST_RO1_TUTORIAL;
        level.Rno_2 = 1;
      } else {
        status_tp_entry(k, sw);
        level.Rno_1 = STATUS_LIST_RO1_MAIN;
        level.Rno_2 = 0;
      }
      break;
    default: break;
  }
}

// The cursor is stored before the setters read it. Passing the list number as the flag, 0 or 1,
// asks for the selected entry, not its neighbour.
void note_cursor_set(Korvex& k, SUB_WINDOW_WK& sw, unsigned cursor) {
  const int list = CurrentList(sw);
  NoteCursor(sw, list) = static_cast<std::uint8_t>(cursor);
  set_notes_tex(k, sw, static_cast<std::uint8_t>(list));
  set_ntdt_tex(k, sw, static_cast<std::uint8_t>(list));
}

void set_item_tex(Korvex& k, SUB_WINDOW_WK& sw) {
  for (int i = 0; i < NOTE_PAGE_ENTRIES; ++i) {
    const std::uint8_t id = NoteEntry(k, NOTE_ITEM, sw.note.item_page * NOTE_PAGE_ENTRIES + i);
    // An empty slot is skipped, so its name keeps the texture loaded before.
    if (id != kEmpty) Load(k, NoteRow(k, id).pic, tb::item_tex_name_tbl[static_cast<std::size_t>(i)]);
  }
}

void set_man_tex(Korvex& k, SUB_WINDOW_WK& sw) {
  for (int i = 0; i < NOTE_PAGE_ENTRIES; ++i) {
    const std::uint8_t id = NoteEntry(k, NOTE_MAN, sw.note.man_page * NOTE_PAGE_ENTRIES + i);
    if (id != kEmpty) Load(k, NoteRow(k, id).pic, tb::man_tex_name_tbl[static_cast<std::size_t>(i)]);
  }
}

void set_list_tex(Korvex& k, SUB_WINDOW_WK& sw, int list) {
  if (list == NOTE_MAN) set_man_tex(k, sw);
  else set_item_tex(k, sw);
}

void set_eff_notes_tex2(Korvex& k, SUB_WINDOW_WK& sw, int page, std::uint8_t flag) {
  (void)sw;
  // flag is a current_mode value. Anything but 1 counts as evidence, as in CurrentList.
  const int list = flag == 1 ? NOTE_MAN : NOTE_ITEM;
  const auto& names = list == NOTE_ITEM ? tb::man_tex_name_tbl : tb::item_tex_name_tbl;
  for (int i = 0; i < NOTE_PAGE_ENTRIES; ++i) {
    const std::uint8_t id = NoteEntry(k, list, page * NOTE_PAGE_ENTRIES + i);
    // Empty slots are not skipped here: row 0's picture replaces the other list's, which would
    // otherwise show in the sliding page.
    Load(k, NoteRow(k, id).pic, names[static_cast<std::size_t>(i)]);
  }
}

void set_icn_tex(Korvex& k, SUB_WINDOW_WK& sw, std::uint8_t flag) {
  SetCursorTex(k, sw, flag, tb::icn_tex_name_tbl, [](const tb::NOTE_DATA& r) { return r.pic; });
}
void set_note_tex(Korvex& k, SUB_WINDOW_WK& sw, std::uint8_t flag) {
  SetCursorTex(k, sw, flag, tb::note_tex_name_tbl, [](const tb::NOTE_DATA& r) { return r.note; });
}
void set_nolb_tex(Korvex& k, SUB_WINDOW_WK& sw, std::uint8_t flag) {
  SetCursorTex(k, sw, flag, tb::nolb_tex_name_tbl, [](const tb::NOTE_DATA& r) { return r.nolb; });
}
void set_ntdt_tex(Korvex& k, SUB_WINDOW_WK& sw, std::uint8_t flag) {
  SetCursorTex(k, sw, flag, tb::ntdt_tex_name_tbl, [](const tb::NOTE_DATA& r) { return r.ntdt; });
}

void set_notes_tex(Korvex& k, SUB_WINDOW_WK& sw, std::uint8_t flag) {
  const auto f = static_cast<std::uint8_t>(flag & 1);
  set_icn_tex(k, sw, f);
  set_note_tex(k, sw, f);
  set_nolb_tex(k, sw, f);
}

void set_eff_notes_tex(Korvex& k, SUB_WINDOW_WK& sw, std::uint8_t flag) {
  // Setting bit 1 asks for the neighbour: list 1 becomes flag 3, which loads under the evidence
  // names. The cursor slot's flag must hold the direction first.
  const auto f = static_cast<std::uint8_t>((flag & 1) | 2);
  set_icn_tex(k, sw, f);
  set_note_tex(k, sw, f);
  set_nolb_tex(k, sw, f);
}

void set_finger_tex(Korvex& k, SUB_WINDOW_WK& sw, std::uint8_t flag, unsigned cursor) {
  if (cursor >= tb::fingerTexTbl.size()) {
    plat::LogError("print list slot " + std::to_string(cursor) + " does not exist; nothing is loaded");
    return;
  }
  // The bound above comes from fingerTexTbl alone, so footTexTbl must be at least as long.
  const auto& keys = sw.Top().Rno_3 < 4 ? tb::fingerTexTbl : tb::footTexTbl;
  Load(k, keys[cursor], tb::icn_tex_name_tbl[flag == 0 ? 0 : 1]);
}

// True when the selected entry's row has a nonzero type or objid. An empty slot is judged by row
// 0.
bool CheckSetumei(const Korvex& k, SUB_WINDOW_WK& sw) {
  const int list = CurrentList(sw);
  const auto& row =
      NoteRow(k, NoteEntry(k, list, NotePage(sw, list) * NOTE_PAGE_ENTRIES + NoteCursor(sw, list)));
  return row.type != 0 || row.objid != 0;
}

namespace {
void PagePoly(Korvex& k, int poly, int x, int y) {
  using kx::graphics::KorvexPoly;
  constexpr int R = KorvexPoly::ROW;
  k.Poly.DispPolyCommon(poly, static_cast<float>(x), static_cast<float>(y), 0x7000, R, R, 0, 0, 0, 4096, R, R, R, R,
                        31, R, R, R, false, -1, false);
}
}  // namespace

// The depth and palette arguments are ignored; flag 0 draws nothing.
void disp_poly_page_l(Korvex& k, int x, int y, int, int, int flag) {
  if (flag != 0) PagePoly(k, static_cast<int>(tb::TP_NEXT_PAGE_LEFT_TRI), x, y);
}
void disp_poly_page_r(Korvex& k, int x, int y, int, int, int flag) {
  if (flag != 0) PagePoly(k, static_cast<int>(tb::TP_NEXT_PAGE_RIGHT_TRI), x, y);
}

// sp_id also indexes tp_poly_info_tbl, so it must lie within that table.
void dispCursorPoly3(Korvex& k, int x, int y, const tb::SW_3D_POLY& poly) {
  dispPanelPoly3(k, x, y, poly.rect.w, poly.rect.h, poly, tb::tp_poly_info_tbl[static_cast<std::size_t>(poly.sp_id)]);
}

// Takes only sp_id from poly. The size comes from w and h, so a caller can draw it at a size other
// than poly.rect.
void dispPanelPoly3(Korvex& k, int x, int y, int w, int h, const tb::SW_3D_POLY& poly,
                    const tb::TOUCH_PANEL_POLY_INFO& info) {
  using kx::graphics::KorvexPoly;
  constexpr int R = KorvexPoly::ROW;
  k.Poly.DispPolyCommon(poly.sp_id, static_cast<float>(x), static_cast<float>(y), 0x4000, w, h, 0, 0, 0, 4096, info.u,
                        info.v, info.w, info.h, 31, R, R, R, false, -1, false);
}

}  // namespace kx::subwindow
