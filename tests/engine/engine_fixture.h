#pragma once
// An engine object without screens or host: its frame runs every step, nothing is drawn.
#include <gtest/gtest.h>

#include <memory>

#include "engine/korvex.h"

namespace kxtest {

inline std::unique_ptr<Korvex> MakeEngine() { return std::make_unique<Korvex>(nullptr, nullptr, nullptr, nullptr); }

}  // namespace kxtest
