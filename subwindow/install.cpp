#include "subwindow/install.h"

namespace kx::subwindow {

void Install(Korvex&) {}

}  // namespace kx::subwindow
