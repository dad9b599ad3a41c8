#pragma once
// The single holder of the UI root camera: screens, dialogs and pop-ups are created under
// its object.
#include <string>

#include "platform/node.h"
#include "platform/ui/ui_camera.h"

class KorvexUIManager : public plat::ComponentOf<KorvexUIManager> {
 public:
  static KorvexUIManager* SharedInstance() { return shared_; }

  // The UI root camera (set when the scene is built).
  plat::Weak<plat::ui::UICamera> UIRootCamera;

  plat::Node* CreateChild(const plat::Node* templ);
  plat::Node* AddChild(plat::Node* obj);
  plat::Node* LoadChild(const std::string& path);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  plat::Node* Root() const { return UIRootCamera ? UIRootCamera->node() : nullptr; }
  static inline KorvexUIManager* shared_ = nullptr;
};
