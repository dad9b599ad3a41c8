/*
 * Converts a save's serial bytes to a MessagePack array and back. Unpacking checks the container
 * first and then each element, so a bad file ends in a SaveFormatError instead of altered bytes.
 */
#include "engine/save/byte_pack.h"

#include <msgpack.hpp>

#include <string>

#include "app/framework/message_pack_helper.h"
#include "engine/save/save_format_error.h"

namespace kx::save {
using serial::SaveFormatError;
using serial::SaveFormatErrorKind;

std::vector<std::uint8_t> PackBytes(std::span<const std::uint8_t> serial) {
  // The array header counts in 32 bits; a longer form would be cut by the cast below.
  if (serial.size() > 0xFFFFFFFFu) throw SaveFormatError(SaveFormatErrorKind::Unserialisable, "serial form too long");
  // Only a starting size, since the buffer grows: 100 bytes reserve 158, but if all are 0x80 or
  // more they need 203 with the header.
  msgpack::sbuffer buf(serial.size() + serial.size() / 2 + 8);
  msgpack::packer<msgpack::sbuffer> pk(buf);
  // The packer picks the shortest array header and the one- or two-byte form of each byte.
  pk.pack_array(static_cast<std::uint32_t>(serial.size()));
  for (std::uint8_t b : serial) pk.pack_uint8(b);
  const auto* p = reinterpret_cast<const std::uint8_t*>(buf.data());
  return std::vector<std::uint8_t>(p, p + buf.size());
}

std::vector<std::uint8_t> UnpackBytes(std::span<const std::uint8_t> packed) {
  std::optional<PackArray> values;
  try {
    values = MessagePackHelper::Unpack(packed);
  } catch (const TellunTln::IO::CorruptDataError& e) {
    throw SaveFormatError(SaveFormatErrorKind::NotPacked, e.what());
  }
  if (!values) throw SaveFormatError(SaveFormatErrorKind::NotPacked, "nil where the byte array belongs");
  std::vector<std::uint8_t> out;
  out.reserve(values->size());
  for (std::size_t i = 0; i < values->size(); ++i) {
    const auto* n = std::get_if<int64_t>(&(*values)[i].v);
    // Checked before the narrowing cast, which would turn 256 into 0 and -1 into 255.
    if (n == nullptr || *n < 0 || *n > 0xFF)
      throw SaveFormatError(SaveFormatErrorKind::BadValue, "element " + std::to_string(i) + " is no byte");
    out.push_back(static_cast<std::uint8_t>(*n));
  }
  return out;
}

}  // namespace kx::save
