#pragma once
// The debug menu's list of viewers: a node per viewer that hides the menu, opens the viewer
// and hands it the menu (and, for pictures, the story screen's BG3 drawer); a node that
// toggles the frame-rate readout; Back returns to the title screen.
#include "platform/node.h"

class Korvex;

namespace kx::tools {

class Debug_ScrollView;

class DebugViewerMenu : public plat::ComponentOf<DebugViewerMenu> {
 public:
  // The engine the viewers show through (set by Install).
  static void SetEngine(Korvex* engine);
  static Korvex* engine();

  void OpenBackgroundViewer();
  // Sets the title routine from its start, which changes to the title scene.
  static void BackToTitle();

 protected:
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowList(bool on);
  Debug_ScrollView* list_ = nullptr;
};

}  // namespace kx::tools
