/*
 * Keeps a map from asset name to size and hash, filled from JSON bytes and merged over what
 * earlier loads left. Load parses into a temporary map, where a bad size may throw, and only then
 * moves the entries into datas_, which the getters read.
 */
#include "app/framework/asset_file_list.h"

#include <charconv>
#include <stdexcept>

namespace TellunTln {
namespace {

std::string AsText(const nlohmann::json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

int32_t ParseInt32(const std::string& text) {
  int32_t out = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  // from_chars accepts a minus sign but no plus, so a leading plus is stepped over.
  if (begin != end && *begin == '+') ++begin;
  auto r = std::from_chars(begin, end, out);
  if (r.ec == std::errc::result_out_of_range) throw std::out_of_range("FileSize out of range: " + text);
  // Stopping short of the end is an error too: "12.5" parses as 12 and leaves ".5".
  if (r.ec != std::errc() || r.ptr != end || begin == end) throw std::invalid_argument("FileSize not decimal: " + text);
  return out;
}

}  // namespace

AssetFileList::Data::Data(const nlohmann::json& obj) {
  if (auto it = obj.find("FileSize"); it != obj.end()) FileSize = ParseInt32(AsText(*it));
  if (auto it = obj.find("Hash"); it != obj.end()) Hash = AsText(*it);
}

nlohmann::json AssetFileList::Data::ToJsonObj() const {
  return {{"FileSize", FileSize}, {"Hash", Hash ? nlohmann::json(*Hash) : nlohmann::json(nullptr)}};
}

bool AssetFileList::Load(std::optional<std::span<const uint8_t>> bytes) {
  if (!bytes) return false;
  nlohmann::json root = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, /*allow_exceptions=*/false);
  if (!root.is_object()) return false;  // also what a parse failure gives
  std::map<std::string, Data> loaded;  // applied only once every entry has parsed
  // A value that is not an object still makes an entry, with size 0 and no hash.
  for (auto& [name, value] : root.items()) loaded[name] = value.is_object() ? Data(value) : Data();
  for (auto& [name, data] : loaded) datas_[name] = std::move(data);
  return true;
}

int32_t AssetFileList::GetFileSize(const std::string& key) const {
  auto it = datas_.find(key);
  return it == datas_.end() ? 0 : it->second.FileSize;
}

int32_t AssetFileList::GetAllFileSize() const {
  // Unsigned addition wraps where signed overflow would be undefined: 2147483647 + 1 comes back as
  // -2147483648.
  uint32_t sum = 0;
  for (auto& [name, data] : datas_) sum += static_cast<uint32_t>(data.FileSize);
  return static_cast<int32_t>(sum);
}

std::optional<std::string> AssetFileList::GetHash(const std::string& key) const {
  auto it = datas_.find(key);
  return it == datas_.end() ? std::optional<std::string>("") : it->second.Hash;
}

}  // namespace TellunTln
