#pragma once
// The UI toolkit's localisation: the current interface language, and the registration of
// per-language override files, which the toolkit does not read (its texts are packaged).
#include <string>

class ToolkitLocalization {
 public:
  static const std::string& Language() { return language_; }
  static void SetLanguage(std::string language) { language_ = std::move(language); }
  static void RegisterOverride(const std::string& /*language*/, const std::string& /*filePath*/) {}

 private:
  static inline std::string language_;
};
