#pragma once
// The local-data store: a small enciphered MessagePack file of login and sound-option data
// in the save folder, [format number, each record's Pack() in m_dataList order].
#include <string>
#include <vector>

#include "app/framework/login_data.h"
#include "app/framework/option_data.h"

class LocalData {
 public:
  // The records with their defaults; no file is touched.
  LocalData();
  LocalData(const LocalData&) = delete;
  LocalData& operator=(const LocalData&) = delete;

  ::LoginData LoginData;
  ::OptionData OptionData;

  // Makes the save folder and writes a fresh file when either is missing; reads the file
  // otherwise. Throws plat::IoError for a read failure and CorruptDataError for a file that
  // does not decipher or unpack; the file is then left as it is.
  void ReadFromFile();
  // Failures are logged and reported to the application (ReportAppError), never raised.
  void WriteToFile();
  // isAll: the whole save folder with every save file in it; otherwise the local-data file
  // only (a missing one is no failure). Throws plat::IoError.
  static void DeleteFile(bool isAll);

  // Its own name in the save folder, apart from every save file.
  static std::string FilePath();
  static constexpr const char* kFileNameSource = "localdata";

 private:
  void ReadFromFileEx();
  std::vector<IMessagePackSerializable*> m_dataList;
};
