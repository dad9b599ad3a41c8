#pragma once
// The fourth opening demo: a chronicle-style change into the chronicle opening, a trace run
// along a scan-line screen, a film, two rotating and sliding backgrounds with flashes, a wipe
// revealing two moving sprites, and a last cross-fade into black; the M cuts are the short
// forms the script uses when the material is replayed.
#include <array>
#include <cstdint>
#include <string_view>

#include "cinema/cinema_film.h"
#include "cinema/opening_demo4/opening_demo4_cut8.h"
#include "cinema/opening_demo4/opening_demo4_wk.h"
#include "cinema/opening_demo_frame.h"
#include "cinema/verir_opening.h"
#include "display/cell/obj_work.h"
#include "display/nitro/nitro_graphic_2d.h"

class Korvex;

namespace kx::cinema {

class OpeningDemo4 : public RecordDemo<OpeningDemo4, OPDEMO04_WK> {
 public:
  static constexpr std::uint16_t SPEF_STAT_MONO = 0xFFFD;

  OpeningDemo4(Korvex& k, OpeningDemos& frame, CinemaFilm& film, VerirOpening& verir)
      : RecordDemo(k, frame, 4, "OPDEMO04_WK", "it counts as finished"), film_(film), verir_(verir) {}

  // By op_rno_0; a cut outside the table moves the script on at once.
  void OpDemo4_Main(MESSAGE_WK& mess);

  // Frames of the two sprites' motion applied at once (cut 7 and its short forms).
  void MoveSprites(OPDEMO04_WK& w, std::int32_t frames);

 private:
  void Skip(MESSAGE_WK& mess);

  void OpDemo4_Init(MESSAGE_WK& mess);
  void OpDemo4_Cut01(MESSAGE_WK& mess);
  void OpDemo4_Cut03(MESSAGE_WK& mess);
  void OpDemo4_Cut05(MESSAGE_WK& mess);
  void OpDemo4_Cut06(MESSAGE_WK& mess);
  void OpDemo4_Cut07(MESSAGE_WK& mess);
  void OpDemo4_Cut08(MESSAGE_WK& mess);
  void OpDemo4_Cut09(MESSAGE_WK& mess);
  void OpDemo4_Cut08M(MESSAGE_WK& mess);
  void OpDemo4_Cut08M2(MESSAGE_WK& mess);
  void OpDemo4_End(MESSAGE_WK& mess);
  void OpDemo4_Cut070M(MESSAGE_WK& mess);
  void OpDemo4_Cut071M(MESSAGE_WK& mess);
  void OpDemo4_Cut051(MESSAGE_WK& mess);
  void OpDemo4_EndM(MESSAGE_WK& mess);

  // Cut 1.
  void Cut01Start(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut01Effect(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut01Zebra(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut01Fade(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut01Sound(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut01Progress(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut01Handover(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut01VerirInit(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut01Verir(MESSAGE_WK&, OPDEMO04_WK& w);
  void CutDone(MESSAGE_WK&, OPDEMO04_WK& w);
  // Cut 3.
  void Cut03Start(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut03Wait(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut03Trace(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut03Again(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut03White(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut03WhiteHold(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut03FadeIn(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut03Restart(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut03Out(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut03Hold(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut03Exit(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut03BgInit(MESSAGE_WK& mess, OPDEMO04_WK& w);
  void OpDemo4Cut03End();
  // Cuts 5 and 14.
  void Cut05Start(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut05Clear(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut05Film(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut051Fade(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut051Hold(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut051Exit(MESSAGE_WK&, OPDEMO04_WK& w);
  // Cut 6.
  void Cut06Start(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut06Motion1(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut06Flash1(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut06Wait1(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut06Second(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut06Motion2(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut06Flash2(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut06Wait2(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut06White(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut06BgInit(OPDEMO04_WK& w);
  void Cut06BgLoad(const OP4_BGID_TBL& bg);
  void Cut06StepRule(MESSAGE_WK& mess, OPDEMO04_WK& w, bool done, std::uint32_t seTime);
  void Cut06Flash(MESSAGE_WK& mess, OPDEMO04_WK& w, std::uint16_t objId);
  void Cut06WaitFlash(MESSAGE_WK& mess, OPDEMO04_WK& w, std::uint16_t objId);
  // Cut 7 and its short forms.
  void Cut07Start(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut07Wipe(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut07Move(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut07Exit(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut070MStop(MESSAGE_WK& mess);
  void Cut070MStart(MESSAGE_WK& mess);
  void Cut07BgInit();
  void Cut07BgInitM();
  void SetSprites(OPDEMO04_WK& w);
  void OpDemo4Cut07End();
  void OpDemo4Cut07EndM();
  // Cut 9.
  void Cut09Start(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut09Show(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut09Wait(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut09Cross(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut09Hold(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut09Black(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut09Exit(MESSAGE_WK&, OPDEMO04_WK& w);
  void Cut09BgInit();

  // Loads a screen picture into a transfer code.
  void Load(std::string_view key, int code);
  // Finished when its animation stopped; a work the pool could not give counts as finished.
  static bool Finished(const kx::nitro::OBJ_WORK* o) {
    return !o || (o->be_flag & kx::nitro::OBJ_WORK::BE_MOVE) == 0;
  }
  static void Show(kx::nitro::OBJ_WORK* o, bool on);
  void UpperBlendType(kx::nitro::NitroGraphic2D::BlendType t);

  CinemaFilm& film_;
  VerirOpening& verir_;
  OpDemo4Cut08 cut8_{k_, frame_};  // cuts 8, 11 and 16
};

}  // namespace kx::cinema
