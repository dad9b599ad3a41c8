// Slot dates off a host are the machine's local time.
#include <gtest/gtest.h>

#include "engine/save/save_date.h"
#include "tests/support/scoped_time_zone.h"

namespace {

struct Zone {
  const char* name;
  // POSIX counts the offset westward, so "XST-9" is nine hours ahead of UTC and "ZST5" five hours
  // behind.
  const char* tz;
  const char* text;  // 2026-01-03 14:07:09 UTC there
};

class LocalSlotDate : public testing::TestWithParam<Zone> {};

TEST_P(LocalSlotDate, IsInTheMachinesTimeZone) {
  kxtest::ScopedTimeZone zone(GetParam().tz);
  std::tm utc{};
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 0 are January 2026. timegm reads the
  // fields as UTC whatever the zone, so each case converts the same instant; eleven hours east,
  // 14:07:09 becomes 01:07:09 the next day.
  utc.tm_year = 126, utc.tm_mon = 0, utc.tm_mday = 3, utc.tm_hour = 14, utc.tm_min = 7, utc.tm_sec = 9;
  EXPECT_EQ(kx::save::StringDateFormat(kx::save::ToLocalTime(timegm(&utc)), false), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, LocalSlotDate,
                         testing::Values(Zone{"utc", "UTC0", "2026/01/03  14:07:09"},
                                         Zone{"nine_hours_east", "XST-9", "2026/01/03  23:07:09"},
                                         Zone{"eleven_hours_east_next_day", "YST-11", "2026/01/04  01:07:09"},
                                         Zone{"five_hours_west", "ZST5", "2026/01/03  09:07:09"}),
                         [](const testing::TestParamInfo<Zone>& i) { return std::string(i.param.name); });

}  // namespace
