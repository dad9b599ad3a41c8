/*
 * Gives the fade code a small world that a test can set up and read back. The fade works on the
 * plain fields of FadeRecord through pointers, asks RecordingFadeLinks for outside state that a
 * test sets beforehand, and sends its colour requests there, where each becomes one text line in
 * calls. A test therefore writes fields, runs the fade and compares both the fields and the
 * ordered lines. FadeWorld ties the parts together and owns them all.
 */
#pragma once
// The global-work fields the fades and backgrounds bind, and links that record what the
// ramps ask of the colour effects.
#include <string>
#include <vector>

#include "display/cell/obj_work.h"
#include "display/graphics/fade_control.h"
#include "display/nitro/reg_wk.h"

namespace kxtest {

struct FadeRecord {
  std::uint16_t Fade_object = 0, Fade_status = 0;
  std::int16_t Fade_timer = 0;
  std::uint8_t Fade_time = 0, Fade_speed = 0;
  float FFade_timer = 0;
  std::uint16_t Fade_object2 = 0, Fade_status2 = 0;
  std::int16_t Fade_timer2 = 0;
  std::uint8_t Fade_time2 = 0, Fade_speed2 = 0;
  float FFade_timer2 = 0;
  std::uint16_t SpEf_status = 0, SpEf_sw = 0, SpEf_timer = 0;
  std::uint8_t SpEf_time = 0, SpEf_speed = 0;
  std::uint32_t Status_flag0 = 0;
  std::int8_t Quake_x = 0, Quake_y = 0;
  std::uint16_t Quake_timer = 0;
  std::uint16_t Bg256_no = 0;
  kx::nitro::OBJ_WORK* pPlayerWk = nullptr;

  // The pointers aim at the members of this very record, so it must outlive whatever uses them. A
  // copied record needs its own Bind, as the old pointers would still reach the original.
  kx::nitro::FadeFields Bind() {
    kx::nitro::FadeFields f;
    // Filled by position: object, status, timer, time, speed, then the float timer. The touch set
    // below keeps the same order with the fields ending in 2.
    f.story = {&Fade_object, &Fade_status, &Fade_timer, &Fade_time, &Fade_speed, &FFade_timer};
    f.touch = {&Fade_object2, &Fade_status2, &Fade_timer2, &Fade_time2, &Fade_speed2, &FFade_timer2};
    f.SpEf_status = &SpEf_status;
    f.SpEf_sw = &SpEf_sw;
    f.SpEf_timer = &SpEf_timer;
    f.SpEf_time = &SpEf_time;
    f.SpEf_speed = &SpEf_speed;
    f.Status_flag0 = &Status_flag0;
    f.Quake_x = &Quake_x;
    f.Quake_y = &Quake_y;
    f.Quake_timer = &Quake_timer;
    f.Bg256_no = &Bg256_no;
    f.pPlayerWk = &pPlayerWk;
    return f;
  }
};

struct RecordingFadeLinks : kx::nitro::FadeLinks {
  std::uint32_t status2 = 0;
  std::uint8_t itemWin = 0, scan = 0, mosaicBase = 0;
  bool swirl = false;
  kx::nitro::QuakeKeep keep;
  std::vector<int> randoms;  // handed out in order, then 0
  std::vector<std::string> calls;

  std::uint32_t ActiveMessStatus2() override { return status2; }
  std::uint8_t ItemWinStatus() override { return itemWin; }
  bool SwirlRunning() override { return swirl; }
  std::uint8_t ScanFlag() override { return scan; }
  std::uint8_t MosaicBase() override { return mosaicBase; }
  kx::nitro::QuakeKeep ActiveQuakeKeep() override { return keep; }
  // Takes from the front, so {10, 20} answers 10, 20 and then 0 on later calls.
  int Random255() override {
    if (randoms.empty()) return 0;
    int r = randoms.front();
    randoms.erase(randoms.begin());
    return r;
  }
  static std::string S(int v) { return std::to_string(v); }
  // Numbers appear in argument order: picture 93 at l 32, m 0 on screen 0 reads "bgmono 93 32 0
  // 0".
  void Bg256_monochrome(std::uint16_t no, std::uint16_t l, std::uint16_t m, int screen) override {
    calls.push_back("bgmono " + S(no) + " " + S(l) + " " + S(m) + " " + S(screen));
  }
  void Bg256_sepia(std::uint16_t no, std::uint16_t l, std::uint16_t m, int screen) override {
    calls.push_back("bgsepia " + S(no) + " " + S(l) + " " + S(m) + " " + S(screen));
  }
  // Here l comes before the picture number, the reverse of the two calls above.
  void Bg256_NegaPosi(std::uint16_t l, std::uint16_t no) override { calls.push_back("bgnega " + S(l) + " " + S(no)); }
  void Char_monochrome(std::uint16_t l, std::uint16_t m) override { calls.push_back("charmono " + S(l) + " " + S(m)); }
  void Char_sepia(std::uint16_t l, std::uint16_t m) override { calls.push_back("charsepia " + S(l) + " " + S(m)); }
  void Char_NegaPosi(std::uint16_t l) override { calls.push_back("charnega " + S(l)); }
  // The first argument is dropped from the text, so no test can check it through calls.
  void Table_monochrome(std::uint16_t, std::uint16_t l, std::uint16_t m) override {
    calls.push_back("tablemono " + S(l) + " " + S(m));
  }
  void Table_sepia(std::uint16_t, std::uint16_t l, std::uint16_t m) override {
    calls.push_back("tablesepia " + S(l) + " " + S(m));
  }
  void Table_NegaPosi(std::uint16_t l) override { calls.push_back("tablenega " + S(l)); }
};

// Member order matters: fade is built last because it takes reg, links and the addresses inside g.
struct FadeWorld {
  kx::nitro::REG_WK reg;
  FadeRecord g;
  RecordingFadeLinks links;
  kx::nitro::KorvexFade fade{reg, links, g.Bind()};
};

}  // namespace kxtest
