#pragma once
// The court record's work: the panel slide, the page state and the two lists of ids (255 an
// empty slot). The court-record routine fills in its fields.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace kx::engine {

struct STATUS_WK {
  // Which list now_file names; it always names this record's own list, so a copy's names
  // the copy's.
  static constexpr std::uint8_t NOW_FILE_NONE = 0, NOW_FILE_ITEM = 1, NOW_FILE_NAME = 2;

  std::int8_t bg_x_add = 0;
  std::int8_t bg_x_speed = 0;
  std::int8_t bg_x_level = 0;
  std::uint8_t bg_x_status = 0;
  std::uint16_t bg_x_pos = 0;
  std::uint16_t bg_x_pos_old = 0;
  std::uint8_t arrow_type = 0;
  std::uint8_t arrow_timer = 0;
  std::uint8_t win_flag = 0;
  std::uint8_t win_type = 0;
  std::uint8_t page_status = 0;
  std::uint8_t page_now = 0;
  std::uint8_t page_now_max = 0;
  std::uint8_t page_set_rno1 = 0;
  std::uint8_t item_page_max = 0;
  std::uint8_t name_page_max = 0;
  std::uint8_t page_now_bk = 0;
  std::uint8_t exception_page = 0;
  std::uint8_t now_file = NOW_FILE_NONE;
  std::array<std::uint8_t, 32> item_file{};
  std::array<std::uint8_t, 32> name_file{};

  // The list now_file names; empty for none.
  std::span<std::uint8_t> NowFile() {
    if (now_file == NOW_FILE_ITEM) return item_file;
    if (now_file == NOW_FILE_NAME) return name_file;
    return {};
  }
  // The profiles' list and count when profiles is set, else the evidence's.
  std::array<std::uint8_t, 32>& File(bool profiles) { return profiles ? name_file : item_file; }
  const std::array<std::uint8_t, 32>& File(bool profiles) const { return profiles ? name_file : item_file; }
  std::uint8_t& PageMax(bool profiles) { return profiles ? name_page_max : item_page_max; }
  std::uint8_t PageMax(bool profiles) const { return profiles ? name_page_max : item_page_max; }
  // Starts the added entry's panel sliding out, its page arrows hidden.
  void BgSlideOut() {
    bg_x_status = 3;
    win_flag = 0;
    bg_x_add = 0;
    bg_x_speed = 14;
    bg_x_pos_old = bg_x_pos;
    page_status &= static_cast<std::uint8_t>(~0x4u);
  }

  static constexpr std::string_view kSerialName = "STATUS_WK";
  template <class V>
  void Visit(V& v) {
    v("bg_x_add", bg_x_add);
    v("bg_x_speed", bg_x_speed);
    v("bg_x_level", bg_x_level);
    v("bg_x_status", bg_x_status);
    v("bg_x_pos", bg_x_pos);
    v("bg_x_pos_old", bg_x_pos_old);
    v("arrow_type", arrow_type);
    v("arrow_timer", arrow_timer);
    v("win_flag", win_flag);
    v("win_type", win_type);
    v("page_status", page_status);
    v("page_now", page_now);
    v("page_now_max", page_now_max);
    v("page_set_rno1", page_set_rno1);
    v("item_page_max", item_page_max);
    v("name_page_max", name_page_max);
    v("page_now_bk", page_now_bk);
    v("exception_page", exception_page);
    v("now_file", now_file);
    v("item_file", item_file);
    v("name_file", name_file);
  }

  void Clear() { *this = STATUS_WK{}; }
  void CopyTo(STATUS_WK& dest) const { dest = *this; }
};

}  // namespace kx::engine
