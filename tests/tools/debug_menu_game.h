#pragma once
// The booted game with pictures, with or without the debug menu, driven by taps: the shown
// nodes found by name or by their menu label, and the title's way to the viewer menu.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/app_core.h"
#include "app/screens/screen_title.h"
#include "engine/korvex.h"
#include "platform/host.h"
#include "platform/ui/label.h"
#include "tests/support/find_shown.h"
#include "tests/support/frame_host.h"
#include "tools/debug/debug_node.h"

namespace kxtest {

class DebugMenuGame : public ::testing::Test {
 protected:
  static FrameHost::Options Options(bool debugMenu) {
    FrameHost::Options o;
    o.gl = true;
    o.debugMenu = debugMenu;
    return o;
  }
  explicit DebugMenuGame(bool debugMenu = true) : fh_(Options(debugMenu)) {
    EXPECT_TRUE(fh_.StepUntil([] { return AppCore::IsReady(); }, 200)) << "the game did not boot";
  }
  ~DebugMenuGame() override { ScreenTitle::Calls() = {}; }

  Korvex& engine() { return *AppCore::SharedInstance()->Korvex(); }
  plat::Node* FindIf(const std::function<bool(plat::Node*)>& pass) { return FindShown(fh_.host().world(), pass); }
  plat::Node* Find(const std::string& name) {
    return FindIf([&](plat::Node* n) { return n->name() == name; });
  }
  // The shown debug node whose label reads text.
  plat::Node* MenuNode(const std::string& text) {
    return FindIf([&](plat::Node* n) {
      if (n->GetComponent<kx::tools::Debug_Node>() == nullptr) return false;
      plat::Node* t = n->Find("Text");
      return t != nullptr && t->GetComponent<plat::ui::Label>()->text() == text;
    });
  }
  bool Waits(const std::function<bool()>& done, unsigned long long frames = 600) { return fh_.StepUntil(done, frames); }
  void TapNode(plat::Node* n) {
    ASSERT_NE(n, nullptr);
    const plat::Vec3 p = n->WorldPosition();
    fh_.TapAt(fh_.frame(), p.x + 512, -p.y);
    fh_.Step(30);
  }
  bool AtTitle() { return engine().Gwk.Rno_0 == Korvex::RNO0_TITLE && engine().Gwk.Rno_1 == 5; }
  // From the title's tap prompt through its debug button (shown with the episode selector's
  // buttons) to the viewer menu.
  void OpenMenu() {
    ASSERT_TRUE(Waits([&] { return AtTitle(); }));
    fh_.Step(30);
    fh_.TapAt(fh_.frame(), 80, 720);  // the tap prompt opens the menu
    ASSERT_TRUE(Waits([&] { return engine().Gwk.Rno_1 == 4 && Find("EpisodeSelectButton") != nullptr; }));
    fh_.Step(30);
    TapNode(Find("EpisodeSelectButton"));
    ASSERT_TRUE(Waits([&] { return Find("DebugButton") != nullptr; }));
    fh_.Step(30);
    TapNode(Find("DebugButton"));
    ASSERT_TRUE(Waits([&] { return MenuNode("Background") != nullptr && MenuNode("Movie") != nullptr; }));
  }

  FrameHost fh_;
};

}  // namespace kxtest
