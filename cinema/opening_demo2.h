#pragma once
// The second opening demo: a title card, a spinning 3D wheel coming closer over a zooming
// background, three movies on the touch screen, a long zooming and scrolling picture, the
// rain scene on the story screen and a closing movie with its sounds. Cut 0 moves the script
// to the event window, whose message work carries the record until the rain scene hands it
// back to the main window.
#include <array>
#include <cstdint>
#include <set>
#include <span>
#include <string_view>

#include "cinema/demo_procs.h"
#include "cinema/opening_demo2_wk.h"
#include "cinema/opening_demo_frame.h"
#include "cinema/vx_movie.h"
#include "display/cell/obj_work.h"

class Korvex;

namespace kx::cinema {

class OpeningDemo2 {
 public:
  static constexpr std::uint16_t OP2_INIT = 0, OP2_CUT01 = 1, OP2_CUT02 = 2, OP2_CUT03 = 3, OP2_CUT04 = 4,
                                 OP2_CUT05 = 5, OP2_CUT06 = 6, OP2_CUT07 = 7, OP2_CUT08 = 8, OP2_CUT09 = 9,
                                 OP2_END = 10;
  static constexpr std::uint16_t OBJID_OP2WHEEL = 161, OBJID_OP2RAIN = 162, OBJID_OP2WHEEL2 = 163,
                                 OBJID_OP2PARK = 164, OBJID_OP216_020 = 165, OBJID_OP216_021 = 166,
                                 OBJID_OP216_022 = 167, OBJID_OP216_023 = 168, OBJID_OP2_SND = 208;
  static constexpr std::uint32_t CUT00_WAIT = 60, CUT01_WAIT = 100, CUT01_FADE_SPEED = 4;
  static constexpr std::int32_t CUT01_WHEEL_POS_X = 0, CUT01_WHEEL_POS_Y = 0;
  static constexpr std::int32_t CUT01_WHEEL_POS_Z = 77824, CUT03_WHEEL_POS_Z = 73728, CUT05_WHEEL_POS_Z = 70181;
  static constexpr std::uint32_t CUT01_WHEEL_TRS_Z_SPEED = 6, CUT03_WHEEL_TRS_Z_SPEED = 12,
                                 CUT05_WHEEL_TRS_Z_SPEED = 14;
  static constexpr std::uint32_t CUT01_WHEEL_ROT_SPEED = 90, CUT03_WHEEL_ROT_SPEED = 90, CUT05_WHEEL_ROT_SPEED = 90;
  static constexpr std::uint32_t CUT02_EV_WAIT = 7, CUT04_EV_WAIT = 7, CUT06_EV_WAIT = 22;
  static constexpr std::uint16_t CUT03_WHEEL_BLDY = 5, CUT05_WHEEL_BLDY = 10;
  static constexpr std::int32_t CUT03_BG_SCALE = 5376, CUT03_BG_SCALE_SDPEED = 20, CUT03_END_SIZE = 4096;
  static constexpr std::uint32_t CUT03_BG_SCALE_INTERVAL = 2;
  static constexpr std::uint32_t CUT05_BG2_SCALE = 9040, CUT05_BG2_SCALE_SPEED = 8, CUT05_BG3_SCALE = 6144,
                                 CUT05_BG3_SCALE_SPEED = 4, CUT05_BG_SPEED = 16, CUT05_CUTEND_BG_POS = 24;
  // Cut 7's wheel: unread by the cuts as they stand, kept with the other cut values.
  static constexpr std::int32_t CUT07_WHEEL_INIT_SCALE = 5734, CUT07_WHEEL_SCALE_SPEED = 4;
  static constexpr std::int32_t CUT07_HANNIN_POS_X = -125, CUT07_HANNIN_POS_Y = 126, CUT07_BG_POS_X = 26;
  static constexpr std::uint8_t CUT08_MESS_WAIT = 1, CUT08_MOVIE_WAIT = 1;
  // The closing movie and its sounds.
  static constexpr std::int32_t CUT09_MOVIE = 7;
  static constexpr std::uint32_t CUT09_SE_FRAME1 = 20, CUT09_SE_FRAME2 = 37;
  static constexpr std::uint32_t SE_CUT09_HIT = 96, SE_CUT09_LOOP = 95, SE_CUT09_LAST = 92,
                                 SE_CUT09_LOOP_FADE = 100;

  OpeningDemo2(Korvex& k, OpeningDemos& frame, DemoProcs& procs, VxMovie& vxm)
      : k_(k), frame_(frame), procs_(procs), vxm_(vxm) {}

  // By op_rno_0; a cut outside the table moves the script on at once.
  void OpDemo02(MESSAGE_WK& pMess);

  // Object 161 with the record of pMess (none when it has no record of this demo) and the
  // wheel's place and speeds kept there.
  kx::nitro::OBJ_WORK* SetWheel(MESSAGE_WK& pMess, const kx::nitro::VecFx32& pPos, std::uint32_t RotS,
                                std::uint32_t TrsS);
  // The wheel's models released, then object 161 killed.
  void PutWheel();
  // The sound table player goes on; with next_table it also skips its pause row and fires the
  // row after it on its next frame.
  void Set26_Resume(std::uint32_t next_table);
  void SetAffineBG();
  void SetCut11BG(OPDEMO02_WK* pWk);
  // Movie n on the touch screen's BG3, and the touch screen back after it.
  void OP2_VxInit(std::int32_t n);
  // The touch screen's layers for a movie: BG2 and BG3 at their size.
  void MovieLayers();
  void OP2_VxEnd();
  // The rain scene's objects killed (when the rain is there) and the story screen's blend reset.
  void OpDemo2_Cut07End();

 private:
  using Step = void (OpeningDemo2::*)(MESSAGE_WK&, OPDEMO02_WK&);
  // The record of `mess`, or none (logged once) and the cut ended.
  OPDEMO02_WK* Record(MESSAGE_WK& mess);
  void RunSteps(MESSAGE_WK& mess, OPDEMO02_WK& w, std::span<const Step> steps);
  // A watched object; none (logged once) when it is missing.
  kx::nitro::OBJ_WORK* Find(std::uint16_t id) { return objects_.Find(id); }
  kx::nitro::OBJ_WORK* SetObject(std::uint16_t id) { return objects_.Set(id); }

  void OpDemo2_Init(MESSAGE_WK& pMess);
  void OpDemo2_Cut01(MESSAGE_WK& pMess);
  void OpDemo2_Movie(MESSAGE_WK& pMess);  // cuts 2, 4 and 6
  void OpDemo2_Cut03(MESSAGE_WK& pMess);
  void OpDemo2_Cut05(MESSAGE_WK& pMess);
  void OpDemo2_Cut07(MESSAGE_WK& pMess);
  void OpDemo2_Cut08(MESSAGE_WK& pMess);
  void OpDemo2_Cut09(MESSAGE_WK& pMess);
  void OpDemo2_End(MESSAGE_WK& pMess);

  void Cut01Title(MESSAGE_WK&, OPDEMO02_WK& w);
  void Cut01Wheel(MESSAGE_WK&, OPDEMO02_WK& w);
  void Cut01Wait(MESSAGE_WK&, OPDEMO02_WK& w);
  void Cut01FadeIn(MESSAGE_WK&, OPDEMO02_WK& w);
  void Cut01Approach(MESSAGE_WK&, OPDEMO02_WK& w);
  void MovieStart(MESSAGE_WK&, OPDEMO02_WK& w);
  void MovieShow(MESSAGE_WK&, OPDEMO02_WK& w);
  void MoviePlay(MESSAGE_WK&, OPDEMO02_WK& w);
  void MovieEnd(MESSAGE_WK&, OPDEMO02_WK& w);
  void Cut03Wheel(MESSAGE_WK&, OPDEMO02_WK& w);
  void Cut03Layers(MESSAGE_WK&, OPDEMO02_WK& w);
  void Cut03Zoom(MESSAGE_WK&, OPDEMO02_WK& w);
  void Cut03End(MESSAGE_WK&, OPDEMO02_WK& w);
  void Cut05Setup(MESSAGE_WK&, OPDEMO02_WK& w);
  void Cut05Pictures(MESSAGE_WK&, OPDEMO02_WK& w);
  void Cut05Scroll(MESSAGE_WK&, OPDEMO02_WK& w);
  void Cut05End(MESSAGE_WK&, OPDEMO02_WK& w);
  void Cut07Wait(MESSAGE_WK&, OPDEMO02_WK& w);
  void Cut07Go(MESSAGE_WK&, OPDEMO02_WK& w);
  void Cut07Scene(MESSAGE_WK&, OPDEMO02_WK& w);
  void Cut07Again(MESSAGE_WK&, OPDEMO02_WK& w);
  void Cut07FadeIn(MESSAGE_WK&, OPDEMO02_WK& w);
  void Cut07HandBack(MESSAGE_WK&, OPDEMO02_WK& w);
  void Cut07Release(MESSAGE_WK&, OPDEMO02_WK& w);
  void Cut08Message(MESSAGE_WK&, OPDEMO02_WK& w);
  void Cut08TearDown(MESSAGE_WK&, OPDEMO02_WK& w);
  void Cut09Start(MESSAGE_WK&, OPDEMO02_WK& w);
  void Cut09Play(MESSAGE_WK&, OPDEMO02_WK& w);
  void Cut09Terminate(MESSAGE_WK&, OPDEMO02_WK& w);
  void Cut09End(MESSAGE_WK&, OPDEMO02_WK& w);

  // The touch screen's BG3 offset of the scrolling picture for the column phase c.
  std::uint32_t Cut05Offset(const OPDEMO02_WK& w, std::int32_t c) const;

  Korvex& k_;
  OpeningDemos& frame_;
  DemoProcs& procs_;
  VxMovie& vxm_;
  kx::engine::BG_SCROLL_WK park_;  // object 164's; one for every rain scene so none dangles
  RAIN_WK rain_;
  std::set<std::uint32_t> loggedCuts_;
  DemoObjects objects_{k_, 2};
};

}  // namespace kx::cinema
