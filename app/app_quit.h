#pragma once
// Quitting the application with the status the process ends with.
namespace kx {

// Ends the run after this frame; the process exits with status (0: the player quit).
void QuitApplication(int status);
// The status the last quit asked for; 0 when nothing quit.
int ApplicationExitStatus();

}  // namespace kx
