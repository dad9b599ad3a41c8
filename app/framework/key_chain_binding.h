#pragma once
// Items kept enciphered in the engine's preference store: the Base64 text of the item's
// cipher text under the item's key. Set up once per run (a host) by Init.
#include <optional>
#include <string>

class KeyChainBinding {
 public:
  // Only the first call of a run has an effect; path is not used.
  static void Init(const std::string& path, const std::string& desKey);
  static bool IsInit();

  // nullopt before Init, or with no entry or an empty one. Throws CorruptDataError for an
  // entry that does not decode or decipher: it is left in the store.
  static std::optional<std::string> GetItem(const std::string& key);
  // false before Init; otherwise stores the item and saves the store at once (throws
  // plat::IoError when that fails).
  static bool SetItem(const std::string& key, const std::string& item);
  // false before Init or with no entry; otherwise deletes it and saves the store.
  static bool DeleteItem(const std::string& key);

 private:
  // Kept by the running host: a new run starts uninitialised.
  struct RunState {
    std::optional<std::string> desKey;
    bool bInit = false;
  };
  static RunState& State();
};
