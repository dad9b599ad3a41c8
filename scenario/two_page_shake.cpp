// The two-page background shake: the story screen flips between the halves of a double-width
// picture in a timed rhythm, with flashes, while the character is hidden.
#include <array>
#include <cstring>

#include "platform/log.h"
#include "scenario/character_scene_shared.h"
#include "scenario/character_scenes.h"
#include "tables/generated/cell_objects_data.h"
#include "tables/generated/engine_display_data.h"

namespace kx::scenario {

using namespace scenes;
namespace t = kx::tables;
using Layer = kx::nitro::KorvexSystemLayer;
using Bg = kx::nitro::KorvexBg;

// Lays the two pictures side by side, row by row, so that a horizontal offset equal to the first
// one's width shows the second. The copying counts on rows without padding. Null when the texture
// cannot be made.
std::shared_ptr<plat::render::Texture> MakeDoublePicture(const plat::render::Texture& first,
                                                         const plat::render::Texture& second) {
  const int w1 = first.width(), w2 = second.width(), h = first.height();
  auto out = plat::render::Texture::Create(w1 + w2, h, first.format(), "pl09321ab");
  if (!out) return nullptr;
  // Of another height (or format) the second half repeats the first picture, cut to w2.
  const bool same = second.height() == h && second.format() == first.format();
  const plat::render::Texture& right = same ? second : first;
  const int bpp = first.bytesPerPixel();
  // Bounded by both widths: the right half may be the first picture again, which can be narrower
  // than w2 and must not be read past its row.
  const int rightW = std::min(w2, right.width());
  const auto& a = first.pixels();
  const auto& b = right.pixels();
  auto dst = out->MutablePixels();
  const std::size_t rowOut = static_cast<std::size_t>(w1 + w2) * bpp;
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = dst.data() + static_cast<std::size_t>(y) * rowOut;
    if (!a.empty()) std::memcpy(row, a.data() + static_cast<std::size_t>(y) * w1 * bpp, static_cast<std::size_t>(w1) * bpp);
    if (!b.empty())
      std::memcpy(row + static_cast<std::size_t>(w1) * bpp, b.data() + static_cast<std::size_t>(y) * right.width() * bpp,
                  static_cast<std::size_t>(rightW) * bpp);
  }
  return out;
}

namespace {

// One rhythm byte holds the time in its low four bits and the page, flash and mirror bits above:
// 0x35 means page 1 with a flash and time 5. The end mark has all those bits set too, so it must
// be tested before them.
constexpr std::uint8_t RHYTHM_END = 0xFF, PAGE_1 = 0x10, FLASH = 0x20, MIRROR = 0x40, TIME_MASK = 0x0F;
constexpr std::uint8_t SETUP_FRAMES = 8;
constexpr std::uint16_t SEQ_SHAKE = 348, SEQ_HOLD = 345, BG_HOLD = 26;
constexpr std::uint32_t SE_SHAKE = 121, SE_FADE_FRAMES = 30;
constexpr std::uint32_t DISP_BG2 = 0x400;

// An index past the table reads as the end mark, so the rhythm stops even without one in the
// table.
std::uint8_t Entry(std::size_t i) {
  const auto& tbl = t::bg_seq_tbl;
  return i < tbl.size() ? tbl[i] : RHYTHM_END;
}

void Layer2Off(Korvex& k) {
  k.Reg.DISPCNT &= ~DISP_BG2;
  k.Reg.BG2HOFS = k.Reg.BG2VOFS = 0;
}

// The layers put back, the flashes gone, the work killed.
void EndShake(Korvex& k, OBJ_WORK& w) {
  k.Bg.Bgcnt_set(Bg::CNT_BG2);
  Layer2Off(k);
  k.Obj.KX_ObjKill(t::OBJID_MINAMI_B2);
  k.KX_PutObjWork(&w);
  k.Mess.bg2_keep_h = 0;
}

void set0a_init(Korvex& k, OBJ_WORK& w) {
  w.be_flag &= ~OBJ_WORK::BE_TRANS;
  // The id is set to 0 during the kill so that this work is not hit by it; other works with the
  // same id, such as an earlier shake, are removed. Afterwards the id must come back.
  const std::uint16_t id = w.obj_id;
  w.obj_id = 0;
  k.Obj.KX_ObjKill(id);
  w.obj_id = id;
  k.Bg.Bgcnt_set(Bg::CNT_MINAMI_SP);
  Layer2Off(k);
  w.cnt0 = SETUP_FRAMES;
  w.rno0 = 1;
}

void set0a_setup(Korvex& k, OBJ_WORK& w) {
  if (w.cnt0 > 0) --w.cnt0;
  // From 8 the count reaches 0 on the eighth call, and the pictures are loaded in that same call.
  if (w.cnt0 != 0) return;
  const auto a = Layer::LoadBGScn("pl09321a");
  const auto b = Layer::LoadBGScn("pl09321b");
  std::shared_ptr<plat::render::Texture> both = a && b ? MakeDoublePicture(*a, *b) : nullptr;
  if (!both) {
    plat::LogError(std::string("two-page shake: picture ") + (!a ? "pl09321a" : !b ? "pl09321b" : "pl09321a+b") +
                   " did not load; the scene ends");
    EndShake(k, w);
    return;
  }
  k.Vram_trans_set_texture(both, Layer::VTD_GXS_LOADBG2SCR);
  w.rno0 = 2;
}

void set0a_wait(Korvex& k, OBJ_WORK& w) {
  // The character finishes its motion before it is hidden and the picture appears in its place.
  if (PlayerMoving(k)) return;
  if (OBJ_WORK* pl = k.Obj.pPlayerWk) pl->be_flag &= ~OBJ_WORK::BE_TRANS;
  k.Reg.DISPCNT |= DISP_BG2;
  k.KX_CellAnimSeqSet(w.pCellAnim, SEQ_SHAKE);
  w.rno1 = 0;
  w.be_flag |= OBJ_WORK::BE_MOVE | OBJ_WORK::BE_TRANS;
  w.timer = 0;
  k.Se_play(SE_SHAKE);
  w.rno0 = 3;
}

void set0a_main(Korvex& k, OBJ_WORK& w) {
  OBJ_WORK* pl = k.Obj.pPlayerWk;
  // The last entry holds its time like the others before the end is seen.
  if (w.cnt0 != 0) {
    if (pl) pl->be_flag |= OBJ_WORK::BE_MOVE;  // a script waiting for the character keeps waiting
    --w.cnt0;
    return;
  }
  // Reached with cnt0 at 0. An entry with time 5 stands for six calls: this one and five that
  // count down.
  const std::uint8_t e = Entry(w.rno1);
  if (e == RHYTHM_END) {
    w.be_flag &= ~OBJ_WORK::BE_TRANS;
    const bool flashing = k.KX_FindObjWork(t::OBJID_MINAMI_B2) != nullptr;
    // As long as a flash is still there the character counts as moving; once it is gone the bit is
    // cleared and a waiting script can go on.
    if (pl) pl->be_flag = flashing ? pl->be_flag | OBJ_WORK::BE_MOVE : pl->be_flag & ~OBJ_WORK::BE_MOVE;
    // With this motion and background the picture stays up after the rhythm. Each call tests
    // again, and the scene ends when either one changes.
    if (GetPlayerSeqId(k) == SEQ_HOLD && k.Bg.Bgwk[0].Bg256_no == BG_HOLD) return;
    EndShake(k, w);
    return;
  }
  if (pl) pl->be_flag |= OBJ_WORK::BE_MOVE;
  const bool page1 = (e & PAGE_1) != 0;
  // Page 1 lies 256 pixels to the right, and the quake is added on top: a quake of 3 gives 259.
  // The kept offset below leaves the quake out.
  k.Reg.BG2HOFS = static_cast<std::uint16_t>(k.Gwk.Quake_x + (page1 ? 256 : 0));
  k.Mess.bg2_keep_h = page1 ? 256 : 0;
  if (e & FLASH) {
    OBJ_WORK* flash = k.Obj.KX_ObjSet(t::OBJID_MINAMI_B2);
    if (flash && (e & MIRROR)) flash->be_flag |= OBJ_WORK::BE_HREVERSE;
  }
  w.cnt0 = e & TIME_MASK;
  ++w.rno1;
  // Looks one entry ahead, so the sound begins to fade while the last picture is still held.
  if (Entry(w.rno1) == RHYTHM_END) k.Se_stop(SE_SHAKE, SE_FADE_FRAMES);
}

using Set0aStep = void (*)(Korvex&, OBJ_WORK&);
// Selected by rno0.
constexpr std::array<Set0aStep, 4> set0a_tbl = {set0a_init, set0a_setup, set0a_wait, set0a_main};

}  // namespace

void Set0a(Korvex& k, OBJ_WORK& w) {
  // rno0 indexes the table, so a step outside it ends the scene instead of calling through a wrong
  // entry.
  if (w.rno0 >= set0a_tbl.size()) {
    plat::LogError("two-page shake: step " + std::to_string(w.rno0) + " does not exist; the scene ends");
    EndShake(k, w);
    return;
  }
  set0a_tbl[w.rno0](k, w);
}

}  // namespace kx::scenario
