#pragma once
// Shows the UI text of a key in the node's label, again whenever the language changes.
#include <string>

#include "platform/node.h"

namespace plat::ui {

class Localize : public ComponentOf<Localize> {
 public:
  std::string key;
  void Apply();

 protected:
  void OnEnable() override { Apply(); }
  void OnFrame() override;

 private:
  std::string shownLanguage_;
  bool shown_ = false;
};

}  // namespace plat::ui
