#pragma once
// What the cross-examination window does with the armband icon until that window exists: makes
// the icon when the perceive interface is present and none is there, rests in its steps 2 to 4
// and asks the icon every frame through the sub-window links.
#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "tables/generated/cell_objects_data.h"
#include "engine/bracelet_links.h"

namespace kxtest {

struct CrossExaminationStandIn {
  Korvex& k;
  // 1 when the icon was touched this frame.
  int Frame() {
    if ((k.Gwk.Status_flag[0] & Korvex::STSF_MINUKU_UI) && !k.KX_FindObjWork(kx::tables::OBJID_MINUWAKU))
      k.Obj.KX_ObjSet(kx::tables::OBJID_MINUWAKU);
    auto& top = k.SwWk.Top();
    top.Rno_0 = kx::engine::SW_QUEST;
    top.Rno_1 = 2;
    return k.Bracelet().UdewaIconClickCheck ? k.Bracelet().UdewaIconClickCheck(k) : 0;
  }
};

}  // namespace kxtest
