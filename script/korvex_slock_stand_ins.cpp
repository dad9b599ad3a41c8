// The secret lock display is not part of the engine object yet: its restore after a pause
// does nothing until the lock display joins.
#include "engine/korvex.h"

void Korvex::SlockRestore() {}
