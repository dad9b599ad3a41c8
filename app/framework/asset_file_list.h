#pragma once
// A JSON list of asset files with their sizes and hashes:
//   {"name": {"FileSize": 1234, "Hash": "..."}, ...}  (FileSize may also be decimal text)
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

namespace TellunTln {

class AssetFileList {
 public:
  class Data {
   public:
    Data() = default;
    Data(int32_t fileSize, std::optional<std::string> hash) : FileSize(fileSize), Hash(std::move(hash)) {}
    // Each member present is taken as text: FileSize must then be a decimal int32
    // (std::invalid_argument or std::out_of_range otherwise).
    explicit Data(const nlohmann::json& obj);
    nlohmann::json ToJsonObj() const;

    int32_t FileSize = 0;
    std::optional<std::string> Hash;  // none until a list gives one
  };

  AssetFileList() = default;
  explicit AssetFileList(std::span<const uint8_t> bytes) { Load(bytes); }

  const std::map<std::string, Data>& datas() const { return datas_; }

  // false, changing nothing, for bytes that are not a JSON object. Entries of the same name
  // are replaced, others stay. A bad FileSize raises and changes nothing.
  bool Load(std::optional<std::span<const uint8_t>> bytes);
  int32_t GetFileSize(const std::string& key) const;
  int32_t GetAllFileSize() const;  // wraps at 32 bits
  // "" without an entry; none for an entry without a hash.
  std::optional<std::string> GetHash(const std::string& key) const;

 private:
  std::map<std::string, Data> datas_;
};

}  // namespace TellunTln
