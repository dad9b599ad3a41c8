#pragma once
// The game's screen controllers, one per destination of the scene navigator.
#include "app/tln_screen_controller.h"

class TitleSController : public TlnScreenControllerOf<TitleSController> {
 public:
  void OnDispStart() override { InitTitle(); }
  void InitTitle();
};

class OptionSController : public TlnScreenControllerOf<OptionSController> {
 public:
  void OnDispStart() override { InitOption(); }
  void InitOption();
};

class SaibanSController : public TlnScreenControllerOf<SaibanSController> {
 public:
  void OnDispStart() override {}
};

class TanteiSController : public TlnScreenControllerOf<TanteiSController> {
 public:
  void OnDispStart() override {}
};

// The debug menu: its layout from the debug scene's assets under the controller's object
// (nothing when the scene carries none); the debug tools give the layout its components.
class DebugSController : public TlnScreenControllerOf<DebugSController> {
 public:
  void OnDispStart() override { InitDebugMenu(); }
  void InitDebugMenu();
};
