#include "app/framework/client_define.h"

#include <cstdlib>

#include "app/framework/tln_system.h"

// The build gives the key strings (cmake/CryptKeys.cmake) to this file only.
#if !defined(KX_CRYPT_KEY_LOCAL_DATA) || !defined(KX_CRYPT_KEY_KEYCHAIN) || !defined(KX_CRYPT_KEY_TEMPLATE) || \
    !defined(KX_CRYPT_KEY_MESSAGE)
#error "the KX_CRYPT_KEY_* settings are not defined for this file"
#endif

namespace {

// A variable that is set wins even when empty: the cipher then rejects the empty key
// instead of quietly using another one.
std::string Setting(const char* variable, const char* built) {
  const char* v = std::getenv(variable);
  return v != nullptr ? std::string(v) : std::string(built);
}

}  // namespace

std::string ClientDefine::KeyLocalData() { return Setting(kKeyLocalDataVariable, KX_CRYPT_KEY_LOCAL_DATA); }
std::string ClientDefine::KeyAndroidKeyChain() { return Setting(kKeyAndroidKeyChainVariable, KX_CRYPT_KEY_KEYCHAIN); }
std::string ClientDefine::TDesKey_Template() { return Setting(kTDesKeyTemplateVariable, KX_CRYPT_KEY_TEMPLATE); }
std::string ClientDefine::KeyMessage() { return Setting(kKeyMessageVariable, KX_CRYPT_KEY_MESSAGE); }

std::string ClientDefine::SaveDataDirPath() { return TellunTln::TlnSystem::PermanentDirectoryPath() + "/000"; }
std::string ClientDefine::VersionDirPath() { return TellunTln::TlnSystem::CachesDirectoryPath(); }
std::string ClientDefine::ParameterDirPath() { return VersionDirPath() + "/001"; }
std::string ClientDefine::AssetBundleDirPath() { return VersionDirPath() + "/002"; }
std::string ClientDefine::LocalizeDirPath() { return VersionDirPath() + "/003"; }
