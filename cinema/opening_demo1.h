#pragma once
// The first opening demo on the story screen: cross-faded pictures scrolling out of black,
// figures animated cell by cell, films faded in over a picture, two zooms that shrink the
// background under a growing figure layer, a sideways pan and a film out of white; and the
// short variants of its film cuts.
#include <cstdint>
#include <set>
#include <span>
#include <string_view>

#include "cinema/cinema_film.h"
#include "cinema/opening_demo1_wk.h"
#include "cinema/opening_demo_frame.h"
#include "display/cell/obj_work.h"

class Korvex;

namespace kx::cinema {

class OpeningDemo1 {
 public:
  static constexpr std::uint16_t OP1_CUT01_INIT = 0, OP1_CUT01_SCROLL = 1, OP1_CUT01_END1 = 2, OP1_CUT01_END2 = 3;
  static constexpr std::uint16_t OBJID_OP101_00 = 153, OBJID_OP103_00 = 154, OBJID_OP103_01 = 155,
                                 OBJID_OP102_00 = 156, OBJID_OP102_01 = 157, OBJID_BGKA_B = 160;
  static constexpr std::uint32_t DEBUG_FLAG_ZOOM = 1u << 2;  // set by the zooms; nothing here reads it

  OpeningDemo1(Korvex& k, OpeningDemos& frame, CinemaFilm& film) : k_(k), frame_(frame), film_(film) {}

  // By op_rno_0; a cut without a handler moves the script on at once.
  void OpDemo01(MESSAGE_WK& mess);

 private:
  using Cut = void (OpeningDemo1::*)(MESSAGE_WK&);
  using Step = void (OpeningDemo1::*)(MESSAGE_WK&);
  void RunSteps(MESSAGE_WK& mess, std::span<const Step> steps);

  void OpDemo1_Cut01(MESSAGE_WK& mess);
  void OpDemo1_Cut02(MESSAGE_WK& mess);
  void OpDemo1_Cut03(MESSAGE_WK& mess);
  void OpDemo1_Cut04(MESSAGE_WK& mess);
  void OpDemo1_Cut05_06(MESSAGE_WK& mess);
  void OpDemo1_Cut07(MESSAGE_WK& mess);
  void OpDemo1_Cut08(MESSAGE_WK& mess);
  void OpDemo1_Cut09(MESSAGE_WK& mess);
  void OpDemo1_Cut10(MESSAGE_WK& mess);
  void OpDemo1_Cut11(MESSAGE_WK& mess);
  void OpDemo1_Cut12(MESSAGE_WK& mess);
  void OpDemo1_Cut13(MESSAGE_WK& mess);
  void OpDemo1_Cut14(MESSAGE_WK& mess);
  void OpDemo1_Cut16(MESSAGE_WK& mess);
  void OpDemo1_Cut18(MESSAGE_WK& mess);
  void OpDemo1_Cut23(MESSAGE_WK& mess);
  void OpDemo1_CutEnd(MESSAGE_WK& mess);
  void OpDemo1_Cut04M(MESSAGE_WK& mess);
  void OpDemo1_Cut13M(MESSAGE_WK& mess);
  void OpDemo1_Cut12M(MESSAGE_WK& mess);
  void OpDemo1_Cut14M(MESSAGE_WK& mess);

  void Cut01Init(MESSAGE_WK& mess);
  void Cut01Scroll(MESSAGE_WK& mess);
  void Cut01End1(MESSAGE_WK& mess);
  void Cut01End2(MESSAGE_WK& mess);
  void Cut02Start(MESSAGE_WK& mess);
  void Cut02Watch(MESSAGE_WK& mess);
  void Cut03Start(MESSAGE_WK& mess);
  void Cut03Figure(MESSAGE_WK& mess);
  void Cut03End(MESSAGE_WK& mess);
  void Cut04Show(MESSAGE_WK& mess);
  void Cut04Fade(MESSAGE_WK& mess);
  void Cut14Wait(MESSAGE_WK& mess);
  void Cut14Hold(MESSAGE_WK& mess);
  void Cut14Setup(MESSAGE_WK& mess);
  void Cut14Zoom(MESSAGE_WK& mess);
  void Cut14End(MESSAGE_WK& mess);
  void Cut16Setup(MESSAGE_WK& mess);
  void Cut16Load(MESSAGE_WK& mess);
  void Cut16Zoom(MESSAGE_WK& mess);
  void Cut16Pause(MESSAGE_WK& mess);
  void Cut16End(MESSAGE_WK& mess);
  void Cut18Start(MESSAGE_WK& mess);
  void Cut18Pan(MESSAGE_WK& mess);
  void Cut18Black(MESSAGE_WK& mess);
  void Cut23Start(MESSAGE_WK& mess);
  void Cut23FadeIn(MESSAGE_WK& mess);
  void Cut23Layers(MESSAGE_WK& mess);
  void Cut23End(MESSAGE_WK& mess);
  void CutEndLayers(MESSAGE_WK& mess);
  void CutEndGauge(MESSAGE_WK& mess);
  void Cut04MPrepare(MESSAGE_WK& mess);
  void Cut04MShow(MESSAGE_WK& mess);
  void Cut04MFade(MESSAGE_WK& mess);
  void Cut14MEndFilm(MESSAGE_WK& mess);
  void Cut14MShow(MESSAGE_WK& mess);
  void Cut14MFilm(MESSAGE_WK& mess);
  void Cut14MEnd(MESSAGE_WK& mess);

  // The film fading in over BG3 (cuts 4 and 4M); ends the cut once it is opaque.
  void FilmFadeIn(MESSAGE_WK& mess, kx::script::OPDEMO_WK_BASE& w);
  // The film prepared by a wait start, shown on BG2 half blended.
  // After each frame of the film cuts: the record's timer and the story screen's blend.
  void FadeFrame(MESSAGE_WK& mess);
  void ShowPreparedFilm();
  void StartFilm6();
  void WriteZoom(const OPDEMO1_11_WK& w);
  // The zooms' figure layer (story BG3) and background (story BG2).
  void ZoomPictures(std::string_view figures, std::string_view background);
  std::uint16_t CinemaState() const;
  // A watched object; none (logged once) when it is missing.
  const kx::nitro::OBJ_WORK* Find(std::uint16_t id) { return objects_.Find(id); }
  kx::nitro::OBJ_WORK* SetObject(std::uint16_t id) { return objects_.Set(id); }
  void LoadScreen(std::string_view key, int code);
  void LoadPicture(std::string_view key, int code);
  void UpperBlend();
  void On(std::uint32_t bits);
  void Off(std::uint32_t bits);

  Korvex& k_;
  OpeningDemos& frame_;
  CinemaFilm& film_;
  std::set<std::uint32_t> loggedCuts_;
  DemoObjects objects_{k_, 1};
};

}  // namespace kx::cinema
