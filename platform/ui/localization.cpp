#include "platform/ui/localization.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <set>

#include "platform/asset_pack.h"
#include "platform/host.h"
#include "platform/log.h"

namespace plat::ui {
namespace {

struct Texts {
  std::string language;
  std::map<std::string, std::map<std::string, std::string>> byLanguage;
  std::set<std::string> packRead;  // languages whose packaged texts were looked for
};
Texts& Run() { return Host::Instance().Local<Texts>(); }

// An object of strings, or none.
std::optional<std::map<std::string, std::string>> ParseTexts(std::span<const uint8_t> json) {
  auto j = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  std::map<std::string, std::string> read;
  for (auto& [k, v] : j.items()) {
    if (!v.is_string()) return std::nullopt;
    read[k] = v.get<std::string>();
  }
  return read;
}

// The current language's texts, with its packaged ones read in once. A pack without them
// leaves the keys answering themselves; a damaged entry does too, and is logged.
const std::map<std::string, std::string>* Current() {
  Texts& run = Run();
  if (!run.language.empty() && run.packRead.insert(run.language).second) {
    const std::string path = kPackagedTextsFolder + run.language;
    if (auto bytes = Host::Instance().assets().Read(path, AssetKind::Text)) {
      if (auto read = ParseTexts(*bytes))
        run.byLanguage[run.language].merge(*read);  // what is there already stays
      else
        LogError("the UI texts " + path + " are not an object of strings; their keys are shown instead");
    }
  }
  auto l = run.byLanguage.find(run.language);
  return l == run.byLanguage.end() ? nullptr : &l->second;
}

}  // namespace

const std::string& Localization::language() { return Run().language; }
void Localization::SetLanguage(std::string language) { Run().language = std::move(language); }
void Localization::Clear() {
  Run().byLanguage.clear();
  Run().packRead.clear();
}

std::string Localization::Get(const std::string& key) {
  if (const auto* texts = Current()) {
    auto t = texts->find(key);
    if (t != texts->end()) return t->second;
  }
  return key;
}

bool Localization::Exists(const std::string& key) {
  const auto* texts = Current();
  return texts != nullptr && texts->count(key) > 0;
}

void Localization::Set(const std::string& language, const std::string& key, std::string text) {
  Run().byLanguage[language][key] = std::move(text);
}

bool Localization::Load(const std::string& language, std::span<const uint8_t> json) {
  auto read = ParseTexts(json);
  if (!read) return false;
  for (auto& [k, v] : *read) Run().byLanguage[language][k] = std::move(v);
  return true;
}

}  // namespace plat::ui
