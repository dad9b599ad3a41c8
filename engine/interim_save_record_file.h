#pragma once
// The interim file form of the boot's save records, until the save files get their own
// format: the record's type name and its named fields, packed, held as a MessagePack array of
// bytes and enciphered whole.
#include <filesystem>
#include <string>

#include "app/framework/pack_value.h"

namespace kx::interim_save {

// [type name, [[field name, value], ...]]. Throws plat::IoError as the write reports it.
void WriteRecordFile(const std::filesystem::path& path, const std::string& type, const PackArray& fields);
// The fields of a file holding a record of this type. Throws plat::IoError when it cannot be
// read and TellunTln::IO::CorruptDataError when it does not decipher, unpack or hold that type.
PackArray ReadRecordFile(const std::filesystem::path& path, const std::string& type);
// The value of the named field; CorruptDataError when absent.
const PackValue& RecordField(const PackArray& fields, const std::string& name);

}  // namespace kx::interim_save
