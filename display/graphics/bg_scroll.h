#pragma once
// Scrolling of a set story picture, in the handheld's way of counting: movement gathers in
// pixels and each whole 8-pixel column or row steps a line counter towards a stop line; the
// scroll ends at the stop line or past the picture's end, whichever comes first, snapped to
// the end with the direction turned for the next scroll. Objects move with the picture.
// Also the court-record window's background slide.
//
// The engine object takes this in as a base; the full-screen effects that may own the story
// picture first (secret lock, swirl, court camera) and the movie control come through
// ScrollLinks.
#include <array>
#include <cstdint>

#include "display/graphics/korvex_bg.h"

namespace kx::nitro {

class ScrollLinks {
 public:
  virtual ~ScrollLinks() = default;
  virtual std::uint32_t VxCtrlStat() { return 0; }  // the frame-timed movie control
  virtual int SlockMain() { return 0; }
  virtual int GuruguruEffectBG_main() { return 0; }
  virtual int houteiCameraMove(BG_WK& /*p*/) { return 0; }
};

// The court-record window work's fields the slide uses, and the story fade's status.
struct StatusSlideFields {
  std::int8_t* bg_x_add = nullptr;
  std::int8_t* bg_x_speed = nullptr;
  std::int8_t* bg_x_level = nullptr;
  std::uint8_t* bg_x_status = nullptr;
  std::uint16_t* bg_x_pos = nullptr;
  std::uint16_t* bg_x_pos_old = nullptr;
  std::uint8_t* win_flag = nullptr;
  std::uint8_t* win_type = nullptr;
  std::uint8_t* page_status = nullptr;
  std::uint16_t* Fade_status = nullptr;  // GLOBAL_WK: the slide waits for a story fade
};

class KorvexBgScroll {
 public:
  // Every field must be bound; std::invalid_argument otherwise.
  KorvexBgScroll(KorvexSystemLayer& layer, KorvexBg& bg, ScrollLinks& links, StatusSlideFields st);

  void BG256_main(BG_WK& p);
  void bg256_right_scroll(BG_WK& p, int width);
  void bg256_left_scroll(BG_WK& p, int width);
  void bg256_down_scroll(BG_WK& p, int ignored = 0);
  void bg256_up_scroll(BG_WK& p, int height);
  void bg256_right_scroll_end(BG_WK& p, int ignored = 0);
  void bg256_left_scroll_end(BG_WK& p, int width);
  void bg256_down_scroll_end(BG_WK& p, int ignored = 0);
  void bg256_up_scroll_end(BG_WK& p, int height);
  void bg256_down_scroll512(BG_WK&, int) {}
  void ObjScroll(int dx, int dy);

  // Modes 1..4 slide the story screen's BG2, 5..8 the same for the window variant; a mode
  // past 8 is refused (logged).
  void St_bg2_set(int mode, int speed);
  void St_bg2_main();
  void St_bg2_main00() {}
  void St_bg2_main01();
  void St_bg2_main02();

 private:
  void StepSlide(int topLevel, int lastForward, std::uint16_t restPos, bool movesOld);
  bool IsStory(const BG_WK& p) const { return &p == &bg_.Bgwk[0]; }
  void WriteOffsets(BG_WK& p);

  KorvexSystemLayer& layer_;
  KorvexBg& bg_;
  ScrollLinks& links_;
  StatusSlideFields st_;
};

}  // namespace kx::nitro
