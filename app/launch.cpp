#include "app/launch.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "platform/image.h"
#include "platform/log.h"

namespace kx {
namespace {

bool ParseNumber(const char* s, unsigned long long& out) {
  const char* end = s + std::strlen(s);
  auto r = std::from_chars(s, end, out);
  return r.ec == std::errc() && r.ptr == end;
}

}  // namespace

bool ParseLaunchOptions(int argc, char** argv, LaunchOptions& out, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        *error = std::string(name) + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--frames") {
      const char* v = value("--frames");
      if (v == nullptr) return false;
      if (!ParseNumber(v, out.frames)) {
        *error = "--frames takes a whole number";
        return false;
      }
    } else if (a == "--screenshot") {
      const char* v = value("--screenshot");
      if (v == nullptr) return false;
      out.screenshot = v;
    } else if (a == "--assets") {
      const char* v = value("--assets");
      if (v == nullptr) return false;
      out.assetsDir = v;
    } else if (a == "--data-dir") {
      const char* v = value("--data-dir");
      if (v == nullptr) return false;
      out.dataDir = v;
    } else if (a == "--seed") {
      const char* v = value("--seed");
      unsigned long long seed = 0;
      if (v == nullptr) return false;
      if (!ParseNumber(v, seed)) {
        *error = "--seed takes a whole number";
        return false;
      }
      out.seed = seed;
    } else {
      *error = "unknown option " + a;
      return false;
    }
  }
  if (out.headless && out.frames == 0) {
    *error = "--headless needs --frames N";
    return false;
  }
  return true;
}

plat::HostConfig MakeHostConfig(const LaunchOptions& opt) {
  plat::HostConfig c;
  c.headless = opt.headless;
  c.simulatedClock = opt.headless;
  c.dataDir = plat::ResolveDataDir(opt.dataDir);
  c.assetsDir = opt.assetsDir;
  c.seed = opt.seed;
  return c;
}

void InstallGame(plat::Host& host) {
  // The shell's scenes join here as they are built; until then one empty scene runs.
  host.world().RegisterScene(0, "Prepare", nullptr);
  host.world().LoadScene(0, plat::LoadMode::Single);
}

int RunGame(const LaunchOptions& opt) {
  plat::Host host(MakeHostConfig(opt));
  InstallGame(host);
  host.Run(opt.frames);
  if (!opt.screenshot.empty()) {
    plat::WritePng(opt.screenshot, host.Screenshot());
    std::printf("wrote %s\n", opt.screenshot.c_str());
  }
  return 0;
}

}  // namespace kx
