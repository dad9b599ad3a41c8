#pragma once
// Sets the interface language at start-up and names one local file per language in the
// localisation folder (ClientDefine::LocalizeDirPath), each ToHashKey of the language's name.
#include <functional>
#include <string>

#include "app/framework/nc_language.h"

namespace Net {

class LocalizeManager {
 public:
  // The toolkit's language becomes "English".
  LocalizeManager();

  // Answers false (no error) before returning.
  void BootLoad(const std::function<void(bool)>& didEnd);
  // Registers each language's local file with the toolkit; the folder exists afterwards.
  // Throws plat::IoError when it cannot be made.
  void Load();
  bool IsExistsCache(NCLanguage language);
  void ClearLocalCache();

 private:
  static std::string GetLocalFilePath(NCLanguage language);
  static std::string LocalFileDirectory();  // made when missing
};

}  // namespace Net
