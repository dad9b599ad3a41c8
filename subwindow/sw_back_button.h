#pragma once
// The touch handlers of the back buttons: by the window on top they ask for its exit or press B.
class Korvex;

namespace kx::subwindow {

void TpTouchBackButton(Korvex& k);
void TpTouchButtonB(Korvex& k);

}  // namespace kx::subwindow
