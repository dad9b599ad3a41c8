#pragma once
// The third opening demo on the story screen: strips that slide up over a changing stage, a
// scene scrolling behind two lists of figures, a rotated background shrinking under flashing
// pictures, the stage again with its fade, and the short variant that hands over to a still
// picture. Runs on the main message work, whose record the stage object reads.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "cinema/opening_demo3_wk.h"
#include "cinema/opening_demo_frame.h"
#include "display/cell/obj_work.h"
#include "tables/engine/demo_records.h"

class Korvex;

namespace kx::cinema {

class OpeningDemo3 : public RecordDemo<OpeningDemo3, OPDEMO03_WK> {
 public:
  static constexpr std::uint16_t OBJID_OP2_SND = 208, OBJID_OP3_STAGE = 209, OBJID_OP3_G = 210;
  static constexpr std::uint16_t SPEF_STAT_MONO = 0xFFFD;

  OpeningDemo3(Korvex& k, OpeningDemos& frame) : RecordDemo(k, frame, 3, "OPDEMO03_WK", "left out") {}

  // By op_rno_0; a cut outside the table moves the script on at once.
  void OpDemo3_Main(MESSAGE_WK& mess);
  // The stage object's program: the stage changes and the fade back from white.
  void OpDemo3StageSet(kx::nitro::OBJ_WORK& obj);

 private:
  void OpDemo3_Init(MESSAGE_WK& mess);
  void OpDemo3_Cut01(MESSAGE_WK& mess);
  void OpDemo3_Cut02(MESSAGE_WK& mess);
  void OpDemo3_Cut03(MESSAGE_WK& mess);
  void OpDemo3_Cut040(MESSAGE_WK& mess);
  void OpDemo3_Cut041(MESSAGE_WK& mess);
  void OpDemo3_End(MESSAGE_WK& mess);
  void OpDemo3_Cut01M(MESSAGE_WK& mess);

  void Cut01Start(MESSAGE_WK&, OPDEMO03_WK& w);
  void Cut01Slide(MESSAGE_WK&, OPDEMO03_WK& w);
  void Cut01Stage(MESSAGE_WK&, OPDEMO03_WK& w);
  void Cut01Exit(MESSAGE_WK&, OPDEMO03_WK& w);
  void Cut02Figures(MESSAGE_WK&, OPDEMO03_WK& w);
  void Cut02Scene(MESSAGE_WK&, OPDEMO03_WK& w);
  void Cut02FirstList(MESSAGE_WK&, OPDEMO03_WK& w);
  void Cut02SecondMask(MESSAGE_WK&, OPDEMO03_WK& w);
  void Cut02Stand(MESSAGE_WK&, OPDEMO03_WK& w);
  void Cut02SecondFigure(MESSAGE_WK&, OPDEMO03_WK& w);
  void Cut02Pan(MESSAGE_WK&, OPDEMO03_WK& w);
  void Cut02Front(MESSAGE_WK&, OPDEMO03_WK& w);
  void Cut02MoreFigures(MESSAGE_WK&, OPDEMO03_WK& w);
  void Cut02SecondList(MESSAGE_WK&, OPDEMO03_WK& w);
  void Cut03Start(MESSAGE_WK&, OPDEMO03_WK& w);
  void Cut03FirstFade(MESSAGE_WK&, OPDEMO03_WK& w);
  void Cut03Shrink(MESSAGE_WK&, OPDEMO03_WK& w);
  void StepsDone(MESSAGE_WK&, OPDEMO03_WK& w);
  void Cut041Enter(MESSAGE_WK&, OPDEMO03_WK& w);
  void Cut041Stage(MESSAGE_WK&, OPDEMO03_WK& w);
  void Cut041Black(MESSAGE_WK&, OPDEMO03_WK& w);
  void Cut041Fade(MESSAGE_WK&, OPDEMO03_WK& w);
  void Cut01MStart(MESSAGE_WK&, OPDEMO03_WK& w);
  void Cut01MStill(MESSAGE_WK&, OPDEMO03_WK& w);

  // Loads a screen picture into story layer code (11..14).
  void Load(std::string_view key, int code);
  void Cut01InitBgPos(OPDEMO03_WK& w);
  void Cut01Bgset();
  void Cut01StageBgSet(std::uint32_t Index);
  // One stage change, on frames that are a multiple of the change interval.
  void StageTick(OPDEMO03_WK& w);
  bool SlideStrips(OPDEMO03_WK& w);  // true once all four have arrived
  void OpDemo3_Cut02ObjInit(std::span<const kx::tables::OPDEMO03_OBJ_DATA> pList, std::uint32_t Satrt,
                            std::uint32_t Num, OPDEMO03_WK& w);
  void ReleaseFigures(OPDEMO03_WK& w);
  void OpDemo3_Cut02BgInit2(OPDEMO03_WK& w);
  void OpDemo3_Cut02Init2();
  void OpDemo03_Cut02_Reg2Pos();
  void ScrollScene(OPDEMO03_WK& w);
  void WriteSceneOffsets(const OPDEMO03_WK& w);
  void OpDemo3_Cut03BgInit(OPDEMO03_WK& w);
  void OpDemo3_Cut03BgSet(std::uint32_t Index);
  void OpDemo3Cut04BgSet();
  void UpperBlend();

  std::uint32_t secondListMade_ = 0;  // figures of the second list made, when figure 1 is missing
};

}  // namespace kx::cinema
