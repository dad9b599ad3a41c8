#pragma once
// Names inside every stand-in model that code and tests rely on.
namespace kxgen {

inline constexpr const char* kModelClip = "Take 001";
inline constexpr const char* kModelBody = "body";

}  // namespace kxgen
