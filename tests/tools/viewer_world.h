#pragma once
// A headless host on a small pack with the two 2D engines and the 3D engine of a game, no
// game running, and a component standing for the menu that opens a viewer; log lines are
// kept for the tests to read.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "display/nitro/korvex_system_layer.h"
#include "display/nitro/nitro_graphic_2d.h"
#include "display/nitro/nitro_graphic_3d.h"
#include "platform/log.h"
#include "tests/display/fixture_pack.h"
#include "tests/support/frame_host.h"
#include "tests/tools/gui_press.h"
#include "tools/debug/gui_layer.h"

namespace kxtest {

// A component that stands for the menu that opened the viewer.
struct ViewerMenuStandIn : plat::ComponentOf<ViewerMenuStandIn> {};

class ViewerWorld : public ::testing::Test {
 protected:
  ViewerWorld() : logId_(plat::AddLogListener([this](std::string_view text, std::string_view, plat::LogLevel) {
                    log_.emplace_back(text);
                  })) {}
  ~ViewerWorld() override {
    fh_.reset();  // the viewers tend the engines to the end
    plat::RemoveLogListener(logId_);
  }
  // Starts the host on the pack built so far (pack dir: the build's stand-in pack instead).
  void Start(bool builtPack = false) {
    FrameHost::Options o;
    o.installGame = false;
    o.assetsDir = builtPack ? BuiltPackDir() : pack_->Finish();
    fh_ = std::make_unique<FrameHost>(o);
    auto& r = host().renderer();
    main_ = std::make_unique<kx::nitro::NitroGraphic2D>(r, kx::nitro::NitroGraphic2D::EngineType::A);
    sub_ = std::make_unique<kx::nitro::NitroGraphic2D>(r, kx::nitro::NitroGraphic2D::EngineType::B);
    g3_ = std::make_unique<kx::nitro::NitroGraphic3D>(r);
    layer_.InitNitro(*main_, *sub_, g3_.get(), nullptr);
    menu_ = host().world().CreateNode("Menu")->AddComponent<ViewerMenuStandIn>();
    menu_->SetEnabled(false);
  }
  // Ends the host and starts a new pack for the next Start.
  void Renew() {
    fh_.reset();
    main_.reset();
    sub_.reset();
    g3_.reset();
    pack_ = std::make_unique<FixturePack>();
  }
  plat::Host& host() { return fh_->host(); }
  FrameHost& frames() { return *fh_; }
  bool Press(const std::string& label, int nth = 0) { return PressControl(*fh_, label, nth); }
  // A control of that label in the last GUI pass.
  bool Shows(const std::string& label, int nth = 0) {
    auto* gui = kx::tools::GuiLayer::Find();
    return gui != nullptr && gui->FindControl(label, nth) != nullptr;
  }
  int Logged(const std::string& part) const {
    return static_cast<int>(std::count_if(log_.begin(), log_.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
  }

  std::unique_ptr<FixturePack> pack_ = std::make_unique<FixturePack>();
  std::unique_ptr<kx::nitro::NitroGraphic2D> main_, sub_;
  std::unique_ptr<kx::nitro::NitroGraphic3D> g3_;
  kx::nitro::KorvexSystemLayer layer_;
  std::unique_ptr<FrameHost> fh_;
  ViewerMenuStandIn* menu_ = nullptr;

 private:
  int logId_;
  std::vector<std::string> log_;
};

}  // namespace kxtest
