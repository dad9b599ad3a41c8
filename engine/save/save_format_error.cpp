/*
 * Gives each failure kind the phrase that SaveFormatError puts before its detail, so Truncated
 * with the detail "Gwk" reads "truncated: Gwk".
 */
#include "engine/save/save_format_error.h"

namespace kx::serial {

const char* SaveFormatErrorKindName(SaveFormatErrorKind kind) {
  // Without a default label, compilers can warn when a new kind has no phrase here.
  switch (kind) {
    case SaveFormatErrorKind::Undecipherable: return "does not decipher";
    case SaveFormatErrorKind::NotPacked: return "not a packed byte array";
    case SaveFormatErrorKind::Foreign: return "not a save";
    case SaveFormatErrorKind::Truncated: return "truncated";
    case SaveFormatErrorKind::WrongType: return "wrong type";
    case SaveFormatErrorKind::WrongField: return "wrong field";
    case SaveFormatErrorKind::WrongLength: return "wrong length";
    case SaveFormatErrorKind::BadValue: return "bad value";
    case SaveFormatErrorKind::TooDeep: return "nested too deep";
    case SaveFormatErrorKind::TrailingBytes: return "trailing bytes";
    case SaveFormatErrorKind::Unserialisable: return "cannot be serialised";
    case SaveFormatErrorKind::Unresumable: return "cannot be resumed";
  }
  // Reached only by a value that matches no enumerator.
  return "damaged";
}

}  // namespace kx::serial
