/*
 * Saves and restores the local records as one enciphered MessagePack array. Writing packs the
 * format number and the records in m_dataList order and then enciphers the bytes; reading
 * deciphers, unpacks and hands each element to the record at the matching place. A failed write is
 * caught and reported, whereas a failed read throws to the caller.
 */
#include "app/framework/local_data.h"

#include <cerrno>
#include <filesystem>

#include "app/framework/app_error.h"
#include "app/framework/client_define.h"
#include "app/framework/message_pack_helper.h"
#include "app/framework/tln_encrypt_helper.h"
#include "platform/fs.h"
#include "platform/log.h"

using TellunTln::IO::CorruptDataError;
using TellunTln::IO::TlnEncryptHelper;
namespace fs = std::filesystem;

// This order is the file's order: LoginData is element 1 and OptionData element 2. LoginData packs
// as an empty array but still holds its place. A new record belongs at the end, or existing files
// would feed the wrong records.
LocalData::LocalData() : m_dataList{&LoginData, &OptionData} {}

std::string LocalData::FilePath() {
  return ClientDefine::SaveDataDirPath() + "/" + TlnEncryptHelper::ToHashKey(kFileNameSource);
}

void LocalData::ReadFromFile() {
  const std::string dir = ClientDefine::SaveDataDirPath();
  if (!fs::is_directory(dir)) {
    plat::CreateDirectories(dir);
    // On the paths that write a fresh file no record's Unpack runs, so the records keep the values
    // they had.
    WriteToFile();
  } else if (fs::exists(FilePath())) {
    ReadFromFileEx();
  } else {
    WriteToFile();
  }
}

void LocalData::WriteToFile() {
  try {
    PackArray list{PackValue(ClientDefine::SAVEDATA_VERSION_ID)};
    for (const IMessagePackSerializable* record : m_dataList) list.emplace_back(record->Pack());
    TlnEncryptHelper::WriteToFile(MessagePackHelper::Pack(PackValue(std::move(list))), ClientDefine::KeyLocalData(),
                                  FilePath());
  } catch (const std::exception& e) {
    plat::LogError(std::string("[LocalData] Exception : ") + e.what() + "\n");
    ReportAppError(ClassifyStorageFailure(e));
  }
}

void LocalData::ReadFromFileEx() {
  std::optional<TlnEncryptHelper::Bytes> plain = TlnEncryptHelper::ReadFromFile(ClientDefine::KeyLocalData(), FilePath());
  if (!plain) throw plat::IoError("read " + FilePath() + ": the file went away", ENOENT);
  std::optional<PackArray> list = MessagePackHelper::Unpack(*plain);
  if (!list || list->empty()) throw CorruptDataError("local data without its format number");
  PackToInt32((*list)[0]);  // the format number: only its form is checked
  // Ends with the shorter list: a file holding only [0, login] leaves OptionData as it is, and
  // elements beyond the known records are ignored. Element k belongs to record k - 1 because the
  // format number takes place 0.
  for (size_t k = 1; k < list->size() && k - 1 < m_dataList.size(); ++k) {
    m_dataList[k - 1]->Unpack((*list)[k].AsArray());
  }
}

void LocalData::DeleteFile(bool isAll) {
  std::error_code ec;
  if (isAll) {
    const std::string dir = ClientDefine::SaveDataDirPath();
    fs::remove_all(dir, ec);
    if (ec) throw plat::IoError("delete " + dir + ": " + ec.message(), ec.value());
  } else {
    const std::string file = FilePath();
    fs::remove(file, ec);
    if (ec) throw plat::IoError("delete " + file + ": " + ec.message(), ec.value());
  }
}
