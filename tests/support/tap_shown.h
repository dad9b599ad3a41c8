#pragma once
// A player's tap on a shown button found by its node's name: at the node's centre in the lower
// screen's units (1024 x 768 from the top left), then half a second for its press to show and
// its handler to run.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/find_shown.h"
#include "tests/support/frame_host.h"

namespace kxtest {

inline plat::Node* FindShownNamed(FrameHost& fh, const std::string& name) {
  return FindShown(fh.host().world(), [&](plat::Node* n) { return n->name() == name; });
}

inline void TapShown(FrameHost& fh, const std::string& name) {
  plat::Node* n = FindShownNamed(fh, name);
  ASSERT_NE(n, nullptr) << name << " is not shown";
  const plat::Vec3 p = n->WorldPosition();
  fh.TapAt(fh.frame(), p.x + 512, -p.y);
  fh.Step(30);
}

// A tap at frame on the centre of a touch rectangle (x, y, w, h in the lower screen's 256 x
// 192 units), made in the screen's 1024 x 768.
template <class Rect>
void TapAtRect(FrameHost& fh, unsigned long long frame, const Rect& r) {
  fh.TapAt(frame, 4.0f * (r.x + r.w / 2.0f), 4.0f * (r.y + r.h / 2.0f));
}

}  // namespace kxtest
