// A library fills the engine's tables from outside through its Install; what no library fills
// keeps idling.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/korvex.h"
#include "tests/script/interp_fixture.h"
#include "tests/support/game_engine.h"

namespace {

using kxtest::ErrorCount;

// What a subsystem library's Install does: one handler in each of the engine's tables.
struct TestLibrary {
  std::vector<std::string> ran;

  // The handlers keep a pointer to this object, so it must neither move nor be destroyed while the
  // engine can still call them. Each writes its own text to the shared list, which shows both
  // which handler ran and in what order.
  void Install(Korvex& k) {
    k.game_proc_tbl[Korvex::RNO0_DEBUG_MENU] = [this](Korvex::GLOBAL_WK&) { ran.push_back("game 16"); };
    k.sub_window_proc_tbl[22] = [this](kx::engine::SUB_WINDOW_WK&) { ran.push_back("sub-window 22"); };
    k.Demo_proc_tbl[2] = [this](Korvex::MESSAGE_WK&) { ran.push_back("demo 2"); };
    k.Ins_change_tbl[3] = [this] { ran.push_back("inspect switch 3"); };
    k.RegisterTpHandler("TpTouchTestLibrary", [this](Korvex&) { ran.push_back("touch"); });
    // This name already has a built-in handler, unlike the one above; registering it again
    // replaces that handler.
    k.RegisterTpHandler("TpTouchBackButton", [this](Korvex&) { ran.push_back("back"); });
    // The text is made from the object's own id, so "program 7" also shows that the handler was
    // given the object being moved.
    k.ObjLinks.SetSceneObjectProgram(7, [this](kx::nitro::OBJ_WORK& w) { ran.push_back("program " + std::to_string(w.id)); });
  }
};

class InstallSlots : public testing::Test {
 protected:
  std::unique_ptr<Korvex> k = kxtest::MakeEngine();
  TestLibrary lib;
};

TEST_F(InstallSlots, FilledRoutineSlotsRunAndEmptyOnesIdle) {
  lib.Install(*k);
  ErrorCount errors;
  struct Case {
    const char* name;
    std::uint8_t rno0;
    std::vector<std::string> ran;
  };
  const std::vector<Case> cases{{"FilledByTheLibrary", Korvex::RNO0_DEBUG_MENU, {"game 16"}},
                                {"LeftEmpty", Korvex::RNO0_FORMAT, {}},
                                {"LeftEmptyEpisodeSelect", Korvex::RNO0_EPISODE_SELECT, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The library serves all the cases, so without this the first case's entry would still be
    // there when the empty slots are checked.
    lib.ran.clear();
    k->Gwk.Rno_0 = c.rno0;
    k->Game_main();
    EXPECT_EQ(lib.ran, c.ran);
    EXPECT_EQ(k->Gwk.Rno_0, c.rno0);  // an idle routine goes nowhere
  }
  EXPECT_EQ(errors.count, 0) << errors.last;
}

TEST_F(InstallSlots, FilledSubWindowSlotRunsAndTheEmptyOneIdles) {
  ErrorCount errors;
  k->SwWk.Top().Rno_0 = 22;
  k->Sub_window_main();  // before the library: the slot holds nothing
  EXPECT_TRUE(lib.ran.empty());
  lib.Install(*k);
  k->Sub_window_main();
  EXPECT_EQ(lib.ran, std::vector<std::string>{"sub-window 22"});
  EXPECT_EQ(errors.count, 0) << errors.last;
}

TEST_F(InstallSlots, ScriptTablesKeepTheLibrarysHandlersOnceTheMessagesAreBuilt) {
  lib.Install(*k);
  // The order matters: the library fills its slots before the messages are built, so construction
  // must add built-in handlers just where a slot is still empty. If it filled every slot, "demo 2"
  // and "inspect switch 3" would be lost.
  k->MessageConstruction();
  ASSERT_TRUE(k->Demo_proc_tbl[2]);
  // op_demo_play picks its handler by op_no, so 2 leads to the library's slot.
  k->Mess.op_no = 2;
  k->op_demo_play(k->Mess);
  k->Ins_change_tbl[3]();
  EXPECT_EQ(lib.ran, (std::vector<std::string>{"demo 2", "inspect switch 3"}));
  // The slots the library left are the built-in ones: present, and doing nothing here.
  for (std::size_t i = 0; i < k->Demo_proc_tbl.size(); ++i) EXPECT_TRUE(k->Demo_proc_tbl[i]) << i;
  for (std::size_t i = 0; i < k->Ins_change_tbl.size(); ++i) {
    ASSERT_TRUE(k->Ins_change_tbl[i]) << i;
    // Slot 3 is passed over because it holds the library's handler, which would add a third entry
    // and break the count below.
    if (i != 3) k->Ins_change_tbl[i]();
  }
  EXPECT_EQ(lib.ran.size(), 2u);
}

TEST_F(InstallSlots, ALibrarysTouchHandlerIsReachedByNameAndTakesABuiltInOnesPlace) {
  EXPECT_FALSE(k->HasTpHandler("TpTouchTestLibrary"));
  // An unknown name is refused here with 0 and no exception. The same call after Install gives 1,
  // and since the arguments are equal the registration alone makes the difference.
  EXPECT_EQ(k->EntryTpCheckRect(0, 0, 0, 10, 10, "TpTouchTestLibrary", 0), 0);  // unknown before the library
  lib.Install(*k);
  EXPECT_TRUE(k->HasTpHandler("TpTouchTestLibrary"));
  EXPECT_EQ(k->EntryTpCheckRect(0, 0, 0, 10, 10, "TpTouchTestLibrary", 0), 1);
  k->CallTpHandler("TpTouchTestLibrary");
  k->CallTpHandler("TpTouchBackButton");
  EXPECT_EQ(lib.ran, (std::vector<std::string>{"touch", "back"}));
  // The built-in handlers nobody replaced still press their keys.
  k->CallTpHandler("TpTouchButtonA");
  EXPECT_EQ(k->Joy.on & Korvex::PAD_BUTTON_A, Korvex::PAD_BUTTON_A);
  // Calling is stricter than entering a rectangle: an unknown name throws. Registration in turn
  // refuses an empty name and an empty function, so a bad handler is caught when it is added and
  // not at the first touch.
  EXPECT_THROW(k->CallTpHandler("TpTouchNobody"), std::runtime_error);
  EXPECT_THROW(k->RegisterTpHandler("", [](Korvex&) {}), std::invalid_argument);
  EXPECT_THROW(k->RegisterTpHandler("TpTouchEmpty", {}), std::invalid_argument);
}

TEST_F(InstallSlots, ASceneObjectRunsTheProgramOfItsIdAndOthersOnlyAnimate) {
  lib.Install(*k);
  struct Case {
    const char* name;
    std::uint8_t id;
    std::vector<std::string> ran;
  };
  // Ids 7 and 8 differ in nothing but the filled slot; the object without a program must pass
  // through SetMove quietly.
  const std::vector<Case> cases{{"Filled", 7, {"program 7"}}, {"Unfilled", 8, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lib.ran.clear();
    kx::nitro::OBJ_WORK w;
    w.id = c.id;
    w.be_flag = 0;  // nothing to draw: only the program step runs
    k->Obj.SetMove(w);
    EXPECT_EQ(lib.ran, c.ran);
  }
}

}  // namespace
