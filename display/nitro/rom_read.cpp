// Reads of the packaged message file in place of the cartridge.
#include <algorithm>
#include <string>

#include "display/nitro/korvex_system_layer.h"
#include "platform/host.h"
#include "platform/log.h"

namespace kx::nitro {

// The first file read successfully stays in mesAll and answers later calls without another read.
std::shared_ptr<const plat::Bytes> KorvexSystemLayer::GetMessageAll(const std::string& name) {
  if (mesAll) return mesAll;
  if (!plat::Host::HasInstance()) return nullptr;
  auto bytes = plat::Host::Instance().assets().Read("_Message/" + name, plat::AssetKind::Message);
  // A failed read leaves mesAll empty, so the next call tries again.
  if (bytes) mesAll = std::make_shared<const plat::Bytes>(std::move(*bytes));
  return mesAll;
}

// The checks run in order: file, range, destination. Nothing is written to dest unless all of them
// pass.
RomReadStatus KorvexSystemLayer::Rom_read2(const std::string& name, std::span<std::uint8_t> dest,
                                           std::int64_t offset, std::int64_t size) {
  auto file = GetMessageAll(name);
  if (!file || file->empty()) return RomReadStatus::NoFile;
  // Signed like offset and size, so the comparisons below stay signed. Subtracting offset from
  // length instead of adding it to size cannot overflow: with 100 bytes, offset 90 and size 20, 20
  // exceeds the 10 left and the read is refused.
  const auto length = static_cast<std::int64_t>(file->size());
  // Both numbers come from the file's own tables: a damaged file must not lead past its end.
  if (offset < 0 || size < 0 || offset > length || size > length - offset) {
    plat::LogError("message file \"" + name + "\": read of " + std::to_string(size) + " bytes at " +
                   std::to_string(offset) + " lies outside its " + std::to_string(length) + " bytes");
    return RomReadStatus::OutOfRange;
  }
  if (size > static_cast<std::int64_t>(dest.size())) {
    plat::LogError("message file \"" + name + "\": read of " + std::to_string(size) + " bytes into a buffer of " +
                   std::to_string(dest.size()));
    return RomReadStatus::DestinationShort;
  }
  std::copy_n(file->begin() + offset, size, dest.begin());
  return RomReadStatus::Ok;
}

}  // namespace kx::nitro
