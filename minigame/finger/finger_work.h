#pragma once
// The fingerprint game's work, held in the engine's mini-game slot.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "display/graphics/model3d_work.h"
#include "engine/subw_slot.h"
#include "minigame/comparison_work.h"
#include "minigame/mg_picture.h"
#include "platform/render/texture.h"

namespace kx::minigame {

// One bit a pixel, indexed as the byte planes (1024 a row, bottom-up): a row is 16 words, bit
// c % 64 of word c / 64 for column c. A band of it stays in the cache where a byte plane
// would not.
class BitPlane {
 public:
  static constexpr std::size_t kRowWords = HD_W / 64;
  explicit BitPlane(std::size_t pixels = 0) : words_((pixels + 63) / 64) {}
  std::size_t size() const { return 64 * words_.size(); }
  bool operator[](std::size_t i) const { return ((words_[i / 64] >> (i % 64)) & 1) != 0; }
  void Set(std::size_t i, bool on) {
    const std::uint64_t bit = std::uint64_t{1} << (i % 64);
    words_[i / 64] = on ? words_[i / 64] | bit : words_[i / 64] & ~bit;
  }
  std::uint64_t* Row(int row) { return words_.data() + static_cast<std::size_t>(row) * kRowWords; }
  const std::uint64_t* Row(int row) const { return words_.data() + static_cast<std::size_t>(row) * kRowWords; }
  void Fill(bool on) { std::fill(words_.begin(), words_.end(), on ? ~std::uint64_t{0} : 0); }
  friend bool operator==(const BitPlane&, const BitPlane&) = default;

 private:
  std::vector<std::uint64_t> words_;
};

struct SUBW_FINGER_WORK : kx::engine::SubwWork {
  kx::graphics::OBJ3D_WORK* pModel = nullptr;  // the 3D view's evidence model while it zooms
  std::unique_ptr<COMPARISON_WORK> cpwk;       // while a comparison runs
  std::int32_t score = 0, useless = 0;
  std::uint32_t savedisp = 0;  // the story screen's DISPCNT at the start
  BytePlane membmp = BytePlane(HD_PIXELS);
  BytePlane memmask;  // empty until the print's mask is read
  BitPlane memtmp = BitPlane(HD_PIXELS);  // where a particle flies
  BytePlane clt_mem = BytePlane(32);
  BytePlane block_powder2 = BytePlane(1048576);  // four 512 x 512 patterns
  BitPlane calc_tbl = BitPlane(HD_PIXELS), calc_tbl2 = BitPlane(HD_PIXELS);
  std::uint8_t pmem_finger = 0;
  // From finger_id to rno2_next: what Clear zeroes as one block.
  std::uint16_t finger_id = 0;  // the print, 0..3
  std::int16_t pos_x0 = 0, pos_x1 = 0, pos_y0 = 0, pos_y1 = 0;
  std::int16_t dir_x0 = 0, dir_x1 = 0, dir_y0 = 0, dir_y1 = 0;
  std::uint16_t bg1h = 0, bg1v = 0;
  std::int16_t save_expl = 0;
  std::uint8_t game_id = 0;  // 3 from the talk window, else 0
  std::int8_t calc_flag = 0;
  std::uint8_t velocity = 0;
  std::uint8_t messcelldisp = 0, countcelldisp = 0;
  std::uint8_t bg256_subwin_flag = 0;
  std::uint8_t flag = 0, posy = 0, timer = 0, timer2 = 0;
  std::uint8_t rno1_next = 0, rno2_next = 0;
  BytePlane name_file = BytePlane(8);
  std::uint8_t page_max = 0;
  std::uint8_t exitflag = 0;  // left before the print was found
  std::uint8_t sp_flag = 0;
  std::shared_ptr<plat::render::Texture> BGTexture;
  // The shown picture is white; only its alpha changes, kept a byte per pixel (bottom-up rows)
  // so the band passes and the upload move a quarter of the bytes.
  BytePlane BGAlpha;
  // Kept here rather than in the engine: only this game reads them.
  std::int8_t trans_frame = 0;                     // the band handled this frame, 0..3
  std::int16_t finger_eff_x1 = 0, finger_eff_y1 = 0;  // the running puff's point
  int dirtyFrom = HD_H, dirtyTo = 0;  // bottom-up rows of BGAlpha not uploaded yet
  // 0 where a row holds no powder, no particle and no shown alpha, so a band's pass may skip
  // it; every row counts as live until the powder is set up.
  std::array<std::uint8_t, HD_H> rowLive = MakeLive();
  // 1 where the shown alpha is the powder and no particle waits, so the row pass of the show
  // may leave the row as it is; whatever writes the powder or a particle into a row clears it.
  std::array<std::uint8_t, HD_H> rowSettled{};
  // 1 where a row of BGAlpha changed since the last upload: the upload sends only these.
  std::array<std::uint8_t, HD_H> rowUnsent{};
  static constexpr std::array<std::uint8_t, HD_H> MakeLive() {
    std::array<std::uint8_t, HD_H> a{};
    a.fill(1);
    return a;
  }

  // The arrays keep their size; the powder texture and its pixels stay.
  void Clear();
};

}  // namespace kx::minigame
