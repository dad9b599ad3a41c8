/*
 * Pans the courtroom picture from one speaker to another. The move number and frame give a column
 * of 8 pixels, and the column decides which pictures are loaded, where the BG2 and BG3 drawers
 * stand and where character and desk appear. houteiCameraMove does this while the movie's status
 * is not 0 and then calls ObjMovie, which relies on the bg_posX just worked out. The frame is only
 * read here, never advanced. movieTerminate ends the pan and sets the story background that
 * belongs to the place reached.
 */
#include "display/graphics/court_camera.h"

#include <array>
#include <stdexcept>

#include "tables/generated/scn_keys_data.h"

namespace kx::nitro {

namespace {
// Columns for every second frame, so 16 entries cover frames 0..31. Table A eases over 65 columns
// and table B over the full 130.
constexpr std::array<int, 16> kTableA = {0, 1, 2, 3, 5, 8, 12, 18, 25, 33, 42, 52, 63, 64, 65, 65};
constexpr std::array<int, 16> kTableB = {0, 2, 4, 6, 13, 25, 37, 50, 63, 76, 89, 102, 114, 126, 128, 130};

// Selected by mov_no: the frames the old speaker hides and the new one is set, and where.
struct PanChange {
  std::int16_t hide, change, pl_posX;
  int desk;
};
// Odd moves hide at a later frame than they change, which fits a frame that counts down. Each
// pl_posX is 8 times the final column plus 128: 8 * 65 + 128 = 648, so the new speaker comes to
// rest at x 128.
constexpr std::array<PanChange, 6> kPanChange = {{
    {13, 14, 648, 2},
    {15, 14, 128, 0},
    {14, 15, 128, 0},
    {16, 15, 1168, 1},
    {13, 14, 648, 2},
    {15, 14, 1168, 1},
}};

// Desk sequence by type, then the same three in the past; bit 15 flips.
constexpr std::array<std::uint16_t, 6> kDeskSeq = {885, 885 | 0x8000, 889, 887, 887 | 0x8000, 888};

constexpr std::array<std::uint16_t, 6> kAfterPresent = {26, 24, 24, 25, 26, 25};
constexpr std::array<std::uint16_t, 6> kAfterPast = {33, 31, 31, 32, 33, 32};
}  // namespace

KorvexCourtCamera::KorvexCourtCamera(REG_WK& reg, CourtCameraLinks& links, CourtCameraFields fields)
    : reg_(reg), links_(links), f_(fields) {
  if (!f_.movie || !f_.win_type || !f_.Status_flag0) throw std::invalid_argument("KorvexCourtCamera: unbound field");
}

int KorvexCourtCamera::CameraStep(std::uint8_t mov_no, std::int16_t frame) {
  // Frames 30 and 31 both read the last entry, and 32 is out of range. The negative test is needed
  // on its own, because -1 / 2 is 0 in C++ and would pass as an index.
  if (frame < 0 || frame / 2 >= static_cast<int>(kTableA.size())) return 0;
  const auto i = static_cast<std::size_t>(frame / 2);
  switch (mov_no) {
    case 0:
    case 1: return kTableA[i];
    case 2:
    case 3: return 130 - kTableB[i];
    case 4:
    case 5: return 130 - kTableA[i];
    default: return 0;
  }
}

// The limits 32 and 99 are also those of the BG2 offset in houteiCameraMove and must change
// together with it.
std::uint16_t KorvexCourtCamera::Bg2For(int c, bool past) {
  const std::uint16_t base = past ? 31 : 24;
  if (c < 32) return base;
  if (c <= 98) return static_cast<std::uint16_t>(base + 2);
  return static_cast<std::uint16_t>(base + 1);
}

std::string KorvexCourtCamera::Bg3For(int c, bool past) {
  if (past) return std::string(c <= 64 ? tables::CKEY2D_SCN_CAMERA_EFF03 : tables::CKEY2D_SCN_CAMERA_EFF04);
  return std::string(c <= 64 ? tables::CKEY2D_SCN_CAMERA_EFF01 : tables::CKEY2D_SCN_CAMERA_EFF02);
}

std::uint16_t KorvexCourtCamera::houteiCameraMove() {
  MOVIE_WK& m = *f_.movie;
  if (m.status == 0) return 0;
  if (*f_.win_type == 0) {
    links_.SetBgTransFlag(4 | 8, false);
    const bool past = isPastTime();
    const int c = CameraStep(m.mov_no, m.frame_now);
    m.bg_posX = static_cast<std::int16_t>(8 * c);
    // Setup runs once per pan, while rno0 is 0; nothing here puts it back, so a new pan has to
    // start with it at 0.
    if (m.rno0 == 0) {
      links_.Bgcnt_set(9);
      if (past) reg_.BG2CNT &= static_cast<std::uint16_t>(~0x80u);
      links_.LoadBgByName(past ? "bg_houscr_old" : "bg_houscr", TRANS_BG3);
      links_.CgArrange(TRANS_BG3);
      m.rno0 = 1;
      reg_.BG2VOFS = reg_.BG3VOFS = 0;
      reg_.DISPCNT |= 0x400;
    }
    const std::uint16_t bg2 = Bg2For(c, past);
    // Pictures are loaded only when the choice changes. In move 0 the column goes from 25 to 33 at
    // frame 18, and BG2 switches from 24 to 26.
    if (bg2 != m.bg2No) {
      m.bg2No = bg2;
      links_.LoadBgByNumber(bg2, TRANS_BG2);
      links_.CgArrange(TRANS_BG2);
    }
    std::string bg3 = Bg3For(c, past);
    if (!m.bg3No || *m.bg3No != bg3) {
      m.bg3No = bg3;
      links_.LoadScenePicture(bg3, TRANS_BG3);
    }
    // Columns 0, 65 and 130 all give a BG2 offset of 0, so each picture rests unshifted at the end
    // of a pan.
    int h2 = c <= 31 ? 8 * c : c >= 99 ? (8 * c + 0x1F0) & 0x1F8 : (8 * c + 0x1F8) & 0x1F8;
    int h3 = c <= 64 ? 8 * c - 256 : 8 * c - 776;
    h2 &= 0x1FF;
    h3 &= 0x1FF;
    reg_.BG2HOFS = static_cast<std::uint16_t>(h2);
    reg_.BG3HOFS = static_cast<std::uint16_t>(h3);
    // The 9-bit offsets are read as signed so that a picture can stand on either side. Column 33
    // gives 256, taken as -256, and the drawer goes to -512 + 1024 = 512.
    const int s2 = h2 >= 256 ? h2 - 512 : h2;
    const int s3 = h3 >= 264 ? h3 - 512 : h3;
    links_.SetDrawerPos(2, -512 - 4 * s2, -384);
    links_.SetDrawerPos(3, -512 - 4 * s3, -384);
    // The drawers' positions now carry the pan, so the registers go back to 0.
    reg_.BG2HOFS = reg_.BG3HOFS = 0;
    if (m.status == 0) return 0;
  }
  ObjMovie();
  return m.status;
}

void KorvexCourtCamera::ObjMovie() {
  MOVIE_WK& m = *f_.movie;
  if (m.mov_no < kPanChange.size()) {
    const PanChange& p = kPanChange[m.mov_no];
    // Hiding and changing test for an exact frame, so a frame that is skipped over would miss its
    // step.
    if (m.frame_now == p.hide)
      if (OBJ_WORK* pl = links_.Player()) pl->be_flag &= ~OBJ_WORK::BE_TRANS;
    if (m.frame_now == p.change) {
      m.pl_posX = p.pl_posX;
      links_.CharSetPos(m.next_char, m.next_addr, static_cast<std::int16_t>(m.pl_posX - m.bg_posX), 96);
      links_.CharSetDefAnim(m.next_addr);
      changeTable(p.desk);
    }
  }
  // In move 0 the new speaker enters at frame 14 with column 18, at 648 - 144 = 504, and slides to
  // 128 by column 65.
  const auto x = static_cast<std::int16_t>(m.pl_posX - m.bg_posX);
  if (OBJ_WORK* pl = links_.Player()) {
    pl->pos_x = x;
    links_.SetObjCellPosX(*pl, x);
  }
  if (OBJ_WORK* desk = links_.Desk()) {
    desk->pos_x = x;
    links_.SetObjCellPosX(*desk, x);
  }
  links_.syncPlayerParts();
}

void KorvexCourtCamera::changeTable(int type) {
  if (type < 0 || type > 2) return;
  // Type 1 in the present gives motion 885 flipped; in the past the index moves on by 3 and gives
  // 887 flipped.
  const std::uint16_t entry = kDeskSeq[static_cast<std::size_t>(type + (isPastTime() ? 3 : 0))];
  if (!links_.Desk()) return;
  links_.SetDeskMotion(entry & 0x7FFF, (entry & 0x8000) != 0);
}

void KorvexCourtCamera::movieTerminate() {
  MOVIE_WK& m = *f_.movie;
  reg_.DISPCNT &= ~0x400u;
  links_.Bgcnt_set(4);
  m.status = 0;
  links_.ClearMovieWindowFlags();
  // A move number outside the table falls back to the entry of move 0.
  const std::size_t i = m.mov_no < 6 ? m.mov_no : 0;
  links_.SetStoryBackground(isPastTime() ? kAfterPast[i] : kAfterPresent[i]);
  links_.ClearStoryDrawer(TRANS_BG2);
  links_.ExpandStoryBackground();
}

}  // namespace kx::nitro
