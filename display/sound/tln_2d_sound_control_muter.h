#pragma once
// Development aid that mutes the sound object inside the engine's development environment.
// This build never is one, so the muter removes itself before its first frame.
#include <memory>

#include "platform/node.h"

class Tln2DSoundControlMuter : public plat::ComponentOf<Tln2DSoundControlMuter> {
 protected:
  void OnStart() override { Destroy(); }
};
