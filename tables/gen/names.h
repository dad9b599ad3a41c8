/*
 * Tells whether a string can be spelled as a C++ name and changes the case of letters, for the
 * code generator.
 */
#pragma once
// Checks on the names the generator writes into C++.
#include <cctype>
#include <string>

namespace kx::tablegen {

inline bool IsIdentifier(const std::string& s) {
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  // The cast to unsigned char matters: the <cctype> calls are undefined for a negative char.
  for (char c : s) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

inline std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

inline std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace kx::tablegen
