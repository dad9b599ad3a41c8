#pragma once
// The system save: progress and the per-language save flags, in the file's field order.
#include <array>
#include <cstdint>
#include <string_view>

namespace kx::engine {

struct SAVE_SYS {
  static constexpr std::string_view kSerialName = "Korvex::SAVE_SYS";
  static constexpr int LANGUAGE_NUM = 2;
  // The fixed check value; written by Check_sum_make_sys, never tested on reading.
  static constexpr std::uint32_t CHECK_SUM = 2343;
  static constexpr std::uint8_t SCENARIO_ENABLE_RESET = 16;  // chapter 1, section 0

  std::uint32_t Check_sum = 0;
  std::array<std::uint8_t, 48> save_title{};
  std::uint8_t Scenario_enable = 0;  // chapter in the high nibble, section in the low one
  std::array<std::uint8_t, 3> dm00{};
  std::array<std::uint8_t, LANGUAGE_NUM> Save_first_flag{};  // by language: a manual save exists
  std::array<std::uint8_t, LANGUAGE_NUM> save_info{};        // by language: saved during play

  template <class V>
  void Visit(V& v) {
    v("Check_sum", Check_sum);
    v("save_title", save_title);
    v("Scenario_enable", Scenario_enable);
    v("dm00", dm00);
    v("Save_first_flag", Save_first_flag);
    v("save_info", save_info);
  }

  void Clear() { *this = SAVE_SYS{}; }
  void CopyTo(SAVE_SYS& d) const {
    d.Check_sum = Check_sum;
    d.save_title = save_title;
    d.Scenario_enable = Scenario_enable;
    d.dm00 = dm00;
    d.Save_first_flag = Save_first_flag;
    d.save_info = save_info;
  }
  void Reset_save_sys() {
    Clear();
    Scenario_enable = SCENARIO_ENABLE_RESET;
  }
  // The per-language bytes; a language without a slot reads 0 and takes no write.
  void Set_save_first_flag(std::uint8_t language, std::uint8_t flag) {
    if (language < LANGUAGE_NUM) Save_first_flag[language] = flag;
  }
  std::uint8_t Get_save_first_flag(std::uint8_t language) const {
    return language < LANGUAGE_NUM ? Save_first_flag[language] : 0;
  }
  void Set_save_info(std::uint8_t language, std::uint8_t info) {
    if (language < LANGUAGE_NUM) save_info[language] = info;
  }
  std::uint8_t Get_save_info(std::uint8_t language) const { return language < LANGUAGE_NUM ? save_info[language] : 0; }
  void Check_sum_make_sys() { Check_sum = CHECK_SUM; }
  bool Check_sum_check_sys() const { return Check_sum == CHECK_SUM; }
};

}  // namespace kx::engine
