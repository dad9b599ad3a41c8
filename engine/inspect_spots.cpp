/*
 * Turns a touch on the room picture into a message number and reloads the touchable quads behind
 * it. A load first marks the whole pool as ended and then copies a table in, so the search can
 * stop at the first ended entry. Get_inspect_bg picks that table by room, and in places by
 * scenario or flag, before it returns a picture number.
 */
#include "engine/inspect_spots.h"

#include "engine/korvex.h"
#include "engine/quad_hit.h"
#include "tables/generated/engine_investigation_data.h"

namespace kx::engine {

void FillInspectWk(Korvex& k) {
  for (auto& e : k.Inspect_wk) {
    // Creates a record only for an empty slot; existing ones are reused, so pointers to them stay
    // valid.
    if (!e) e = std::make_unique<INSPECT_DATA>();
    e->Clear();
    e->message = 0xFFFF;
    e->flag_root = 255;
    e->flag = 255;
  }
}

void LoadInspectCleared(Korvex& k, std::span<const INSPECT_DATA> table) {
  FillInspectWk(k);
  // Entries the table does not reach keep the end mark set just before, which is what stops the
  // search.
  InspectDataExtension::Copy(table, k.Inspect_wk);
}

namespace {

// One side of the touch box: 16 wide around v, cut at the picture's edge.
void BoxSide(std::uint16_t v, std::int16_t& at, std::int16_t& size) {
  const auto start = static_cast<std::int16_t>(v - 8);
  if (start < 0) {
    at = 0;
    size = static_cast<std::int16_t>(16 - v);
  } else {
    // With v = 100 the side runs from 92 to 108.
    at = start;
    size = 16;
  }
}

}  // namespace

std::uint16_t finger_pos_check(Korvex& k, const TANTEI_WK& t) {
  const auto& bg = k.Bgwk[0];
  const auto x = static_cast<std::uint16_t>(t.finger_pos_x + bg.Bg256_pos_x);
  const auto y = static_cast<std::uint16_t>(t.finger_pos_y + bg.Bg256_pos_y);
  kx::nitro::RECT box;
  BoxSide(x, box.x, box.w);
  BoxSide(y, box.y, box.h);
  for (const auto& e : k.Inspect_wk) {
    // An ended entry closes the list, so a row placed after a gap would not be tested.
    if (!e || e->message == 0xFFFF) break;
    const kx::tables::POINT4 q{e->x0, e->y0, e->x1, e->y1, e->x2, e->y2, e->x3, e->y3};
    // Flag 255 makes a spot unconditional; any other spot counts only while its flag is clear.
    // Where spots overlap, the earlier row wins.
    if (ObjHitCheck2(box, q) && (e->flag == 255 || !k.Flag_check(int(e->flag_root), int(e->flag)))) return e->message;
  }
  return (k.Gwk.Status_flag[0] & Korvex::STSF_BREVAN) ? 30 : 31;
}

std::uint16_t Get_inspect_bg(Korvex& k) {
  using namespace kx::tables;
  auto& g = k.Gwk;
  switch (g.Room) {
    case 6:
      LoadInspectCleared(k, Sce1_0_room006a_ck_mess_tbl);
      g.ins_bg_upcut = 0;
      return k.Flag_check(0, 94) ? 247 : 223;
    case 8:
      LoadInspectCleared(k, Sce1_2_room008_ck_mess_tbl);
      return 222;
    case 10:
      LoadInspectCleared(k, g.Scenario == 12 ? std::span<const INSPECT_DATA>(Sce3_0_room00aa_ck_mess_tbl)
                                             : std::span<const INSPECT_DATA>(Sce3_3_room00aa_ck_mess_tbl));
      return 268;
    case 16:
      LoadInspectCleared(k, Sce3_3_room010a_ck_mess_tbl);
      return 269;
    case 22:
      // The flag chooses the spot list only; both branches show picture 254.
      if (k.Flag_check(1, 50)) {
        LoadInspectCleared(k, Sce2_0_room016c_ck_mess_tbl);
        g.ins_bg_upcut = 0;
      } else {
        LoadInspectCleared(k, Sce2_0_room016a_ck_mess_tbl);
      }
      return 254;
    default:
      // Other rooms keep the spots already loaded and the picture already set.
      return k.Bgwk[0].Bg256_no;
  }
}

}  // namespace kx::engine
