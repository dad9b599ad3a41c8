#pragma once
// The UI toolkit's localisation: the current interface language, and the registration of
// per-language override files, which the toolkit does not read (its texts are packaged).
#include <string>

#include "platform/ui/localization.h"

class ToolkitLocalization {
 public:
  // The toolkit's own (the running host's): each run starts with none set.
  static const std::string& Language() { return plat::ui::Localization::language(); }
  static void SetLanguage(std::string language) { plat::ui::Localization::SetLanguage(std::move(language)); }
  static void RegisterOverride(const std::string& /*language*/, const std::string& /*filePath*/) {}
};
