// The court-record and item-window opcodes on small scripts: adding, removing and replacing
// evidence and profiles, the added display, and the item window's opening and closing holds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/script/opcode_fixture.h"

namespace kxtest {
namespace {

using Calls = std::vector<std::string>;
using File = std::array<std::uint8_t, 32>;
// Flag bits above the id in an operand. NAME picks the profiles instead of the evidence; DISP asks
// for the added display in 0x17 and 0x19, but for a sound in 0x18. NAME | DISP | 9 is 0xC009:
// profile 9, with its display.
constexpr std::uint16_t NAME = 0x8000, DISP = 0x4000;

// Builds a whole 32-byte file with 255, the empty mark, in the slots not given, so comparing files
// also checks that nothing was written further on. Takes at most 32 ids; a 255 among them makes a
// gap.
File FileOf(std::initializer_list<std::uint8_t> ids) {
  File f;
  f.fill(255);
  std::copy(ids.begin(), ids.end(), f.begin());
  return f;
}

class NoteTest : public OpcodeTest {
 protected:
  // Also called by hand at the top of the case loops, so that each case begins with a new engine
  // and these same files. The counts must match the entries, because the search for an id stops at
  // the count.
  void SetUp() override {
    OpcodeTest::SetUp();
    k->St.item_file = FileOf({3, 5, 8});
    k->St.item_page_max = 3;
    k->St.name_file = FileOf({1, 2});
    k->St.name_page_max = 2;
    k->Gwk.Rno_0 = Korvex::RNO0_TANTEI;
    // Not 0, so the backed-up value can be told from the 0 that the added display starts with.
    k->Gwk.Rno_1 = 2;
  }
};

TEST_F(NoteTest, AddStoresANewIdAfterTheLastEntry) {
  struct Case {
    const char* name;
    std::uint16_t a;
    File items, names;
    std::uint8_t itemCount, nameCount;
  };
  // Only the low byte is the id: 0x1209 stores 9, and 0x0105 is taken for the 5 already there. A
  // duplicate is looked for in the chosen file alone, so profile 3 goes in although evidence 3
  // exists.
  const std::vector<Case> cases{
      {"Evidence", 9, FileOf({3, 5, 8, 9}), FileOf({1, 2}), 4, 2},
      {"Profile", NAME | 9, FileOf({3, 5, 8}), FileOf({1, 2, 9}), 3, 3},
      {"IdBitsAboveTheByteAreNotStored", 0x1209, FileOf({3, 5, 8, 9}), FileOf({1, 2}), 4, 2},
      {"AlreadyInTheFile", 5, FileOf({3, 5, 8}), FileOf({1, 2}), 3, 2},
      {"SameLowByteIsTheSameEntry", 0x0105, FileOf({3, 5, 8}), FileOf({1, 2}), 3, 2},
      {"InTheOtherFileOnly", NAME | 3, FileOf({3, 5, 8}), FileOf({1, 2, 3}), 3, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // The add returns 1 whether or not it stored anything, and steps over its operand in both
    // cases. Removing and replacing return 0.
    EXPECT_EQ(Run({0x17, c.a}), 1u);
    EXPECT_EQ(Stepped(), 2);
    EXPECT_EQ(k->St.item_file, c.items);
    EXPECT_EQ(k->St.name_file, c.names);
    EXPECT_EQ(k->St.item_page_max, c.itemCount);
    EXPECT_EQ(k->St.name_page_max, c.nameCount);
    EXPECT_EQ(k->Gwk.Rno_0, Korvex::RNO0_TANTEI);  // no added display asked
  }
}

TEST_F(NoteTest, AddedDisplayStartsOnlyForANewEntry) {
  struct Case {
    const char* name;
    std::uint16_t a;
    bool starts;
  };
  const std::vector<Case> cases{{"NewEvidence", DISP | 9, true},
                                {"NewProfile", NAME | DISP | 9, true},
                                {"AlreadyPresent", DISP | 5, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // A marker: a display that starts writes 0 over it, for evidence and profile alike, and one
    // that does not leaves the 7.
    k->Gwk.Get_note_file = 7;
    k->Gwk.Get_note_id = 0;
    Run({0x17, c.a});
    if (!c.starts) {
      EXPECT_EQ(k->Gwk.Rno_0, Korvex::RNO0_TANTEI);
      EXPECT_EQ(k->Gwk.Get_note_file, 7);
      continue;
    }
    EXPECT_EQ(k->Gwk.Get_note_id, 9);
    EXPECT_EQ(k->Gwk.Get_note_file, 0);
    EXPECT_EQ(k->Gwk.Rno_0, Korvex::RNO0_NOTE_ADD_DISP);
    EXPECT_EQ(k->Gwk.Rno_1, 0);
    EXPECT_EQ(k->Gwk.Rno_0_bk, Korvex::RNO0_TANTEI);
    EXPECT_EQ(k->Gwk.Rno_1_bk, 2);
  }
}

// The display's exit restores the backed-up routine: a second display asked for while the first
// runs must not back up the display itself, or the game would never leave it.
TEST_F(NoteTest, SecondAddedDisplayStillReturnsToTheRoutineThatRan) {
  // Each second script acts on what the first left behind. Evidence 9 is in the file by then,
  // which is what lets AddThenReplace find it.
  struct Case {
    const char* name;
    std::vector<std::uint16_t> second;
    std::uint8_t shown;
  };
  const std::vector<Case> cases{{"AddThenAdd", {0x17, DISP | 10}, 10},
                                {"AddThenReplace", {0x19, 9, DISP | 11}, 11},
                                {"AddThenAddAProfile", {0x17, NAME | DISP | 4}, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Run({0x17, DISP | 9});
    ASSERT_EQ(k->Gwk.Rno_0, Korvex::RNO0_NOTE_ADD_DISP);
    k->Gwk.Rno_1 = 1;  // the display is under way
    // Loads a new script on the same engine, with the display still the current routine. Backing
    // up at this point would put RNO0_NOTE_ADD_DISP into Rno_0_bk, and the restore below would
    // lead back into the display.
    Run(c.second);
    EXPECT_EQ(k->Gwk.Get_note_id, c.shown);
    EXPECT_EQ(k->Gwk.Rno_0, Korvex::RNO0_NOTE_ADD_DISP);
    EXPECT_EQ(k->Gwk.Rno_1, 0);  // shown from its start
    EXPECT_EQ(k->Gwk.Rno_0_bk, Korvex::RNO0_TANTEI);
    EXPECT_EQ(k->Gwk.Rno_1_bk, 2);
    k->SET_RNO_FromBackUp();  // the display's exit
    EXPECT_EQ(k->Gwk.Rno_0, Korvex::RNO0_TANTEI);
  }
}

TEST_F(NoteTest, FullFileTakesNothing) {
  File full;
  // The ids run from 100 to 131, so 9 is not a duplicate and only the lack of an empty slot can
  // refuse it.
  for (std::size_t i = 0; i < full.size(); ++i) full[i] = static_cast<std::uint8_t>(100 + i);
  k->St.item_file = full;
  k->St.item_page_max = 32;
  EXPECT_EQ(Run({0x17, DISP | 9}), 1u);
  EXPECT_EQ(k->St.item_file, full);
  EXPECT_EQ(k->St.item_page_max, 32);
  EXPECT_EQ(k->Gwk.Rno_0, Korvex::RNO0_TANTEI);
}

// 255 would read as an empty slot if stored, and the other ids lie past their tables. Each is
// refused with one error and without a display, yet the operands are stepped over, so the script
// goes on at its next opcode. Evidence 5 is present, so the replacements fail on the new id alone.
TEST_F(NoteTest, IdsThatNameNoEntryAreNeverStored) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> words;
    int stepped;
  };
  const std::vector<Case> cases{{"AddTheEmptyMark", {0x17, DISP | 255}, 2},
                                {"AddPastTheTable", {0x17, NAME | 244}, 2},
                                {"ReplaceByTheEmptyMark", {0x19, 5, 255}, 3},
                                {"ReplaceByAnIdPastTheTable", {0x19, 5, DISP | 250}, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ErrorCount errors;
    Run(c.words);
    EXPECT_EQ(Stepped(), c.stepped);
    EXPECT_EQ(k->St.item_file, FileOf({3, 5, 8}));
    EXPECT_EQ(k->St.name_file, FileOf({1, 2}));
    EXPECT_EQ(k->St.item_page_max, 3);
    EXPECT_EQ(k->St.name_page_max, 2);
    EXPECT_EQ(k->Gwk.Rno_0, Korvex::RNO0_TANTEI);
    EXPECT_EQ(errors.count, 1);
  }
}

TEST_F(NoteTest, RemoveCompactsBothFilesAndMaySound) {
  struct Case {
    const char* name;
    std::uint16_t a;
    File items, names;
    std::uint8_t itemCount, nameCount;
    Calls calls;
  };
  // The profiles hold a gap the removal's sort closes.
  const std::vector<Case> cases{
      {"Evidence", 5, FileOf({3, 8}), FileOf({1, 2, 4}), 2, 3, {}},
      {"ProfileWithSound", NAME | DISP | 1, FileOf({3, 5, 8}), FileOf({2, 4}), 3, 2, {"se 12"}},
      {"MissingIdStillSounds", DISP | 77, FileOf({3, 5, 8}), FileOf({1, 255, 2, 4}), 3, 3, {"se 12"}},
      {"MissingIdSilent", 77, FileOf({3, 5, 8}), FileOf({1, 255, 2, 4}), 3, 3, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    k->St.name_file = FileOf({1, 255, 2, 4});
    k->St.name_page_max = 3;
    e->calls.clear();
    EXPECT_EQ(Run({0x18, c.a}), 0u);
    EXPECT_EQ(Stepped(), 2);
    EXPECT_EQ(k->St.item_file, c.items);
    EXPECT_EQ(k->St.name_file, c.names);
    EXPECT_EQ(k->St.item_page_max, c.itemCount);
    EXPECT_EQ(k->St.name_page_max, c.nameCount);
    EXPECT_EQ(e->calls, c.calls);
  }
}

TEST_F(NoteTest, EntriesPastTheCountAreNotFound) {
  // 8 lies past the count, as after an entry added without its count.
  k->St.item_page_max = 2;
  // Two slots are searched, so 8 in slot 2 is missed while 5 is found at slot 1. The id is taken
  // without its upper bits, which is why 0x8002 finds profile 2.
  EXPECT_EQ(k->note_item_check(0, 8), -1);
  EXPECT_EQ(k->note_item_check(0, 5), 1);
  EXPECT_EQ(k->note_item_check(1, 2), 1);
  EXPECT_EQ(k->note_item_check(1, 0x8002), 1);
  // The free slot is found by its empty mark and not from the count: with a count of 2 the answer
  // is still 3, so the 8 would not be overwritten.
  EXPECT_EQ(k->note_space_check(0), 3);
  EXPECT_EQ(k->note_space_check(1), 2);
  Run({0x18, 8});
  EXPECT_EQ(k->St.item_file, FileOf({3, 5, 8}));
}

TEST_F(NoteTest, ReplaceKeepsThePlaceAndMayStartTheAddedDisplay) {
  struct Case {
    const char* name;
    std::uint16_t a1, a2;
    File items, names;
    bool display;
  };
  // The first word's NAME bit decides the file and the second word's is ignored: 2 gives way to 41
  // among the profiles though 41 comes without the bit. DISP counts in the second word, and only
  // if the old id was found.
  const std::vector<Case> cases{
      {"Evidence", 5, 40, FileOf({3, 40, 8}), FileOf({1, 2}), false},
      {"ProfileWithDisplay", NAME | 2, DISP | 41, FileOf({3, 5, 8}), FileOf({1, 41}), true},
      {"TheFileIsTheFirstWords", NAME | 1, 0x8000 | 42, FileOf({3, 5, 8}), FileOf({42, 2}), false},
      {"MissingIdReplacesNothing", 6, DISP | 40, FileOf({3, 5, 8}), FileOf({1, 2}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    EXPECT_EQ(Run({0x19, c.a1, c.a2}), 0u);
    EXPECT_EQ(Stepped(), 3);
    EXPECT_EQ(k->St.item_file, c.items);
    EXPECT_EQ(k->St.name_file, c.names);
    EXPECT_EQ(k->St.item_page_max, 3);
    EXPECT_EQ(k->St.name_page_max, 2);
    EXPECT_EQ(k->Gwk.Rno_0, c.display ? Korvex::RNO0_NOTE_ADD_DISP : Korvex::RNO0_TANTEI);
    if (c.display) {
      EXPECT_EQ(k->Gwk.Get_note_id, 41);
    }
  }
}

TEST_F(NoteTest, SortCompactsInOrderAndCounts) {
  kx::engine::STATUS_WK st;
  // Sorting here means closing gaps: 7, 3, 9 keep their order and are not put in order of id. The
  // counts are made anew from the entries, so the wrong 30 becomes 3 and the 4 of an empty file
  // becomes 0.
  st.item_file = FileOf({255, 7, 255, 255, 3, 9});
  st.item_page_max = 30;
  st.name_file = FileOf({});
  st.name_page_max = 4;
  Korvex::note_sort(st);
  EXPECT_EQ(st.item_file, FileOf({7, 3, 9}));
  EXPECT_EQ(st.item_page_max, 3);
  EXPECT_EQ(st.name_file, FileOf({}));
  EXPECT_EQ(st.name_page_max, 0);
}

// The window frames a hold lasts: Step until the cursor moves.
int HeldFrames(const std::function<std::uint32_t()>& step, const std::function<int()>& stepped) {
  // The call that moves the cursor ends the loop and is not counted, though it has run. The limit
  // of 100 keeps an opcode that never moves on from hanging the test.
  int held = 0;
  while (step() == 1 && stepped() == 0 && held < 100) ++held;
  return held;
}

TEST_F(NoteTest, ItemWindowOpensAndClosesWithASixteenFrameHold) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> words;
    int window;
    std::uint8_t rno, type, id, pos;
    int stepped;
  };
  // The operand's low byte is the id and its high byte the side: 0x0121 is id 0x21 on the right.
  // Closing has no operand and leaves type, id and side at the 9 set below.
  const std::vector<Case> cases{
      {"OpenOnTheLeft", {0x13, 0x0021}, 0, Korvex::RNO_ITEM_WIN_OPEN, 0, 0x21, 0, 2},
      {"OpenOnTheRight", {0x13, 0x0121}, 0, Korvex::RNO_ITEM_WIN_OPEN, 0, 0x21, 1, 2},
      {"OpenInTheEventWindow", {0x13, 0x0105}, 1, Korvex::RNO_ITEM_WIN_OPEN, 0, 5, 1, 2},
      {"Close", {0x14}, 0, Korvex::RNO_ITEM_WIN_CLOSE, 9, 9, 9, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.words, c.window);
    W().Item_type = W().Item_id = W().Item_pos_x = 9;
    W().Item_rno_0 = 0;
    W().meswk = 0;
    e->calls.clear();
    EXPECT_EQ(Step(), 1u);
    EXPECT_EQ(W().Item_rno_0, c.rno);
    EXPECT_EQ(W().Item_type, c.type);
    EXPECT_EQ(W().Item_id, c.id);
    EXPECT_EQ(W().Item_pos_x, c.pos);
    W().Item_rno_0 = 4;  // the window's routine takes it on
    const int held = HeldFrames([&] { return Step(); }, [&] { return Stepped(); });
    // The Step above was the first held frame and HeldFrames counts the other 15; the next call
    // moves on.
    EXPECT_EQ(held + 1, 16);
    EXPECT_EQ(Stepped(), c.stepped);
    EXPECT_EQ(W().Item_rno_0, 4);  // set on the first frame only
    EXPECT_EQ(e->calls, Calls{"se 9"});
  }
}

TEST_F(NoteTest, ItemWindowWaitsForTheNoteAddedRoutineInTheMainWindowOnly) {
  k->Gwk.Rno_0 = Korvex::RNO0_NOTE_ADD_DISP;
  Start({0x13, 0x21});
  // 40 frames are more than the hold of 16, so it is the display that keeps the script here. No
  // sound, no window step and no change to meswk may come from the wait.
  for (int i = 0; i < 40; ++i) EXPECT_EQ(Step(), 1u);
  EXPECT_EQ(W().Item_rno_0, 0);
  EXPECT_EQ(W().meswk, 0);
  EXPECT_TRUE(e->calls.empty());
  k->Gwk.Rno_0 = Korvex::RNO0_TANTEI;
  EXPECT_EQ(Step(), 1u);
  EXPECT_EQ(W().Item_rno_0, Korvex::RNO_ITEM_WIN_OPEN);

  k->Gwk.Rno_0 = Korvex::RNO0_NOTE_ADD_DISP;
  // The same display is running, but the event window does not wait for it and opens on its first
  // frame.
  Start({0x13, 0x21}, 1);
  EXPECT_EQ(Step(), 1u);
  EXPECT_EQ(W().Item_rno_0, Korvex::RNO_ITEM_WIN_OPEN);
}

TEST_F(NoteTest, WithTheWindowsOwnStepTheCloseHoldsUntilTheFrameHasShut) {
  constexpr std::uint16_t END_FRAME = 0x53;
  LoadScenario({{0x13, 0x0021, 0x14, END_FRAME, END_FRAME}});
  k->Obj.Obj_init();
  k->Message_set(128);
  int openLeft = 0, closeLeft = 0;
  std::uint8_t statusBeforeClose = 0, widthBeforeClose = 0;
  for (int f = 1; f <= 80 && closeLeft == 0; ++f) {
    // Taken before the frame runs, so that on the frame where the script reaches 0x14 they still
    // show the window as the opening left it.
    const std::uint8_t status = W().Item_win_status, width = static_cast<std::uint8_t>(W().Item_win_width);
    // As in the game's frame: the script first, then the item window's step.
    Frame();
    k->Item_disp_main();
    // Word counts from 1: 0x13 and its operand are words 1 and 2, 0x14 is word 3, and 4 means the
    // close is done.
    if (openLeft == 0 && Word() >= 3) {  // on 0x14
      openLeft = f;
      statusBeforeClose = status;
      widthBeforeClose = width;
    }
    if (Word() >= 4) closeLeft = f;
  }
  // Open: 16 frames on the opcode, the frame fully open by then.
  EXPECT_EQ(openLeft, 17);
  EXPECT_EQ(statusBeforeClose, Korvex::ITEM_WIN_ST_OPENED);
  EXPECT_EQ(widthBeforeClose, 8);
  // Close: the script reads nothing for the 8 frames the frame still takes to shut, and holds on
  // the opcode for 16 frames besides.
  EXPECT_EQ(closeLeft, 17 + 8 + 16);
  EXPECT_EQ(W().Item_rno_0, Korvex::RNO_ITEM_WIN_NO_DISP);
  EXPECT_EQ(W().Item_win_status, Korvex::ITEM_WIN_ST_CLOSED);
  EXPECT_EQ(e->calls, (Calls{"se 9", "se 9"}));
}

TEST_F(NoteTest, TwoItemWindowsInARowEachOpen) {
  LoadScenario({{0x13, 0x0021, 0x13, 0x0107, 0x53, 0x53}});
  k->Message_set(128);
  std::vector<std::uint8_t> opened;
  for (int f = 0; f < 60; ++f) {
    Frame();
    if (W().Item_rno_0 == Korvex::RNO_ITEM_WIN_OPEN) {
      opened.push_back(W().Item_id);
      // Stands in for the window's routine taking the request. Without it the step would stay at
      // open and the same window would be noted again on each frame of its hold.
      W().Item_rno_0 = 4;
    }
  }
  EXPECT_EQ(opened, (std::vector<std::uint8_t>{0x21, 7}));
}

TEST_F(NoteTest, StandInScriptAddsShowsReplacesAndRemoves) {
  constexpr std::uint16_t END_FRAME = 0x53;
  // Add evidence 9 with its display, show it in the item window once the display ends, close
  // the window, put 10 in its place, add profile 4 and remove evidence 3 with its sound.
  LoadScenario({{0x17, DISP | 9, 0x13, 9, 0x14, 0x19, 9, 10, 0x17, NAME | 4, 0x18, DISP | 3, END_FRAME, END_FRAME}});
  k->Message_set(128);
  Frame();
  EXPECT_EQ(k->Gwk.Rno_0, Korvex::RNO0_NOTE_ADD_DISP);
  Frames(5);
  // Word 3 is 0x13, the first opcode after the add and its operand.
  EXPECT_EQ(Word(), 3);  // the item window waits for the display
  EXPECT_EQ(W().Item_rno_0, 0);
  Korvex::SET_RNO_0123(k->Gwk, Korvex::RNO0_TANTEI, 0, 0, 0);  // the display ends
  std::vector<std::uint8_t> steps;
  for (int f = 0; f < 60 && Word() < 14; ++f) {
    Frame();
    // Read before the lines below move the step on, and noted only when it differs from the last,
    // so the list holds each step once however many frames it lasted.
    const std::uint8_t step = W().Item_rno_0;
    if (steps.empty() || steps.back() != step) steps.push_back(step);
    // The window's routine opens it to its shown step and closes it away; the script waits meanwhile.
    if (step == Korvex::RNO_ITEM_WIN_OPEN) W().Item_rno_0 = Korvex::RNO_ITEM_WIN_DISP_OPEN;
    if (step == Korvex::RNO_ITEM_WIN_CLOSE) W().Item_rno_0 = Korvex::RNO_ITEM_WIN_NO_DISP;
  }
  EXPECT_EQ(Word(), 14);
  EXPECT_EQ(steps, (std::vector<std::uint8_t>{Korvex::RNO_ITEM_WIN_OPEN, Korvex::RNO_ITEM_WIN_DISP_OPEN,
                                               Korvex::RNO_ITEM_WIN_CLOSE, Korvex::RNO_ITEM_WIN_NO_DISP}));
  // The evidence goes 3, 5, 8, then 3, 5, 8, 9, then 3, 5, 8, 10, and without the 3 it is 5, 8,
  // 10, a count of 3 again.
  EXPECT_EQ(k->St.item_file, FileOf({5, 8, 10}));
  EXPECT_EQ(k->St.item_page_max, 3);
  EXPECT_EQ(k->St.name_file, FileOf({1, 2, 4}));
  EXPECT_EQ(k->St.name_page_max, 3);
  // One sound each for opening, closing and the removal; adding and replacing ask for none.
  EXPECT_EQ(e->calls, (Calls{"se 9", "se 9", "se 12"}));
}

TEST_F(NoteTest, FaceWindowOpensOnEitherSideOrCloses) {
  struct Case {
    const char* name;
    std::uint16_t a1;
    std::uint8_t rno, type, pos;
    std::uint16_t id2;
  };
  // The first operand is 0 for left, 1 for right and 2 for closing; 3 changes nothing. The second
  // goes to Item_id2 only when opening. Type 1 sets this window apart from the item window of
  // 0x13, which has type 0.
  const std::vector<Case> cases{{"FaceOnTheLeft", 0, Korvex::RNO_ITEM_WIN_OPEN, 1, 0, 12},
                                {"FaceOnTheRight", 1, Korvex::RNO_ITEM_WIN_OPEN, 1, 1, 12},
                                {"Close", 2, Korvex::RNO_ITEM_WIN_CLOSE, 9, 9, 9},
                                {"OtherChangesNothing", 3, 4, 9, 9, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start({0x76, c.a1, 12});
    W().Item_rno_0 = 4;
    W().Item_type = W().Item_pos_x = 9;
    W().Item_id2 = 9;
    // Returns 0 and passes its three words on the first call, with no 16-frame hold like that of
    // 0x13 and 0x14.
    EXPECT_EQ(Step(), 0u);
    EXPECT_EQ(Stepped(), 3);
    EXPECT_EQ(W().Item_rno_0, c.rno);
    EXPECT_EQ(W().Item_type, c.type);
    EXPECT_EQ(W().Item_pos_x, c.pos);
    EXPECT_EQ(W().Item_id2, c.id2);
  }
}

}  // namespace
}  // namespace kxtest
