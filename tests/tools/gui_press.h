#pragma once
// Presses a control of the debug GUI by its label, at the centre of the rectangle the layer
// recorded for it in the last pass, as a tap of the pointer; then lets the press land.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/frame_host.h"
#include "tools/debug/gui_layer.h"

namespace kxtest {

inline ::testing::AssertionResult PressControl(FrameHost& fh, const std::string& label, int nth = 0) {
  auto* gui = kx::tools::GuiLayer::Find();
  if (gui == nullptr) return ::testing::AssertionFailure() << "no debug GUI";
  const auto* c = gui->FindControl(label, nth);
  if (c == nullptr) return ::testing::AssertionFailure() << "no control \"" << label << "\" #" << nth << " in the last pass";
  fh.PointerTapAt(fh.frame(), c->rect.x + c->rect.width / 2, c->rect.y + c->rect.height / 2);
  fh.Step(3);  // down, up (the click), and a pass that shows the result
  return ::testing::AssertionSuccess();
}

}  // namespace kxtest
