#pragma once
// Test stand-in of the 3D examination window, put into the engine's sub-window table: it starts
// the examination of the entry the detail view chose (a copy of its row, its model loaded and
// put into its first pose), moves a cursor by the finger's drags, runs the hit test each frame,
// starts the close-up on a tap while the cursor lies on a hot spot, steps the close-up until it
// ends and then starts the entry's message. The camera stands 20 units before the model root,
// so that the rows' close-ups come towards it.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "tests/support/window_stand_ins.h"

namespace kxtest {

struct EvidenceWindow : WindowStandIns {
  enum Step : std::uint8_t { kInit = 0, kExamine = 1, kCloseUp = 2, kMessage = 3 };
  // The camera's part of the lower screen, in its 1024 x 768 pixels.
  static constexpr float kViewX = 128, kViewY = 160, kViewW = 768, kViewH = 480;

  int cursorX = 128, cursorY = 100;
  std::uint8_t hit = 0;
  int closeUpFrames = 0;  // close-up steps run so far
  std::uint32_t message = 0;

  // The window, its stand-in state held by the table's slot.
  static std::shared_ptr<EvidenceWindow> Install(Korvex& k) {
    auto w = std::make_shared<EvidenceWindow>();
    k.sub_window_proc_tbl[kx::engine::SW_STATUS_3D] = [&k, w](SUB_WINDOW_WK& sw) { w->Frame(k, sw); };
    return w;
  }
  // The detail view's hand-over: the entry's 3D number, then the window on top.
  static void Open(Korvex& k, std::uint16_t noteEntry) {
    k.subWindowLinks.evidence.Set_evidence_id(static_cast<std::uint8_t>(k.Note_data_tbl.at(noteEntry).objid));
    Push(k, k.SwWk, kx::engine::SW_STATUS_3D);
  }

 private:
  void Frame(Korvex& k, SUB_WINDOW_WK& sw) {
    const auto& links = k.subWindowLinks.evidence;
    sw.busy = 0;
    const std::uint8_t req = sw.req;
    sw.req = 0;
    auto& top = sw.Top();
    if (req == kx::engine::SW_REQ_STATUS_3D_EXIT) {
      Close(k);
      Pop(k, sw);
      return;
    }
    switch (top.Rno_1) {
      case kInit:
        k.Model.KX_Obj3dInit();
        k.Model.G3_ViewPort(kViewX, kViewY, kViewW, kViewH);
        if (k.Model.CameraWork) k.Model.CameraWork->position = {0, 0, -20};
        links.Start();
        k.Reg.DISPCNT2 |= 0x0108;  // BG0 shows the 3D layer
        cursorX = 128, cursorY = 100, hit = 0, closeUpFrames = 0, message = 0;
        top.Rno_1 = kExamine;
        [[fallthrough]];
      case kExamine:
        Drag(k);
        k.Model.KX_DrawModels();
        hit = links.EvidenceHitCheck(cursorX, cursorY);
        if (tapped_ && hit == 1) {
          links.EvidenceDemoReset();
          top.Rno_1 = kCloseUp;
        }
        break;
      case kCloseUp:
        k.Model.KX_DrawModels();
        ++closeUpFrames;
        if (links.EvidenceDemoMain()) {
          message = links.MessageId();
          k.Message_set(message);
          top.Rno_1 = kMessage;
        }
        break;
      default:
        k.Model.KX_DrawModels();  // the close-up stays while the message runs
        break;
    }
  }

  // A drag moves the cursor by the finger's moves; a touch that ends where it began is a tap.
  void Drag(Korvex& k) {
    const auto& t = k.TpWk;
    tapped_ = false;
    if (t.state == kx::engine::TP_WK::TP_TOUCH) {
      lastX_ = t.x, lastY_ = t.y, moved_ = false;
    } else if (t.state == kx::engine::TP_WK::TP_HOLD) {
      const int dx = t.x - lastX_, dy = t.y - lastY_;
      if (dx != 0 || dy != 0) moved_ = true;
      cursorX = std::clamp(cursorX + dx, 0, 255);
      cursorY = std::clamp(cursorY + dy, 0, 191);
      lastX_ = t.x, lastY_ = t.y;
    } else if (t.state == kx::engine::TP_WK::TP_RELEASE) {
      tapped_ = !moved_;
    }
  }

  void Close(Korvex& k) {
    k.Model.Obj3DWork.clear();
    k.Reg.DISPCNT2 &= ~0x0008u;
  }

  int lastX_ = 0, lastY_ = 0;
  bool moved_ = false, tapped_ = false;
};

}  // namespace kxtest
