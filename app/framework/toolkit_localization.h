#pragma once
// The UI toolkit's localisation: the current interface language, and the registration of
// per-language override files, which the toolkit does not read (its texts are packaged).
#include <string>

#include "platform/host.h"

class ToolkitLocalization {
 public:
  // The running host's: each run starts with none set.
  static const std::string& Language() { return plat::Host::Instance().Local<RunState>().language; }
  static void SetLanguage(std::string language) { plat::Host::Instance().Local<RunState>().language = std::move(language); }
  static void RegisterOverride(const std::string& /*language*/, const std::string& /*filePath*/) {}

 private:
  struct RunState {
    std::string language;
  };
};
