#include "subwindow/install.h"

#include "engine/korvex.h"

namespace kx::subwindow {

void Install(Korvex&) {}

}  // namespace kx::subwindow
