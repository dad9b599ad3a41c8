#pragma once
// The 3D examination on an engine without screens, the evidence side faked: the chosen id, one
// stand-in model, a hit test and a close-up of a few frames.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/sub_window_req.h"
#include "platform/render/texture.h"
#include "subwindow/sw_status_3d.h"
#include "tests/subwindow/sw_fixture.h"
#include "tests/support/evidence_models.h"
#include "tests/support/log_capture.h"
#include "tests/support/touch_frames.h"
#include "engine/evidence_links.h"

namespace kxtest {

using namespace kx::engine;
using namespace kx::subwindow;

inline constexpr std::uint8_t kBelow = SW_BLANK;  // the level the view pops back to

class Examination3d : public SubWindowTest {
 protected:
  void SetUp() override {
    SubWindowTest::SetUp();
    k().Tex = kx::graphics::KorvexTexture([](std::uint16_t key) {
      return plat::render::Texture::Create(4, 4, plat::render::TextureFormat::Rgba8, "key " + std::to_string(key));
    });
    FakeEvidence();
  }
  // The evidence side as the window sees it: the chosen id, one stand-in model, a hit test
  // and a close-up of a few frames.
  void FakeEvidence() {
    auto& l = k().Evidence();
    l.Set_evidence_id = [this](std::uint8_t id) { chosen = id; };
    l.Get_evidence_id = [this] { return chosen; };
    l.Start = [this] {
      ++starts;
      if (!modelThere) return false;
      model = AddStandInEvidenceModel(k());
      model->pos = entry.i_pos;
      return true;
    };
    l.Model = [this] { return model; };
    l.Entry = [this] { return entry; };
    l.MessageId = [this] { return entry.msgId; };
    l.EvidenceHitCheck = [this](int x, int y) { return hitAt ? hitAt(x, y) : std::uint8_t{0}; };
    l.EvidenceDemoReset = [this] { closeUpLeft = closeUpFrames; };
    l.EvidenceDemoSkipOff = [this] { ++skipOffs, closeUpLeft = closeUpFrames; };
    l.EvidenceDemoMain = [this] { return closeUpLeft-- <= 1; };
    l.End = [this] { ++ends, model = nullptr; };
  }
  void Frame() {
    kxtest::FrameSubWindowMainToFadeControl2(k());
  }
  template <class Pred>
  bool Until(Pred done, int max = 400) {
    return RunUntil([&] { Frame(); }, done, max);
  }
  // The view pushed over a resting window, as the detail pushes it.
  void Open(std::uint8_t tutorial = 0) {
    SetRno(sw().Rtn[0], SwRno(kBelow));
    SwPush(sw(), SwRno(kBelow), SwRno(SW_STATUS_3D));
    sw().tutorial = tutorial;
  }
  bool At(std::uint8_t step) { return sw().Top().Rno_0 == SW_STATUS_3D && sw().Top().Rno_1 == step; }
  void OpenToMain(std::uint8_t tutorial = 0) {
    Open(tutorial);
    ASSERT_TRUE(Until([this] { return At(ST3D_RO1_MAIN); })) << int(sw().Top().Rno_1) << "." << int(sw().Top().Rno_2);
  }
  STATUS_3D_WK& st() { return kx::subwindow::st3d_wk(k()); }
  RTN_3D& Cursor() { return sw().Top().rtn3d[ST3D_CURSOR_SLOT]; }
  RTN_3D& Target() { return sw().Top().rtn3d[ST3D_TARGET_SLOT]; }
  void Touch(std::uint8_t state, std::uint16_t x, std::uint16_t y) {
    k().TpWk.state = state;
    k().TpWk.x = x, k().TpWk.y = y;
  }
  void Press(std::uint16_t trg) {
    k().Joy.trg = k().Joy.on = trg;
    Frame();
    k().Joy.trg = k().Joy.on = 0;
  }
  // A tap on the cross-hair: touched in one frame, released in the next.
  void TapCursor() {
    Touch(TP_WK::TP_TOUCH, static_cast<std::uint16_t>(Cursor().x), static_cast<std::uint16_t>(Cursor().y));
    Frame();
    NoTouch();
    Frame();
  }
  bool Shown(int n) { return (sw().obj_flag[static_cast<std::size_t>(n)] & SW_OBJ_FLAG_DISP) != 0; }
  // Every spot hits; A on the next frame.
  void ExamineTheSpot() {
    hitAt = [](int, int) { return std::uint8_t{1}; };
    Frame();
    Press(Korvex::PAD_BUTTON_A);
  }
  static bool Logged(const ErrorLogCapture& log, const char* text) {
    for (const auto& e : log.errors)
      if (e.find(text) != std::string::npos) return true;
    return false;
  }

  std::uint8_t chosen = 11;
  bool modelThere = true;
  kx::graphics::OBJ3D_WORK* model = nullptr;
  EvidenceEntry entry{{0.5f, -0.5f, 0}, 130, false};
  std::function<std::uint8_t(int, int)> hitAt;
  int closeUpFrames = 3, closeUpLeft = 0;
  int starts = 0, skipOffs = 0, ends = 0;
};

}  // namespace kxtest
