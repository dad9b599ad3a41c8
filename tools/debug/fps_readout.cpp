/*
 * Draws a frame-rate meter as a small panel that Toggle creates and destroys. While enabled, the
 * component is registered with the GUI layer; OnFrame feeds the meter and OnGUI prints its rates.
 */
#include "tools/debug/fps_readout.h"

#include <cstdio>

#include "platform/host.h"

namespace kx::tools {
namespace {

struct ReadoutSlot {
  // Weak, so a destroyed readout reads as none and the next Toggle makes a new one without
  // clearing the slot.
  plat::Weak<FpsReadout> readout;
};

}  // namespace

FpsReadout* FpsReadout::Find() {
  if (!plat::Host::HasInstance()) return nullptr;
  return plat::Host::Instance().Local<ReadoutSlot>().readout.Get();
}

void FpsReadout::Toggle() {
  if (FpsReadout* r = Find()) {
    r->node()->Destroy();
    return;
  }
  auto& host = plat::Host::Instance();
  plat::Node* n = host.world().PersistentScene().CreateRoot("FpsReadout");
  host.Local<ReadoutSlot>().readout = n->AddComponent<FpsReadout>();
}

void FpsReadout::OnEnable() { GuiLayer::Get().Add(this); }

void FpsReadout::OnDisable() {
  // The layer may be gone before the readout, and then there is nothing to leave.
  if (GuiLayer* g = GuiLayer::Find()) g->Remove(this);
}

void FpsReadout::OnFrame() { meter_.measurement(); }

void FpsReadout::OnGUI(GuiLayer& gui) {
  constexpr float w = 170;
  gui.BeginArea("FpsReadout", {GuiLayer::kLayoutWidth - w, 4, w, 80});
  char line[64];
  std::snprintf(line, sizeof line, "FPS  %5.1f", meter_.fps());
  gui.Label(line);
  std::snprintf(line, sizeof line, "last %5.1f", meter_.fps_last());
  gui.Label(line);
  std::snprintf(line, sizeof line, "min  %5.1f", meter_.fps_min());
  gui.Label(line);
  gui.EndArea();
}

}  // namespace kx::tools
