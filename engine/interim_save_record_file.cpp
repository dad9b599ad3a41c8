/*
 * Stores a typed record in two layers of MessagePack under a cipher: the type and fields are
 * packed, the resulting bytes become an array of integers, and that array is packed again and
 * enciphered. Reading peels the layers off in reverse and checks the shape of each, so fields come
 * back only from a record of the requested type.
 */
#include "engine/interim_save_record_file.h"

#include "app/framework/client_define.h"
#include "app/framework/corrupt_data_error.h"
#include "app/framework/message_pack_helper.h"
#include "app/framework/tln_encrypt_helper.h"
#include <cerrno>

#include "platform/fs.h"

namespace kx::interim_save {
namespace {
using TellunTln::IO::CorruptDataError;
using TellunTln::IO::TlnEncryptHelper;
}  // namespace

void WriteRecordFile(const std::filesystem::path& path, const std::string& type, const PackArray& fields) {
  const auto serial = MessagePackHelper::Pack(PackArray{type, fields});
  PackArray bytes;
  bytes.reserve(serial.size());
  for (uint8_t b : serial) bytes.emplace_back(static_cast<int>(b));
  const auto packed = MessagePackHelper::Pack(PackValue(std::move(bytes)));
  TlnEncryptHelper::WriteToFile(packed, ClientDefine::KeyLocalData(), path);
}

PackArray ReadRecordFile(const std::filesystem::path& path, const std::string& type) {
  auto plain = TlnEncryptHelper::ReadFromFile(ClientDefine::KeyLocalData(), path);
  if (!plain) throw plat::IoError(path.string() + ": no such file", ENOENT);
  auto bytes = MessagePackHelper::Unpack(*plain);
  if (!bytes) throw CorruptDataError(path.string() + ": no byte array");
  std::vector<uint8_t> serial;
  serial.reserve(bytes->size());
  for (const PackValue& v : *bytes) {
    const int32_t b = PackToInt32(v);
    // Checked before the cast, which would otherwise turn 256 into 0 without notice.
    if (b < 0 || b > 255) throw CorruptDataError(path.string() + ": a byte out of range");
    serial.push_back(static_cast<uint8_t>(b));
  }
  auto record = MessagePackHelper::Unpack(serial);
  // The size test must stay ahead of the at() calls, which need both elements to exist.
  if (!record || record->size() != 2 || record->at(0) != PackValue(type) || record->at(1).AsArray() == nullptr)
    throw CorruptDataError(path.string() + ": not a " + type);
  return *record->at(1).AsArray();
}

// The result refers into fields and must not outlive them, so do not pass a temporary array.
const PackValue& RecordField(const PackArray& fields, const std::string& name) {
  for (const PackValue& f : fields) {
    const PackArray* pair = f.AsArray();
    // Entries that are not pairs are skipped, and the first of two equal names wins.
    if (pair != nullptr && pair->size() == 2 && pair->at(0) == PackValue(name)) return pair->at(1);
  }
  throw CorruptDataError("field " + name + " missing");
}

}  // namespace kx::interim_save
