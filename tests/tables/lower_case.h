/*
 * Lowers a key's letters so that tests can compare keys ignoring case.
 */
#pragma once
#include <cctype>
#include <string>
#include <string_view>

namespace kx::tables {

inline std::string Lower(std::string_view s) {
  std::string out(s);
  // tolower is undefined for negative values other than EOF, hence the cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace kx::tables
