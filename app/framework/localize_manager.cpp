/*
 * Gives the toolkit one local file path per language, named by a hash of the language's name. The
 * constructor selects the language with value 0, and Load registers a path for each language
 * without checking that the file exists. The paths come from GetLocalFilePath, which makes the
 * folder on the way when it is missing.
 */
#include "app/framework/localize_manager.h"

#include <filesystem>

#include "app/framework/client_define.h"
#include "app/framework/tln_encrypt_helper.h"
#include "app/framework/toolkit_localization.h"
#include "platform/fs.h"

namespace Net {
namespace fs = std::filesystem;

LocalizeManager::LocalizeManager() { ToolkitLocalization::SetLanguage(NCLanguageName(static_cast<NCLanguage>(0))); }

void LocalizeManager::BootLoad(const std::function<void(bool)>& didEnd) {
  if (didEnd) didEnd(false);
}

void LocalizeManager::Load() {
  for (int i = 0; i < TellunTln::EnumHelper::Length<NCLanguage>(); ++i) {
    const auto language = static_cast<NCLanguage>(i);
    ToolkitLocalization::RegisterOverride(NCLanguageName(language), GetLocalFilePath(language));
  }
}

// Even this question creates a missing folder, and so can throw when that fails.
bool LocalizeManager::IsExistsCache(NCLanguage language) { return fs::exists(GetLocalFilePath(language)); }

void LocalizeManager::ClearLocalCache() {
  for (int i = 0; i < TellunTln::EnumHelper::Length<NCLanguage>(); ++i) {
    const std::string path = GetLocalFilePath(static_cast<NCLanguage>(i));
    std::error_code ec;
    if (fs::exists(path, ec)) {
      fs::remove(path, ec);
      // A failed removal ends the loop, so the files of later languages stay.
      if (ec) throw plat::IoError("delete " + path + ": " + ec.message(), ec.value());
    }
  }
}

std::string LocalizeManager::GetLocalFilePath(NCLanguage language) {
  return LocalFileDirectory() + "/" + TellunTln::IO::TlnEncryptHelper::ToHashKey(NCLanguageName(language));
}

std::string LocalizeManager::LocalFileDirectory() {
  const std::string dir = ClientDefine::LocalizeDirPath();
  if (!fs::is_directory(dir)) plat::CreateDirectories(dir);
  return dir;
}

}  // namespace Net
