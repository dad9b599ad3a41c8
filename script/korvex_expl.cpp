// Explanation objects: the arrows and the pointing cursor the script places over the picture.
// They are the scene objects of ordering level 2 whose programs are 3, 4 or 20, told apart by
// the id in their explanation view.
#include "engine/korvex.h"
#include "tables/engine/subwindow_tables.h"

using kx::nitro::OBJ_WORK;

namespace {
constexpr int EXPL_OT_LEVEL = 2;
}  // namespace

bool Korvex::isExplObj(const OBJ_WORK& w) {
  return w.ot_level == EXPL_OT_LEVEL && (w.id == 3 || w.id == 4 || w.id == 20);
}

OBJ_WORK* Korvex::get_expl_work(std::uint32_t id) {
  for (auto* list : GetRangeObjWorkList(EXPL_OT_LEVEL, EXPL_OT_LEVEL))
    for (OBJ_WORK* w : *list)
      // A work killed this frame is no longer the marker, though it stays listed until the pass ends.
      if (!w->killed() && isExplObj(*w) && w->expl().id() == id) return w;
  return nullptr;
}

void Korvex::set_expl2(std::uint32_t id, std::uint32_t flag) {
  OBJ_WORK* w = get_expl_work(id);
  if (flag == 0) {
    if (w) KX_PutObjWork(w);
    return;
  }
  if (w) {
    w->expl().set_status(static_cast<std::uint8_t>(w->expl().status() & ~EXPL_ST_NO_DISP));
  } else if (const auto* row = kx::tables::ExplCharData(id)) {
    w = Obj.KX_ObjSet(row->obj_id);
    if (w) {
      w->expl().set_id(static_cast<std::uint8_t>(id));
      w->expl().set_posX(row->pos_x);
      w->expl().set_posY(row->pos_y);
    }
  }
  if (id == EXPL_POINT && w) {
    w->expl().set_posX(Tantei.finger_pos_x);
    w->expl().set_posY(Tantei.finger_pos_y);
  }
}
