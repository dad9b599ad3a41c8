#pragma once
// A stored file or item that exists but does not decipher or unpack. The file is left as it
// is; the caller decides what to tell the player.
#include <stdexcept>
#include <string>

namespace TellunTln::IO {

class CorruptDataError : public std::runtime_error {
 public:
  explicit CorruptDataError(const std::string& what) : std::runtime_error("corrupt data: " + what) {}
};

}  // namespace TellunTln::IO
