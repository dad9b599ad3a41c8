#pragma once
// A save that deciphered (or was handed over as bytes) but is not the record it should be.
// The kind tells a damaged file from a foreign one; the file and the live records are left
// as they are.
#include <string>

#include "app/framework/corrupt_data_error.h"

namespace kx::serial {

enum class SaveFormatErrorKind {
  Undecipherable,  // the cipher text does not decipher (a wrong key or damaged blocks)
  NotPacked,       // not a MessagePack array of bytes
  Foreign,         // no serial form of ours at all
  Truncated,       // ends inside a value
  WrongType,       // another record, or a value of another type, than the one expected
  WrongField,      // a field name other than the next one expected
  WrongLength,     // an array or a record with another count than expected
  BadValue,        // a value its type cannot hold (a bool other than 0 or 1, ...)
  TooDeep,         // references nested deeper than any stored graph
  TrailingBytes,   // bytes after the root record
  Unserialisable,  // writing: a cycle of references or a reference the form cannot hold
  Unresumable,     // reads whole, but holds a routine, level or cursor the game cannot run
};

const char* SaveFormatErrorKindName(SaveFormatErrorKind kind);

class SaveFormatError : public TellunTln::IO::CorruptDataError {
 public:
  SaveFormatError(SaveFormatErrorKind kind, const std::string& what)
      : CorruptDataError(std::string(SaveFormatErrorKindName(kind)) + ": " + what), kind_(kind) {}
  SaveFormatErrorKind kind() const { return kind_; }

 private:
  SaveFormatErrorKind kind_;
};

}  // namespace kx::serial
