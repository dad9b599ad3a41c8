// The save reader under arbitrary input: the input is read as the serial form of each root
// record, and unpacked as a packed byte array whose bytes are read the same way. A refusal
// is a SaveFormatError (or the unpacker's CorruptDataError); anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <span>

#include "app/framework/corrupt_data_error.h"
#include "engine/save/byte_pack.h"
#include "engine/save/save_option.h"
#include "engine/save/save_sys.h"
#include "engine/save/save_wk.h"
#include "engine/save/serial_reader.h"
#include "engine/save/serial_writer.h"

namespace {

template <class T>
void ReadAs(std::span<const std::uint8_t> s) {
  try {
    const auto r = kx::serial::Deserialize<T>(s);
    // What was accepted writes back to the same bytes.
    if (kx::serial::Serialize(*r) != std::vector<std::uint8_t>(s.begin(), s.end())) __builtin_trap();
  } catch (const TellunTln::IO::CorruptDataError&) {
  }
}

void ReadAll(std::span<const std::uint8_t> s) {
  ReadAs<kx::engine::SAVE_SYS>(s);
  ReadAs<kx::engine::SAVE_OPTION>(s);
  ReadAs<kx::engine::SAVE_WK>(s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const std::uint8_t> in(data, size);
  ReadAll(in);
  try {
    const std::vector<std::uint8_t> s = kx::save::UnpackBytes(in);
    ReadAll(s);
  } catch (const TellunTln::IO::CorruptDataError&) {
  }
  return 0;
}
