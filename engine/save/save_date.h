#pragma once
// The date texts of the save slots.
#include <ctime>
#include <string>

namespace kx::save {

// "MMM. d, yyyy  HH:mm:ss" when english, else "yyyy/MM/dd  HH:mm:ss" (two blanks in both).
std::string StringDateFormat(const std::tm& local, bool english);
// t as the run's local time: the host's wall clock when a host runs, else the machine's zone.
std::tm ToLocalTime(std::time_t t);
// The current time: the host's wall clock when a host runs, else the system's.
std::time_t NowTime();

}  // namespace kx::save
