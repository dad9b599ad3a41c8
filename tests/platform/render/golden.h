#pragma once
// Golden pictures: goldens/NAME.png in the folder of the test that compares them, compared
// per channel with a small tolerance. KX_UPDATE_GOLDENS=1 rewrites them from the pictures the
// tests make (a new one is written beside its test).
#include <gtest/gtest.h>

#include <string>

#include "platform/image.h"

namespace kxtest {

// A region of a picture (screens are 1024 x 768; a screenshot stacks two).
plat::Image Crop(const plat::Image& img, int x, int y, int w, int h);

::testing::AssertionResult MatchesGolden(const std::string& name, const plat::Image& actual, int tolerance = 3);

}  // namespace kxtest
