#pragma once
// The frame-rate readout of the debug menu: average, last and lowest rate over 60 samples in
// the upper right corner, on an object kept across scenes.
#include "tools/debug/fps_measurement.h"
#include "tools/debug/gui_layer.h"

namespace kx::tools {

class FpsReadout : public plat::ComponentOf<FpsReadout>, public GuiClient {
 public:
  static constexpr int kSamples = 60;
  FpsReadout() = default;
  FpsReadout(const FpsReadout& o) : plat::ComponentOf<FpsReadout>(o) {}

  // Shows the readout when it is hidden, hides it when shown.
  static void Toggle();
  static FpsReadout* Find();

  const FPSMeasurement& meter() const { return meter_; }
  void OnGUI(GuiLayer& gui) override;

 protected:
  void OnEnable() override;
  void OnFrame() override;
  void OnDisable() override;

 private:
  FPSMeasurement meter_{kSamples};
};

}  // namespace kx::tools
