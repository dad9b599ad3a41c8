#pragma once
// The client's folders and fixed strings. The key strings are build settings
// (KX_CRYPT_KEY_* in CMake), each replaceable at run time by the environment variable of
// the same name; they only feed TlnEncryptHelper's key derivation.
#include <string>

class ClientDefine {
 public:
  // The save files and the local-data file (64 lower-case hexadecimal digits).
  static std::string KeyLocalData();
  // The enciphered preference items (8 upper-case hexadecimal digits).
  static std::string KeyAndroidKeyChain();
  // Read by nothing (64 upper-case hexadecimal digits).
  static std::string TDesKey_Template();
  // The blocks of the message file "mes_all" (16 letters and digits).
  static std::string KeyMessage();

  static constexpr const char* kKeyLocalDataVariable = "KX_CRYPT_KEY_LOCAL_DATA";
  static constexpr const char* kKeyAndroidKeyChainVariable = "KX_CRYPT_KEY_KEYCHAIN";
  static constexpr const char* kTDesKeyTemplateVariable = "KX_CRYPT_KEY_TEMPLATE";
  static constexpr const char* kKeyMessageVariable = "KX_CRYPT_KEY_MESSAGE";

  static constexpr int SAVEDATA_VERSION_ID = 0;
  // The preference-store key of the enciphered login identifier.
  static constexpr const char* KeyUUID = "876E1CC8";

  // Each goes through TlnSystem, which makes the data folders on first use.
  static std::string SaveDataDirPath();    // Documents/000: save files and local data
  static std::string VersionDirPath();     // Caches
  static std::string ParameterDirPath();   // Caches/001
  static std::string AssetBundleDirPath(); // Caches/002
  static std::string LocalizeDirPath();    // Caches/003
};
