/*
 * Supplies the time for a save's date text and formats it. The clock functions ask whether a host
 * exists before using its wall clock, so they also work with none running.
 */
#include "engine/save/save_date.h"

#include <chrono>
#include <cstdio>

#include "platform/clock.h"
#include "platform/host.h"

namespace kx::save {

std::string StringDateFormat(const std::tm& t, bool english) {
  static constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char buf[64];
  if (english) {
    // A month outside 0 to 11 is shown as Jan, which keeps the index inside the table.
    const int m = t.tm_mon >= 0 && t.tm_mon < 12 ? t.tm_mon : 0;
    std::snprintf(buf, sizeof buf, "%s. %d, %04d  %02d:%02d:%02d", kMonths[m], t.tm_mday, t.tm_year + 1900, t.tm_hour,
                  t.tm_min, t.tm_sec);
  } else {
    // tm counts years from 1900 and months from 0, so 124 and 0 print as 2024/01.
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d  %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
  }
  return buf;
}

std::tm ToLocalTime(std::time_t t) {
  if (plat::Host::HasInstance()) return plat::Host::Instance().wallClock().ToLocal(t);
  return plat::SystemWallClock().ToLocal(t);
}

std::time_t NowTime() {
  const auto now = plat::Host::HasInstance() ? plat::Host::Instance().wallClock().Now() : std::chrono::system_clock::now();
  return std::chrono::system_clock::to_time_t(now);
}

}  // namespace kx::save
