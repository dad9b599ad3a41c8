#pragma once
// The 3D examination on the booted game: scenario 18's stand-in trial page fills the court
// record with entries that have models (10, 16, 17, 19, 69, in that order); the court record
// and the detail of an entry are opened by touches, and the examine button opens the view.
// The camera's part of the lower screen is the view's picture; a hot spot's place on the touch
// screen is read from the model as it is drawn. Used by the view's run tests, the evidence
// tests and the view's benchmark.
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "app/app_core.h"
#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "platform/image.h"
#include "scenario/court_record.h"
#include "scenario/evidence.h"
#include "subwindow/sw_houtei.h"
#include "subwindow/sw_obj_info.h"
#include "subwindow/sw_status.h"
#include "subwindow/sw_status_3d.h"
#include "subwindow/sw_status_detail.h"
#include "tables/generated/engine_subwindow_data.h"
#include "tests/platform/render/golden.h"
#include "tests/support/frame_host.h"
#include "tests/support/story_scene.h"
#include "tests/support/test_dirs.h"

namespace kxtest {

class ExaminationScene {
 public:
  static constexpr std::uint8_t kScenario = 18;
  // The camera's part of the lower screen, in its 1024 x 768 pixels.
  static constexpr int kViewX = 128, kViewY = 160, kViewW = 768, kViewH = 480;

  static FrameHost::Options WithGl() {
    FrameHost::Options o;
    o.gl = true;
    o.assetsDir = std::filesystem::path(KX_TEST_BINARY_DIR) / "pack";
    return o;
  }

  explicit ExaminationScene(FrameHost& fh) : fh_(fh) {}

  Korvex& k() { return *AppCore::SharedInstance()->Korvex(); }
  kx::engine::SUB_WINDOW_WK& sw() { return k().SwWk; }
  bool Until(const std::function<bool()>& pred, unsigned long long frames = 600) { return fh_.StepUntil(pred, frames); }

  // The booted game on the page, the court window at rest; false when it does not get there.
  bool Start() {
    if (!Until([] { return AppCore::IsReady(); }, 200)) return false;
    static constexpr std::array<std::uint8_t, 2> kEmptyRecord{254, 255};
    StoryScene::Start(k(), kScenario);
    k().Note_init_data[kScenario] = kEmptyRecord;
    kx::scenario::Status_init(k(), k().Gwk, k().St);
    return Until([&] { return StoryScene::WaitsAtAPage(k()) && CourtAtRest(); });
  }
  bool CourtAtRest() {
    using namespace kx::subwindow;
    return sw().stack == 0 && sw().Rtn[0].Rno_0 == kx::engine::SW_HOUTEI && sw().Rtn[0].Rno_1 == SW_HOUTEI_MAIN &&
           !k().Sub_window_busy() && sw().Srtn[SW_OBJ_BTN05].Rno_0 == 2;
  }
  bool DetailAtRest() {
    const auto& t = sw().Top();
    return t.Rno_0 == kx::engine::SW_STATUS_DETAIL && t.Rno_1 == kx::subwindow::DETAIL_RO1_MAIN && t.Rno_2 == 0 &&
           !k().Sub_window_busy();
  }
  bool Examining() {
    const auto& t = sw().Top();
    return t.Rno_0 == kx::engine::SW_STATUS_3D && t.Rno_1 == kx::subwindow::ST3D_RO1_MAIN && k().Gwk.Fade_status2 == 0;
  }
  // From the court window: the record opened by its button, the detail of entry `slot` of the
  // first page by a tap on it; false when one of them does not come.
  bool OpenDetail(int slot) {
    using namespace kx::subwindow;
    TapButton(SW_OBJ_BTN05);
    if (!Until([&] {
          const auto& t = sw().Top();
          return t.Rno_0 == kx::engine::SW_STATUS && t.Rno_1 == STATUS_LIST_RO1_MAIN && !k().Sub_window_busy();
        }))
      return false;
    const auto& r = kx::tables::cur_rect_tbl[static_cast<std::size_t>(slot)];
    Tap(X(r), Y(r));
    return Until([&] { return DetailAtRest(); });
  }
  // The examine button of the detail, then the view at rest.
  bool Examine() {
    TapButton(kx::subwindow::SW_OBJ_BTN0C);
    return Until([&] { return Examining(); });
  }

  // Touches, in the touch screen's 256 x 192 units.
  void Tap(float x, float y) {
    fh_.TapAt(fh_.frame() + 1, 4 * x, 4 * y);
    fh_.Step(3);
  }
  // On the rectangle the button registered (a window may raise it), else on its table's.
  void TapButton(int n) {
    const std::uint8_t slot = sw().Srtn[static_cast<std::size_t>(n)].Rno_3;
    if (slot < k().TpWk.TpCheckInfo.size() && (k().TpWk.TpCheckInfo[slot].flag & 1) != 0) {
      const auto& r = k().TpWk.TpCheckInfo[slot];
      Tap(X(r), Y(r));
      return;
    }
    const auto& r = kx::subwindow::sw_obj_info_tbl[static_cast<std::size_t>(n)].rect;
    Tap(X(r), Y(r));
  }
  // A drag from a to b in steps of at most `step` units a frame, held for a frame at each end.
  void Drag(std::pair<float, float> a, std::pair<float, float> b, float step = 4) {
    auto f = fh_.frame() + 1;
    fh_.TouchDownAt(f, 4 * a.first, 4 * a.second);
    const float dx = b.first - a.first, dy = b.second - a.second;
    const int n = static_cast<int>(std::ceil(std::max(std::abs(dx), std::abs(dy)) / step));
    for (int i = 1; i <= n; ++i) fh_.TouchMoveAt(++f, 4 * (a.first + dx * i / n), 4 * (a.second + dy * i / n));
    fh_.TouchMoveAt(++f, 4 * b.first, 4 * b.second);
    fh_.TouchUpAt(++f, 4 * b.first, 4 * b.second);
    fh_.Step(f - fh_.frame() + 2);
  }

  plat::Image View() { return Crop(fh_.Screenshot(), kViewX, 768 + kViewY, kViewW, kViewH); }
  plat::Image TouchScreen() { return Crop(fh_.Screenshot(), 0, 768, 1024, 768); }

  kx::graphics::OBJ3D_WORK& Model() { return *k().Model.Obj3DWork.back(); }
  // Where box `box` of evidence row `row` lies on the touch screen now, its middle rounded.
  std::pair<int, int> BoxCentre(std::size_t row, std::size_t box) {
    const kx::scenario::Evidence probe(k());
    const auto& mesh = *Model().mesh;
    const plat::Mat4 t = plat::Mat4::TRS(mesh.localPosition, mesh.localRotation, mesh.localScale);
    const plat::Vec3 s =
        probe.calcScreenPos(k().Model.RootPosition + (t * (*probe.EvidenceInfoTbl[row].pHit)[box]).TransformPoint({}));
    return {static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))};
  }

  std::string State() {
    const auto& t = sw().Top();
    return "routine " + std::to_string(k().Gwk.Rno_0) + "/" + std::to_string(k().Gwk.Rno_1) + " window " +
           std::to_string(t.Rno_0) + "/" + std::to_string(t.Rno_1) + "/" + std::to_string(t.Rno_2) + " stack " +
           std::to_string(sw().stack) + " message " + std::to_string(k().Mess.now_no) + "/" +
           std::to_string(k().Mess2.now_no) + " busy " + std::to_string(k().Sub_window_busy()) + " fade " +
           std::to_string(k().Gwk.Fade_status2);
  }

 private:
  template <class Rect>
  static float X(const Rect& r) {
    return r.x + r.w / 2.0f;
  }
  template <class Rect>
  static float Y(const Rect& r) {
    return r.y + r.h / 2.0f;
  }

  FrameHost& fh_;
};

}  // namespace kxtest
