#pragma once
// The kept record of the 3D texture list: key, group and name of each live texture in list
// order, taken before a screen replaces the textures or into a save, and replayed after.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kx::graphics {

struct TEX_RECORD {
  std::uint16_t keyId = 0;
  std::uint8_t group = 0;
  std::string name;

  static constexpr std::string_view kSerialName = "TEX_RECORD";
  template <class V>
  void Visit(V& v) {
    v("keyId", keyId);
    v("group", group);
    v("name", name);
  }
  void Clear() {
    keyId = 0;
    group = 0;
    name.clear();
  }
  void CopyTo(TEX_RECORD& dst) const { dst = *this; }
  friend bool operator==(const TEX_RECORD&, const TEX_RECORD&) = default;
};

struct TEX_RECORD_INFO {
  static constexpr std::size_t kRecordCount = 64;
  std::array<TEX_RECORD, kRecordCount> recArray{};
  std::uint16_t num = 0;         // valid records
  std::uint16_t reload_cnt = 0;  // how many of them a replay has loaded so far

  static constexpr std::string_view kSerialName = "TEX_RECORD_INFO";
  template <class V>
  void Visit(V& v) {
    v("recArray", recArray);
    v("num", num);
    v("reload_cnt", reload_cnt);
  }
  void Clear() {
    for (auto& r : recArray) r.Clear();
    num = 0;
    reload_cnt = 0;
  }
  void CopyTo(TEX_RECORD_INFO& dst) const {
    for (std::size_t i = 0; i < kRecordCount; ++i) recArray[i].CopyTo(dst.recArray[i]);
    dst.num = num;
    dst.reload_cnt = reload_cnt;
  }
};

}  // namespace kx::graphics
