// The button sets: which buttons each button request wants on screen, by the windows under
// the top and the wide backgrounds' positions.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/sub_window_req.h"
#include "subwindow/sw_obj_info.h"
#include "tables/engine/engine_state.h"
#include "tests/subwindow/sw_fixture.h"

namespace kxtest {
namespace {

using namespace kx::engine;
using namespace kx::subwindow;

// Checks how SetObjDispFlag turns a request number into two bits per button: SW_OBJ_FLAG_DISP for
// wanted now, and SW_OBJ_FLAG_DISP_PREV for wanted before. A case may first change the windows or
// backgrounds; the test then seeds the flags with a known pattern, makes the request once and
// compares both bits over all buttons. The fixture borrows two entries of the shared background
// attributes and must give them back.
constexpr std::uint16_t kWideBg = 280, kPlainBg = 281;  // background numbers the test gives attributes

struct SetCase {
  const char* name;
  int req;
  std::function<void(Korvex&)> setup;  // none: a court window over nothing, plain backgrounds
  std::set<int> wanted;                // buttons with bit 1 afterwards
  // These are seeded as wanted, so they would end with bit 2 set if the request did not clear it.
  std::set<int> prevCleared = {};      // buttons whose bit 2 the set clears
};

void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

// Puts the window at level 0 with SW_SELECT on top of it, for requests whose buttons depend on
// what lies underneath.
void Below(Korvex& k, std::uint8_t window) {
  k.SwWk.Rtn[0].Rno_0 = window;
  k.SwWk.stack = 1;
  k.SwWk.Rtn[1].Rno_0 = SW_SELECT;
}
// Makes background 0 wide at position x; requests 5 and 6 choose their arrow from it. x is
// captured by value, because the returned function runs after this call has ended.
std::function<void(Korvex&)> StoryWideAt(std::int16_t x) {
  return [x](Korvex& k) { k.Bgwk[0].Bg256_no = kWideBg, k.Bgwk[0].Bg256_pos_x = x; };
}
// The same for background 1, which requests 16 and 27 look at.
std::function<void(Korvex&)> TouchWideAt(std::int16_t x) {
  return [x](Korvex& k) { k.Bgwk[1].Bg256_no = kWideBg, k.Bgwk[1].Bg256_pos_x = x; };
}
// Swaps button 26 for 25 in requests 9, 11 and 34; in request 11 it also swaps 6 for 15.
void Profiles(Korvex& k) { k.SwWk.note.current_mode = 1; }

class ButtonSet : public SubWindowTest, public ::testing::WithParamInterface<SetCase> {
 protected:
  void SetUp() override {
    SubWindowTest::SetUp();
    auto& attr = kx::tables::EngineTables().bgAttrBuff;
    // The table is not part of the engine the fixture builds, so the old values are kept here for
    // TearDown to put back.
    keep_ = {attr[kWideBg], attr[kPlainBg]};
    attr[kWideBg] = 1;  // twice the screen's width
    attr[kPlainBg] = 0;
    // All three background numbers start out plain, so an arrow can only come from a case that
    // makes one of them wide.
    k().Bgwk[0].Bg256_no = k().Bgwk[1].Bg256_no = kPlainBg;
    sw().sw_bg_no = kPlainBg;
  }
  void TearDown() override {
    auto& attr = kx::tables::EngineTables().bgAttrBuff;
    attr[kWideBg] = keep_.first, attr[kPlainBg] = keep_.second;
    SubWindowTest::TearDown();
  }

 private:
  std::pair<std::uint32_t, std::uint32_t> keep_;
};

TEST_P(ButtonSet, WantsItsButtons) {
  const auto& c = GetParam();
  if (c.setup) c.setup(k());
  // Buttons 0 and 11 (and the arrows the set shows at once) were wanted; every other button
  // shows bit 2 before the request.
  std::set<int> before = {0, 11};
  // Without this, bit 2 of such a button would end up clear anyway and the case would prove
  // nothing.
  before.insert(c.prevCleared.begin(), c.prevCleared.end());
  // Every button starts with only bit 2, the opposite of the few set to bit 1 below, so a bit that
  // is not refreshed shows up.
  for (auto& f : sw().obj_flag) f = SW_OBJ_FLAG_DISP_PREV;
  for (int n : before) sw().obj_flag[static_cast<std::size_t>(n)] = SW_OBJ_FLAG_DISP;
  SetObjDispFlag(k(), sw(), c.req);
  std::set<int> wanted;
  for (int n = 0; n < SW_OBJ_NUM; ++n)
    if (sw().obj_flag[static_cast<std::size_t>(n)] & SW_OBJ_FLAG_DISP) wanted.insert(n);
  EXPECT_EQ(wanted, c.wanted);
  for (int n = 0; n < SW_OBJ_NUM; ++n) {
    const bool prev = (sw().obj_flag[static_cast<std::size_t>(n)] & SW_OBJ_FLAG_DISP_PREV) != 0;
    // Bit 2 must end as a copy of the old bit 1, less the cleared buttons. For request 5 at
    // position 0, buttons 0, 8 and 11 were wanted: 0 and 11 end with bit 2, 8 does not.
    EXPECT_EQ(prev, before.contains(n) && !c.prevCleared.contains(n)) << "bit 2 of button " << n;
  }
}

// On a wide background, position 0 wants button 8 and the positions 128 and 256 want 7; at 64,
// request 5 wants neither. Requests without a set, such as 1 or 99, keep the seeded 0 and 11
// wanted, but bit 2 is still refreshed. Requests 22 and 23 drop 11 and keep 0.
const SetCase kSets[] = {
    {"Court", 2, {}, {4, 49}},
    {"Choice", 3, {}, {4, 49}},
    {"ChoiceOverLuminol", 3, [](Korvex& k) { Below(k, SW_LUMINOL); }, {}},
    {"CrossExamination", 4, {}, {14, 13, 49}},
    {"Investigation", 5, {}, {4, 49}},
    {"InvestigationWideAtItsLeftEnd", 5, StoryWideAt(0), {4, 8, 49}, {8}},
    {"InvestigationWideAt128", 5, StoryWideAt(128), {4, 7, 49}, {7}},
    {"InvestigationWideAt256", 5, StoryWideAt(256), {4, 7, 49}, {7}},
    {"InvestigationWideBetween", 5, StoryWideAt(64), {4, 49}},
    {"Inspect", 6, {}, {16, 5, 49}},
    {"InspectWideAtItsLeftEnd", 6, StoryWideAt(0), {16, 5, 49, 8}, {8}},
    {"InspectWideInTheRoomsEvent",
     6,
     [](Korvex& k) {
       // The same background as the case above, which wants button 8; scenario 2 with room 3 takes
       // the arrow away.
       StoryWideAt(0)(k);
       k.Gwk.Scenario = 2, k.Gwk.Room = 3;
     },
     {16, 5, 49}},
    {"Move", 7, {}, {4, 1, 49}},
    {"Talk", 8, {}, {4, 1, 49}},
    {"Present", 9, {}, {1, 11, 26}},
    {"PresentProfiles", 9, Profiles, {1, 11, 25}},
    {"TalkWindow", 10, {}, {4, 49}},
    {"TalkWindowOverLuminol", 10, [](Korvex& k) { Below(k, SW_LUMINOL); }, {49}},
    {"TalkWindowOverCourt", 10, [](Korvex& k) { Below(k, SW_HOUTEI); }, {4}},
    {"CourtRecord", 11, {}, {1, 6, 26}},
    {"CourtRecordProfiles", 11, Profiles, {1, 15, 25}},
    {"Examination3d", 13, {}, {16}},
    {"Point", 14, {}, {2}},
    {"PointWideAtItsLeftEnd",
     14,
     [](Korvex& k) {
       // Request 14 takes the background's number from sw_bg_no but its position from background
       // 1, so both have to be set.
       k.SwWk.sw_bg_no = kWideBg;
       k.Bgwk[1].Bg256_pos_x = 0;
     },
     {8, 2}},
    {"PointWideElsewhere",
     14,
     [](Korvex& k) {
       k.SwWk.sw_bg_no = kWideBg;
       // 40 is enough for button 7 here, although request 5 shows no arrow at 64.
       k.Bgwk[1].Bg256_pos_x = 40;
     },
     {7, 2}},
    {"Luminol", 16, {}, {16}},
    {"LuminolWideAtItsLeftEnd", 16, TouchWideAt(0), {16, 8}},
    {"LuminolWideAt256", 16, TouchWideAt(256), {16, 7}},
    {"NoteSpecialWideAt128", 27, TouchWideAt(128), {16, 7}},
    {"Finger", 17, {}, {37}},
    {"FingerSelect", 18, {}, {16}},
    {"Episode", 19, {}, {1, 18}},
    {"Continue", 20, {}, {16}},
    {"QuestVoice", 21, {}, {}},
    {"AttackVoice0KeepsTheRest", 22, {}, {0}},
    {"AttackVoice1KeepsTheRest", 23, {}, {0}},
    {"Human", 24, {}, {19}},
    {"Point3d", 25, {}, {2}},
    {"VaseShow", 26, {}, {12}},
    {"NoteSpecial2", 28, {}, {16}},
    {"MovieThrustPlay", 29, {}, {2, 5}},
    {"MovieThrustStop", 30, {}, {2, 5}},
    {"Human2", 31, {}, {11, 25}},
    {"LastObjection", 32, {}, {}},
    {"Mixer", 33, {}, {11, 22}},
    {"AttackSecretLock", 34, {}, {21, 11, 26}},
    {"AttackSecretLockProfiles", 34, Profiles, {21, 11, 25}},
    {"Video", 35, {}, {16, 23, 24}},
    {"Ashiato", 36, {}, {19}},
    {"DisplayOff", 37, {}, {}},
    {"Hide", 240, {}, {}},
    {"None", 0, {}, {0, 11}},
    {"Request1", 1, {}, {0, 11}},
    {"Request12", 12, {}, {0, 11}},
    {"Request15", 15, {}, {0, 11}},
    {"UnknownRequest", 99, {}, {0, 11}},
};

// The names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Requests, ButtonSet, ::testing::ValuesIn(kSets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kxtest
