#pragma once
// Fills wide displays beside the 1024-unit game area: the outer frames stretch to the
// screen's edges beyond the side frames.
#include <string>

#include "app/framework/tln_view.h"

class SideFrameCtrl : public TlnView {
 public:
  std::string SideFrameL = "SideFrameL", SideFrameR = "SideFrameR";  // child paths
  std::string OutsideFrameL = "OutsideFrameL", OutsideFrameR = "OutsideFrameR";

  std::unique_ptr<plat::Component> Clone() const override { return std::make_unique<SideFrameCtrl>(*this); }

  float SideFrameWidth() const;
  float SideFrameHeight() const;
  // The screen's width in world units of the UI root camera (0 without one).
  float calcWorldScreenWidth() const;
  // Outer frame scale x for a screen of width w (0 when it needs none).
  float calcOutsideFrameScale(float w) const;
  float calcOutsideFramePosition(float scaleX) const;
  void Layout(float worldWidth);

 protected:
  void OnStart() override;
};
