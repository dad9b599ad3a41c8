// The damage scenes of one character in two variants: the character is taken off, a background
// with an edge mask is laid on the story screen's layer 2, the character comes back with a
// two-part damage motion, and pigeons fly up.
#include "platform/log.h"
#include "scenario/character_scene_shared.h"
#include "scenario/character_scenes.h"
#include "tables/generated/cell_objects_data.h"
#include "tables/generated/engine_display_data.h"

namespace kx::scenario {

using namespace scenes;
namespace t = kx::tables;
using Layer = kx::nitro::KorvexSystemLayer;

namespace {

constexpr std::uint16_t SEQ_DMG_1 = 584, SEQ_DMG_2 = 585, SEQ_COMPANION_2 = 587, SEQ_FLIGHT = 589;
constexpr std::uint16_t BG2CNT_TESSAI = 0x497;
constexpr std::uint16_t BG2_OFS = 8;
constexpr std::uint32_t DISP_BG2 = 0x400;
constexpr std::uint16_t FLAP_A = 43, FLAP_B = 45;
constexpr std::int16_t PIGEON_GONE_Y = -20;

// What differs between the two damage scenes. TessaiDmg runs the same steps for both and reads the
// differences from here; ownId is the id by which the scene kills its own work at the end.
struct TessaiVariant {
  const char* bgKey;
  std::uint32_t character;
  std::uint32_t se;
  bool companion;    // the second character's cell beside
  bool allPigeons;   // every row of the pigeon table, else only the first
  std::uint16_t ownId;
};
constexpr TessaiVariant kVariantO{"pl1d335", 33, 149, false, false, t::OBJID_O_TESSAI_DMG};
constexpr TessaiVariant kVariantY{"pl15335", 25, 150, true, true, t::OBJID_Y_TESSAI_DMG};

kx::nitro::NitroBgDrawer* StoryLayer2(Korvex& k) { return k.GetBGDrawer(Layer::VTD_GXS_LOADBG2SCR); }

void SetTessaiBg(Korvex& k, const char* key) {
  k.Reg.BG2CNT = BG2CNT_TESSAI;
  k.Vram_trans_set_bg(key, Layer::VTD_GXS_LOADBG2SCR, 8, 8);
}

// Puts up the mask and picture, then turns layer 2 on with both offsets at 8. TessaiDmgEnd is the
// counterpart and disposes of the mask.
void TessaiDmgInit(Korvex& k, const char* key) {
  if (auto* d = StoryLayer2(k)) d->CreateEdgeMask();
  SetTessaiBg(k, key);
  k.Reg.DISPCNT |= DISP_BG2;
  k.Reg.BG2HOFS = k.Reg.BG2VOFS = BG2_OFS;
}

void TessaiDmgEnd(Korvex& k) {
  k.Bg.Bgcnt_set(kx::nitro::KorvexBg::CNT_BG2);
  k.Vram_trans_set_clear(Layer::VTD_GXS_LOADBG2SCR);
  k.Reg.BG2VOFS = 0;
  k.Reg.BG2HOFS = BG2_OFS;
  if (auto* d = StoryLayer2(k)) d->DisposeEdgeMask();
}

void CharSet(Korvex& k, std::uint32_t character, std::uint32_t seq) { k.CharSetPos(character, seq, 128, 96, 0); }

// A pool without a free work skips the pigeon; its row counts as used all the same.
void MakePigeon(Korvex& k, std::uint32_t row) {
  const auto& r = t::Set2aPigeonTbl[row];
  OBJ_WORK* p = k.Obj.KX_ObjSet(t::OBJID_PIGEON);
  if (!p) {
    plat::LogError("pigeon of row " + std::to_string(row) + ": no free object work; the scene goes on without it");
    return;
  }
  p->pos_x = r.PosX;
  p->pos_y = r.PosY;
  // Slots 2 and 3 carry the speed and cnt1 the table row over to Set2b, which steers the pigeon
  // from then on.
  p->free32().Set(2, static_cast<std::uint32_t>(r.SpeedX));
  p->free32().Set(3, static_cast<std::uint32_t>(r.SpeedY));
  p->cnt1 = static_cast<std::uint8_t>(row);
  // A negative x speed flies left, so the picture is mirrored, in the work and in its cell
  // animation alike.
  if (r.SpeedX < 0) {
    p->hv_flip = 1;
    p->pCellAnim.info.flipHV = 1;
  }
}

// The step is in rno0: 0 takes the character off, 1 waits until it is gone, 2 lets a frame pass, 3
// and 4 start the two damage motions, 5 releases the pigeons and 6 rests.
void TessaiDmg(Korvex& k, OBJ_WORK& w, const TessaiVariant& v) {
  OBJ_WORK* pl = k.Obj.pPlayerWk;
  // From step 4 on the scene lives only as long as the character shows one of the two damage
  // motions. As soon as another motion or no character is seen, the layer, companion and pigeons
  // go with it. Earlier steps are exempt because the character is off by intent.
  if (w.rno0 >= 4) {
    const std::uint16_t seq = GetPlayerSeqId(k);
    if (!PlayerShown(k) || (seq != SEQ_DMG_1 && seq != SEQ_DMG_2)) {
      TessaiDmgEnd(k);
      k.Obj.KX_ObjKill(v.ownId);
      if (v.companion) k.Obj.KX_ObjKill(t::OBJID_RABBIT2);
      k.Obj.KX_ObjKill(t::OBJID_PIGEON);
      if (v.companion) {
        k.Reg.BG2VOFS = 0;
        k.Reg.BG2HOFS = BG2_OFS;
      }
      return;
    }
  }
  auto& W = k.Get_Active_Mess();
  switch (w.rno0) {
    case 0:
      CharSet(k, 0, 0);
      if (pl) pl->be_flag &= ~OBJ_WORK::BE_TRANS;
      W.bg2_keep_h = W.bg2_keep_v = BG2_OFS;
      w.rno0 = 1;
      return;
    case 1:
      if (PlayerShown(k)) return;
      TessaiDmgInit(k, v.bgKey);
      w.rno0 = 2;
      return;
    case 2:
      w.rno0 = 3;  // a frame for the background to come
      return;
    case 3:
      CharSet(k, v.character, SEQ_DMG_1);
      if (v.companion) w.pPrt = k.Obj.KX_ObjSet(t::OBJID_RABBIT2);
      k.Se_play(v.se);
      w.rno0 = 4;
      return;
    case 4:
      if (PlayerMoving(k)) return;
      CharSet(k, v.character, SEQ_DMG_2);
      // Only the variant with a companion has filled pPrt, in step 3.
      if (OBJ_WORK* c = w.pPrt.Get<OBJ_WORK>()) k.Obj.KX_ObjMotionSetEx(c, SEQ_COMPANION_2, false);
      w.rno0 = 5;
      return;
    case 5: {
      // Slot 0 is the next row to release and cnt0 the count it is compared with. The count is not
      // restarted between rows, so Time is measured from the start of this step.
      const std::uint32_t row = w.free32().Get(0);
      const std::uint32_t rows = v.allPigeons ? static_cast<std::uint32_t>(t::Set2aPigeonTbl.size()) : 1;
      if (row >= rows) {
        w.rno0 = 6;
        return;
      }
      // The test is for equality, so the rows must stand in rising order of Time. A frame that
      // makes a pigeon does not count: two rows with Time 4 give pigeons in two successive frames.
      if (t::Set2aPigeonTbl[row].Time != w.cnt0) {
        ++w.cnt0;
        return;
      }
      MakePigeon(k, row);
      w.free32().Set(0, row + 1);
      if (row + 1 >= rows) {
        w.cnt0 = 0;
        w.rno0 = 6;
      }
      return;
    }
    default:
      return;
  }
}

}  // namespace

void Set29(Korvex& k, OBJ_WORK& w) { TessaiDmg(k, w, kVariantO); }
void Set2a(Korvex& k, OBJ_WORK& w) { TessaiDmg(k, w, kVariantY); }

void Set2b(Korvex& k, OBJ_WORK& w) {
  auto f = w.free32();
  if (w.rno0 == 0) {
    if (Has(w, OBJ_WORK::BE_MOVE)) return;  // the take-off plays
    // From here the flight is reckoned in 1/4096 of a pixel, so that small speeds add up: x 100 is
    // kept as 409600. Slots 0 and 1 hold the position.
    f.Set(0, static_cast<std::uint32_t>(w.pos_x * 4096));
    f.Set(1, static_cast<std::uint32_t>(w.pos_y * 4096));
    k.Obj.KX_ObjMotionSetEx(&w, SEQ_FLIGHT, false);
    w.rno0 = 1;
    return;
  }
  // cnt1 indexes the table below, so a pigeon with a row beyond it is put away first.
  if (w.cnt1 >= t::Set2aPigeonTbl.size()) {
    k.KX_PutObjWork(&w);
    return;
  }
  const auto& r = t::Set2aPigeonTbl[w.cnt1];
  auto s = [&](std::size_t i) { return static_cast<std::int32_t>(f.Get(i)); };
  auto put = [&](std::size_t i, std::int32_t v) { f.Set(i, static_cast<std::uint32_t>(v)); };
  w.be_flag &= ~OBJ_WORK::BE_MOVE;  // the flight cell is held
  // The speed changes before it is added to the position. AddY is subtracted, so a positive value
  // pushes the pigeon up, towards smaller y.
  put(2, s(2) + r.AddX);
  put(0, s(0) + s(2));
  put(3, s(3) - r.AddY);
  put(1, s(1) + s(3));
  // The position is reckoned in every call but reaches the screen only when the timer is a
  // multiple of 8, together with the wing change. BE_MOVE set here is taken off again by the next
  // call.
  if ((k.Gwk.System_timer & 7) == 0) {
    auto& cell = w.pCellAnim.info.cellIdx;
    // A cell other than FLAP_A becomes FLAP_A, so the flapping starts there whatever cell the
    // flight motion began with.
    cell = cell == FLAP_A ? FLAP_B : FLAP_A;
    w.be_flag |= OBJ_WORK::BE_MOVE;
    w.pos_x = static_cast<std::int16_t>(s(0) >> 12);
    w.pos_y = static_cast<std::int16_t>(s(1) >> 12);
  }
  if (w.pos_y <= PIGEON_GONE_Y) k.KX_PutObjWork(&w);
}

}  // namespace kx::scenario
