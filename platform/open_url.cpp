/*
 * Sends a link to the first of three ends that applies: the replaced opener, the log of a headless
 * host, or SDL. A replaced opener therefore also receives links in headless runs, and setting an
 * empty one restores the other two.
 */
#include "platform/open_url.h"

#include <SDL.h>

#include "platform/host.h"
#include "platform/log.h"

namespace plat {
namespace {
struct UrlOpener {
  std::function<void(const std::string&)> open;
};
std::function<void(const std::string&)>& Opener() { return Host::Instance().Local<UrlOpener>().open; }
}  // namespace

void SetUrlOpener(std::function<void(const std::string&)> opener) { Opener() = std::move(opener); }

void OpenUrl(const std::string& url) {
  if (Opener()) {
    Opener()(url);
    return;
  }
  if (Host::HasInstance() && Host::Instance().config().headless) {
    Log(LogLevel::Info, "link not opened (headless): " + url);
    return;
  }
  if (SDL_OpenURL(url.c_str()) != 0) LogError("cannot open " + url + ": " + SDL_GetError());
}

}  // namespace plat
