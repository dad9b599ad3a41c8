// Until the court-record routine joins: the opening fill leaves the lists as they are.
#include "scenario/court_record_calls.h"

namespace kx::scenario {

void Status_init(Korvex&, kx::engine::GLOBAL_WK&, kx::engine::STATUS_WK&) {}

}  // namespace kx::scenario
