#pragma once
// Opens a link in the system browser (SDL). Headless hosts only log it; tests may replace
// the opener to see what was asked.
#include <functional>
#include <string>

namespace plat {

void OpenUrl(const std::string& url);
void SetUrlOpener(std::function<void(const std::string&)> opener);  // empty: the default

}  // namespace plat
