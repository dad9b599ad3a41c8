// The engine's update, pause and quit events, raised by the shell.
#include "engine/korvex.h"

void Korvex::OnAppUpdate() {
  if (UpdateEvent.Count() != 0) UpdateEvent.Raise();
}

void Korvex::OnAppPaused(bool paused) {
  if (AppPausedEvent.Count() != 0) AppPausedEvent.Raise(paused);
}

void Korvex::OnAppQuit() {
  if (QuitEvent.Count() != 0) QuitEvent.Raise();
}
