#pragma once
// A program started beside the test (a virtual X server, the game in its window) and stopped again.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kxtest {

// Starts args[0] from the PATH with env's entries ahead of this process's environment (so they
// win), DISPLAY only from env, stdout and stderr into log; -1 when it could not start.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::filesystem::path& log);
// SIGTERM, then SIGKILL after five seconds; pid is -1 afterwards. Nothing for pid <= 0.
void Stop(pid_t& pid);
// Polls pred until it holds (true) or the limit passes (false).
bool WaitFor(const std::function<bool()>& pred, std::chrono::seconds limit,
             std::chrono::milliseconds poll = std::chrono::milliseconds(50));

}  // namespace kxtest
