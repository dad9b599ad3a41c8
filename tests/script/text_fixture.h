#pragma once
// The script fixture with the text engine's outside steps recorded: the automatic-save
// requests, the arrow's place, the window set-ups and colour changes.
#include <optional>
#include <utility>
#include <vector>

#include "engine/sub_window_req.h"
#include "tests/script/interp_fixture.h"

namespace kxtest {

constexpr std::uint16_t NEWLINE = 0x01, PAGE = 0x02, COLOR = 0x03, KEY_WAIT = 0x04, CHOICE_OPEN = 0x07,
                        CHOICE2 = 0x08, CHOICE3 = 0x09, PAGE_JUMP = 0x0a, SPEED = 0x0b, WAIT = 0x0c,
                        SPEAKER = 0x0e, END_TEXT = 0x15, WINDOW = 0x1c, NEW_PAGE = 0x2e, END_FRAME = 0x53;

class TextEngine : public ScriptEngine {
 public:
  // Recorded; with takeSnapshot the engine's own snapshot and re-entry rewrite run too, the
  // write to the worker stays out.
  void RequestAutoSave(int type) override {
    autoSaves.push_back(type);
    if (takeSnapshot) snapshotRewritten.push_back(autoSaveLinks.TakeSnapshot());
  }
  bool takeSnapshot = false;
  std::vector<bool> snapshotRewritten;
  void Mess_yajirusi_place(const MESSAGE_WK&, std::int32_t x, std::int32_t y) override { arrow = {x, y}; }
  void Mess_window_set(std::uint32_t type) override { windowSets.push_back(type); }
  void Mess_win_name_set(MESSAGE_WK&, std::uint32_t name_no, std::uint32_t name_set) override {
    names.push_back({name_no, name_set});
  }
  void ChangeCharacterColorAll(std::uint8_t from, std::uint8_t to) override { recolours.push_back({from, to}); }
  void LockUiInput(bool lock) override { locks.push_back(lock); }
  void SetOffsetMessageManager(float x, float y) override { offset = {x, y}; }
  std::vector<int> autoSaves;
  std::optional<std::pair<int, int>> arrow;
  std::vector<std::uint32_t> windowSets;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> names;
  std::vector<std::pair<int, int>> recolours;
  std::vector<bool> locks;
  std::optional<std::pair<float, float>> offset;
};

class TextTest : public ScriptTest {
 protected:
  void SetUp() override {
    auto e = std::make_unique<TextEngine>();
    t = e.get();
    k = std::move(e);
    k->MessageConstruction();
    k->Gwk.Mess_move_flag = 1;
    k->Gwk.gauge_hp = 80;
  }
  int glyphs() const { return t->glyphs(); }
  // Frames until the window rests at a page wait (at most 50).
  void RunToPageWait() {
    for (int i = 0; i < 50 && (W().status & Korvex::MES_ST_RT_WAIT) == 0; ++i) Frame();
    ASSERT_NE(W().status & Korvex::MES_ST_RT_WAIT, 0u);
  }
  // One frame with A newly pressed, then released.
  void PressKey(std::uint16_t key) {
    k->Joy.trg = key;
    k->Joy.on = key;
    Frame();
    k->Joy.trg = 0;
    k->Joy.on = 0;
  }
  void PressA() { PressKey(Korvex::PAD_BUTTON_A); }
  TextEngine* t = nullptr;
};

}  // namespace kxtest
