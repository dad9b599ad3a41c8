#pragma once
// The debug menu's list of viewers: a node per viewer that hides the menu, opens the viewer
// and hands it the menu (and, for pictures, the story screen's BG3 drawer); a node that
// toggles the frame-rate readout; Back returns to the title screen.
#include <array>

#include "platform/math.h"
#include "platform/node.h"

class Korvex;

namespace kx::nitro {
class NitroBgDrawer;
class NitroLayer;
}

namespace kx::tools {

class Debug_ScrollView;

class DebugViewerMenu : public plat::ComponentOf<DebugViewerMenu> {
 public:
  // The engine the viewers show through (set by Install).
  static void SetEngine(Korvex* engine);
  static Korvex* engine();
  // The engine's screens and message colours, for the viewers; none without an engine.
  static kx::nitro::NitroLayer* screens();
  static const std::array<plat::Color, 4>* fontColors();

  void OpenBackgroundViewer();
  void OpenCellViewer();
  void OpenFontViewer();
  // A missing layout is logged and the menu stays.
  void OpenModelViewer();
  void OpenMovieViewer();
  void OpenSoundViewer();
  void OpenSpriteViewer();
  // Sets the title routine from its start, which changes to the title scene.
  static void BackToTitle();

 protected:
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowList(bool on);
  // The backdrop and the heading hide while a viewer shows on the touch screen.
  void ShowBackdrop(bool on);
  // The story screen's BG3 drawer, shown; none without an engine.
  static kx::nitro::NitroBgDrawer* StoryBg3();
  // The viewer of that type on this object, attached or enabled again, with this menu off.
  template <class Viewer>
  Viewer* ActivateViewer();
  Debug_ScrollView* list_ = nullptr;
};

}  // namespace kx::tools
