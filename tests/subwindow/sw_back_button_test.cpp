// The back buttons' handler: the exit request of the window on top, or B.
#include <gtest/gtest.h>

#include <string>

#include "engine/sub_window_req.h"
#include "subwindow/sw_back_button.h"
#include "tests/subwindow/sw_fixture.h"

namespace kxtest {
namespace {

using namespace kx::engine;

// Calls the touch handler by its registered name with a chosen window on top, then looks at the
// two places its answer can land: an exit request in req, or B in fake_flag. Each case fixes both,
// so a window that asks for its exit must not press B as well, and one that presses B must leave
// no request.
struct BackCase {
  const char* name;
  std::uint8_t top;
  std::uint8_t gameRno3;
  std::uint32_t status;
  std::uint8_t req;  // 0: none
  bool pressesB;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the bytes of
// the case.
void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }

class BackButton : public SubWindowTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackButton, AsksForTheExitOrPressesB) {
  const auto& c = GetParam();
  sw().Top().Rno_0 = c.top;
  k().Gwk.Rno_3 = c.gameRno3;
  k().Gwk.Status_flag[0] = c.status;
  k().CallTpHandler("TpTouchBackButton");
  EXPECT_EQ(sw().req, c.req);
  EXPECT_EQ((k().TpWk.fake_flag & Korvex::PAD_BUTTON_B) != 0, c.pressesB) << "B is pressed through the fake keys";
}

// Only the SW_STATUS rows vary the game step and the flags. Step 0 without flags asks for the exit
// and step 3 presses B. At step 1, STSF_SITEKI gives neither answer, while STSF_SITEKI_SLOCK
// presses B at step 0 as well as at step 1.
INSTANTIATE_TEST_SUITE_P(
    Windows, BackButton,
    ::testing::Values(BackCase{"Move", SW_MOVE, 0, 0, SW_REQ_MOVE_EXIT, false},
                      BackCase{"Talk", SW_TALK, 0, 0, SW_REQ_TALK_EXIT, false},
                      BackCase{"Detail", SW_STATUS_DETAIL, 0, 0, SW_REQ_STATUS_SETU_EXIT, false},
                      BackCase{"Examination3d", SW_STATUS_3D, 0, 0, SW_REQ_STATUS_3D_EXIT, false},
                      BackCase{"Luminol", SW_LUMINOL, 0, 0, SW_REQ_LUMINOL_EXIT, false},
                      BackCase{"Finger", 17, 0, 0, SW_REQ_FINGER_EXIT, false},
                      BackCase{"Mixer", 33, 0, 0, SW_REQ_MIXER_EXIT, false},
                      BackCase{"CourtRecord", SW_STATUS, 0, 0, SW_REQ_STATUS_EXIT, false},
                      BackCase{"CourtRecordAfterAnAddition", SW_STATUS, 3, 0, 0, true},
                      BackCase{"CourtRecordPresentingWhilePointingOut", SW_STATUS, 1, Korvex::STSF_SITEKI, 0, false},
                      BackCase{"CourtRecordPresentingToALock", SW_STATUS, 1, Korvex::STSF_SITEKI_SLOCK, 0, true},
                      BackCase{"CourtRecordToALock", SW_STATUS, 0, Korvex::STSF_SITEKI_SLOCK, 0, true},
                      BackCase{"AnyOtherWindow", SW_HOUTEI, 0, 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kxtest
