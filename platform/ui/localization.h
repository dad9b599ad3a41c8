#pragma once
// UI texts by key for the current language. A key without a text answers the key itself,
// so a missing text shows up on screen as its key instead of as nothing. Each language's
// texts ship in the asset pack as "_Localization/LANGUAGE" (a text entry holding the JSON
// that Load takes), read on the first lookup in that language; texts set or loaded by
// hand win over the packaged ones.
#include <map>
#include <span>
#include <string>

namespace plat::ui {

inline constexpr const char* kPackagedTextsFolder = "_Localization/";

// The texts and the language are the running host's: each run starts with none.
class Localization {
 public:
  static const std::string& language();
  static void SetLanguage(std::string language);
  static std::string Get(const std::string& key);
  static bool Exists(const std::string& key);
  static void Set(const std::string& language, const std::string& key, std::string text);
  // Texts of one language from JSON ({"key": "text", ...}). False, nothing changed, when the
  // text is not such an object.
  static bool Load(const std::string& language, std::span<const uint8_t> json);
  // Drops every text; the packaged ones are read again on the next lookup.
  static void Clear();
};

}  // namespace plat::ui
