#pragma once
// The gauge tests' object pool: objects by id in a list, created visible (the gauge at its
// resting height) and removed on release. Each test adds what its pool's objects carry.
#include <cstdint>
#include <list>

#include "display/graphics/life_gauge.h"

namespace kx::nitro {

class GaugeObjectPool : public LifeGaugeLinks {
 public:
  std::list<OBJ_WORK> objs;

  OBJ_WORK* KX_FindObjWork(std::uint32_t id) override {
    for (auto& o : objs)
      if (o.id == id) return &o;
    return nullptr;
  }
  OBJ_WORK* KX_ObjSet(std::uint32_t id) override {
    OBJ_WORK& o = objs.emplace_back();
    o.id = static_cast<std::uint8_t>(id);
    o.be_flag = OBJ_WORK::BE_TRANS;
    if (id == KorvexLifeGauge::OBJID_GAUGE) o.pos_y = KorvexLifeGauge::REST_Y;
    Created(o);
    return &o;
  }
  void KX_PutObjWork(OBJ_WORK& w) override {
    objs.remove_if([&](OBJ_WORK& o) {
      if (&o != &w) return false;
      Released(o);
      return true;
    });
  }
  void CellRendererOff(OBJ_WORK& o) override {
    if (o.pCellAnim.animCtrl) o.pCellAnim.animCtrl->SetEnableRenderer(false);
  }
  int Random255() override { return 0; }

 protected:
  virtual void Created(OBJ_WORK&) {}
  virtual void Released(OBJ_WORK&) {}
};

}  // namespace kx::nitro
