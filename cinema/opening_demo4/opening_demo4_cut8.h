#pragma once
// The fourth opening demo's cut 8 and its two replays (cuts 11 and 16): on the touch screen a
// picture zooms out while it cross-fades through its slots under flickering scan lines, noise
// specks open holes onto a monochrome copy, full-screen bursts interrupt it, and moving noise
// and the chronicle closing effect end it. The replays show the zoom and the fades only.
#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "cinema/opening_demo4/opening_demo4_wk.h"
#include "cinema/opening_demo_frame.h"
#include "display/nitro/nitro_graphic_2d.h"

class Korvex;

namespace kx::cinema {

class OpDemo4Cut08 {
 public:
  // An integer in [a, b); a when b <= a. The host's seeded source unless a test sets its own.
  using RandomRange = std::function<int(int a, int b)>;

  OpDemo4Cut08(Korvex& k, OpeningDemos& frame) : k_(k), frame_(frame) {}
  void SetRandom(RandomRange r) { random_ = std::move(r); }

  void OpDemo4_Cut08(MESSAGE_WK& mess);
  void OpDemo4_Cut08M(MESSAGE_WK& mess);   // cut 11
  void OpDemo4_Cut08M2(MESSAGE_WK& mess);  // cut 16

  void Cut08BgInit(MESSAGE_WK& mess, OPDEMO04_WK& w);
  void Cut08BgInitM(MESSAGE_WK& mess, OPDEMO04_WK& w);
  void Cut08InitNoise(OPDEMO04_WK& w);
  // Null slots load nothing; a slot naming an empty or missing row loads nothing (logged).
  void Cut08BgSet(const OP4_BG_DATA* pBg1, const OP4_BG_DATA* pBg2);
  void Cut08MonoBgSet(OPDEMO04_WK& w);
  void Cut08NoiseBgSet(OPDEMO04_WK& w);
  void Cut08BgCrossFadeSet(OPDEMO04_WK& w);
  void Cut08BgCrossFade(OPDEMO04_WK& w, std::uint32_t bg1, std::uint32_t bg2);
  void Cut08NoiseMain(OPDEMO04_WK& w);
  void Cut08CreateNoise(OPDEMO04_WK& w);
  void Cut08End(MESSAGE_WK& mess);
  static void Cut08BgRelease(MESSAGE_WK& mess);

 private:
  using Step = void (OpDemo4Cut08::*)(MESSAGE_WK&, OPDEMO04_WK&);
  // Runs op_rno_1's step; false when the cut has no record or no such step (it ends).
  bool RunSteps(MESSAGE_WK& mess, std::span<const Step> steps, int cut);

  // Cut 8.
  void Cut08Start(MESSAGE_WK& mess, OPDEMO04_WK& w);
  void Cut08Scan(MESSAGE_WK& mess, OPDEMO04_WK& w);
  void Cut08Wait(MESSAGE_WK& mess, OPDEMO04_WK& w);
  void Cut08Zoom(MESSAGE_WK& mess, OPDEMO04_WK& w);
  void Cut08Fade(MESSAGE_WK& mess, OPDEMO04_WK& w);
  void Cut08Noise(MESSAGE_WK& mess, OPDEMO04_WK& w);
  void Cut08Close(MESSAGE_WK& mess, OPDEMO04_WK& w);
  void Cut08Restore(MESSAGE_WK& mess, OPDEMO04_WK& w);
  // Cuts 11 and 16.
  void Cut08MStart(MESSAGE_WK& mess, OPDEMO04_WK& w);
  void Cut08MSetUp(MESSAGE_WK& mess, OPDEMO04_WK& w);
  void Cut08MShow(MESSAGE_WK& mess, OPDEMO04_WK& w);
  void Cut08MZoom(MESSAGE_WK& mess, OPDEMO04_WK& w);
  void Cut08MFade(MESSAGE_WK& mess, OPDEMO04_WK& w);
  void Cut08MBlack(MESSAGE_WK& mess, OPDEMO04_WK& w);
  void Cut08MEnd(MESSAGE_WK& mess, OPDEMO04_WK& w);
  void Cut08MRestore(MESSAGE_WK& mess, OPDEMO04_WK& w);
  void RunM(MESSAGE_WK& mess, int cut);
  // Once the texture list is back: what both cuts' last step does before its own; false before.
  bool HandBack(MESSAGE_WK& mess);

  // The zoom's step on aligned frames; true once it reached its end scale.
  bool Zoom(OPDEMO04_WK& w, bool sound);
  void ApplyAffine(OPDEMO04_WK& w);
  void LayerControls();  // the four layers' controls, the affine mode and BG2 on
  void ZoomStart(OPDEMO04_WK& w);  // the picture's start scale, centre and place
  void Load(std::string_view key, int code);
  void MonoIfAsked(int code);
  void MaskMono(bool on);  // the monochrome copy inside the specks only, or whole
  int Random(int a, int b);
  void LowerBlendType(kx::nitro::NitroGraphic2D::BlendType type);

  Korvex& k_;
  OpeningDemos& frame_;
  RandomRange random_;
  int mCut_ = 11;              // the replay running: 11 or 16
  bool poolLogged_ = false;    // a noise speck the pool could not give, logged once a cut
};

}  // namespace kx::cinema
