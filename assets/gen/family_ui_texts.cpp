// The UI texts of each interface language, "_Localization/LANGUAGE", from
// src/texts/LANGUAGE.json as it stands once it proves to be an object of strings.
#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "assets/gen/family.h"
#include "platform/ui/localization.h"

namespace kxgen {

namespace {

// Parsing runs with exceptions off, so malformed JSON comes back as a discarded value and gets the
// same error, naming the file, as valid JSON that is not an object.
void CheckTexts(const std::string& file, const std::vector<uint8_t>& bytes) {
  auto j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) throw std::runtime_error(file + " is not a JSON object");
  for (auto& [key, text] : j.items())
    if (!text.is_string()) throw std::runtime_error(file + ": the text of " + key + " is not a string");
}

// The folder is listed while queueing, but each file is read and checked inside its own job.
void QueueUiTexts(BuildContext& ctx) {
  std::vector<std::string> languages;
  for (const auto& e : std::filesystem::directory_iterator(ctx.Source() / "texts"))
    if (e.path().extension() == ".json") languages.push_back(e.path().stem().string());
  // Directory iteration has no specified order; sorting queues the languages in the same order on
  // every machine.
  std::sort(languages.begin(), languages.end());
  for (const auto& language : languages) {
    ctx.Queue([&ctx, language] {
      const std::string file = "texts/" + language + ".json";
      auto bytes = ctx.ReadSource(file);
      CheckTexts(file, bytes);
      const std::string path = plat::ui::kPackagedTextsFolder + language;
      // The checked bytes themselves are packed, not a re-serialised copy, so key order and
      // spacing survive.
      ctx.Pack().Add(path, plat::AssetKind::Text, path + ".json", bytes);
    });
  }
}

}  // namespace

KXGEN_FAMILY("ui texts", QueueUiTexts);

}  // namespace kxgen
