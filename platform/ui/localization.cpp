#include "platform/ui/localization.h"

#include <nlohmann/json.hpp>

#include "platform/host.h"

namespace plat::ui {
namespace {

struct Texts {
  std::string language;
  std::map<std::string, std::map<std::string, std::string>> byLanguage;
};
Texts& Run() { return Host::Instance().Local<Texts>(); }

}  // namespace

const std::string& Localization::language() { return Run().language; }
void Localization::SetLanguage(std::string language) { Run().language = std::move(language); }
void Localization::Clear() { Run().byLanguage.clear(); }

std::string Localization::Get(const std::string& key) {
  auto& run = Run();
  auto l = run.byLanguage.find(run.language);
  if (l != run.byLanguage.end()) {
    auto t = l->second.find(key);
    if (t != l->second.end()) return t->second;
  }
  return key;
}

bool Localization::Exists(const std::string& key) {
  auto& run = Run();
  auto l = run.byLanguage.find(run.language);
  return l != run.byLanguage.end() && l->second.count(key) > 0;
}

void Localization::Set(const std::string& language, const std::string& key, std::string text) {
  Run().byLanguage[language][key] = std::move(text);
}

bool Localization::Load(const std::string& language, std::span<const uint8_t> json) {
  auto j = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  std::map<std::string, std::string> read;
  for (auto& [k, v] : j.items()) {
    if (!v.is_string()) return false;
    read[k] = v.get<std::string>();
  }
  for (auto& [k, v] : read) Run().byLanguage[language][k] = std::move(v);
  return true;
}

}  // namespace plat::ui
