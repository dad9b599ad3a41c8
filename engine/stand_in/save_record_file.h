#pragma once
// The stand-in's file form of a save record: the record's type name and its named fields,
// packed, held as a MessagePack array of bytes and enciphered whole.
#include <filesystem>
#include <string>

#include "app/framework/pack_value.h"

namespace kx::stand_in {

// [type name, [[field name, value], ...]]. Throws plat::IoError as the write reports it.
void WriteRecordFile(const std::filesystem::path& path, const std::string& type, const PackArray& fields);
// The fields of a file holding a record of this type. Throws plat::IoError when it cannot be
// read and TellunTln::IO::CorruptDataError when it does not decipher, unpack or hold that type.
PackArray ReadRecordFile(const std::filesystem::path& path, const std::string& type);
// The value of the named field; CorruptDataError when absent.
const PackValue& RecordField(const PackArray& fields, const std::string& name);

}  // namespace kx::stand_in
