// The falling object that flashes the court desk, and the body layer drawn over the character
// in the sequences of the body table.
#include "scenario/character_scene_shared.h"
#include "scenario/character_scenes.h"
#include "tables/generated/cell_objects_data.h"
#include "tables/generated/engine_display_data.h"

namespace kx::scenario {

using namespace scenes;
namespace t = kx::tables;

// Gives the (character sequence, body sequence) pair, or nothing. Only 276 to 309 are looked up,
// and a 0 in the first place of a pair ends the table.
std::optional<std::pair<std::uint16_t, std::uint16_t>> searchRezuzuBody(std::uint16_t seqId) {
  if (seqId < 276 || seqId >= 310) return std::nullopt;
  const auto& tbl = t::rezuzu_body_tbl;
  for (std::size_t i = 0; i + 1 < tbl.size() && tbl[i] != 0; i += 2)
    if (tbl[i] == seqId) return std::pair{tbl[i], tbl[i + 1]};
  return std::nullopt;
}

// Called on every motion, so it makes the object only if none exists. Set07 then follows later
// sequences itself.
void RezuzuBodySP(Korvex& k, std::uint16_t seqId) {
  if (searchRezuzuBody(seqId) && !k.KX_FindObjWork(t::OBJID_REZUZU_SP)) k.Obj.KX_ObjSet(t::OBJID_REZUZU_SP);
}

namespace {

constexpr std::uint16_t SEQ_FALL = 303, SEQ_OBJECT = 304;
constexpr std::uint32_t DESK_FLASH_FRAMES = 4;

// Switching off undoes the steps in reverse order, so the bridge is back only after the brightness
// is reset.
void DeskFlash(Korvex& k, bool on) {
  OBJ_WORK* desk = k.KX_FindObjWork(t::OBJID_TABLE);
  if (!desk) return;
  const auto& drawer = desk->pCellAnim.animCtrl;
  if (on) {
    desk->rno0 = 2;  // holds its picture
    if (drawer) {
      drawer->RemoveBridge();
      drawer->SetBrightnessSoft(1.0f);
    }
  } else {
    if (drawer) {
      drawer->SetBrightnessSoft(0.0f);
      drawer->CreateBridge();
    }
    desk->rno0 = 0;  // follows the background again
  }
}

}  // namespace

void Set06(Korvex& k, OBJ_WORK& w) {
  if (GetPlayerSeqId(k) != SEQ_FALL) {
    k.KX_PutObjWork(&w);
    return;
  }
  if (w.rno0 == 0) {
    if (const OBJ_WORK* pl = k.Obj.pPlayerWk)
      w.pCellAnim.info.objPrio = static_cast<std::uint8_t>(pl->pCellAnim.info.objPrio + 1);
    k.KX_CellAnimSeqSetEx(w.pCellAnim, SEQ_OBJECT);
    // Keeps the first cell of the sequence: the fall shows it, and the impact shows the one after
    // it.
    w.cnt0 = static_cast<std::uint8_t>(w.pCellAnim.info.cellIdx);
    w.pos_y = -84;
    w.rno0 = 1;
  }
  // rno1 1 comes from the character's impact command.
  if (w.rno1 == 1) {
    w.pCellAnim.info.cellIdx = static_cast<std::uint16_t>(w.cnt0 + 1);
    // The fall pauses for this call and four more, and the fourth of those turns the flash off.
    w.timer = DESK_FLASH_FRAMES;
    ++w.cnt1;
    w.rno1 = 2;
    DeskFlash(k, true);
    return;
  }
  if (w.rno1 == 2) {
    if (w.timer > 0) --w.timer;
    if (w.timer == 0) {
      w.rno1 = 0;
      DeskFlash(k, false);
    }
    return;
  }
  w.pCellAnim.info.cellIdx = w.cnt0;
  w.pos_y = static_cast<std::int16_t>(w.pos_y + 3);
  // From -84 in steps of 3 the object reaches 384 after 156 moves and is put away on the next, at
  // 387.
  if (w.pos_y > 384) k.KX_PutObjWork(&w);
}

void Set07(Korvex& k, OBJ_WORK& w) {
  const std::uint16_t seq = GetPlayerSeqId(k);
  const auto pair = searchRezuzuBody(seq);
  const OBJ_WORK* pl = k.Obj.pPlayerWk;
  // Cell 3 of sequence 306 is shown without a body layer, so the object is put away there.
  const bool wanted = pair && !(seq == 306 && pl && pl->pCellAnim.info.cellIdx == 3);
  if (wanted) {
    // A new body sequence restarts the setup below, while an unchanged one only needs to be
    // synchronised.
    if (pair->second != w.seq_no) {
      w.rno0 = 0;
    } else if (w.rno0 != 0) {
      syncPlayer(k, w, OBJ_WORK::BE_OPTION);
      return;
    }
    const std::uint16_t id = w.obj_id;
    // The id is cleared during the search so that this object does not find itself. If another one
    // has the id, this one is put away.
    w.obj_id = 0;
    if (!k.KX_FindObjWork(id)) {
      w.obj_id = id;
      k.Obj.KX_ObjMotionSetEx(&w, pair->second, false);
      w.seq_no = pair->second;
      ++w.rno0;
      syncPlayer(k, w, OBJ_WORK::BE_OPTION);
      return;
    }
  }
  k.KX_PutObjWork(&w);
}

}  // namespace kx::scenario
