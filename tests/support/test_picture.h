#pragma once
// Known points of the stand-in test picture as a screenshot of both screens shows it
// (upper screen on top, each picture drawn four times larger): its background, and the
// first and last of the colour bars, which run in opposite orders on the two screens.
#include <gtest/gtest.h>

#include <cstdint>
#include <ios>

#include "platform/image.h"

namespace kxtest {

inline ::testing::AssertionResult ShowsTestPicture(const plat::Image& both) {
  if (both.width != 1024 || both.height != 1536)
    return ::testing::AssertionFailure() << "size " << both.width << "x" << both.height;
  struct Point { int x, y; uint32_t rgba; const char* what; };
  const Point points[] = {
      {8, 8, 0x203050FF, "upper background"},     {128, 320, 0xFFFFFFFF, "upper first bar"},
      {896, 320, 0x0000FFFF, "upper last bar"},    {8, 768 + 8, 0x302020FF, "lower background"},
      {128, 768 + 320, 0x0000FFFF, "lower first bar"}, {896, 768 + 320, 0xFFFFFFFF, "lower last bar"},
  };
  for (const auto& p : points)
    if (both.At(p.x, p.y) != p.rgba)
      return ::testing::AssertionFailure() << p.what << " at " << p.x << "," << p.y << " is 0x" << std::hex
                                           << both.At(p.x, p.y) << ", not 0x" << p.rgba;
  return ::testing::AssertionSuccess();
}

}  // namespace kxtest
