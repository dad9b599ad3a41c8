// The window's demo procedure joins with the demos; until then the call does nothing.
#include "engine/korvex.h"

void Korvex::op_demo_play(MESSAGE_WK&) {}
