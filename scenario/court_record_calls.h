#pragma once
// The court record's opening fill, which the court-record routine provides.
#include "engine/global_wk.h"
#include "engine/status_wk.h"

class Korvex;

namespace kx::scenario {

void Status_init(Korvex& k, kx::engine::GLOBAL_WK& g, kx::engine::STATUS_WK& st);

}  // namespace kx::scenario
