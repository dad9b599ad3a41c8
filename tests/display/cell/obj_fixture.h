#pragma once
// The engine's object operations on a cell world, with the global-work fields they read and
// links that record sounds, fades and colour effects.
#include <string>
#include <vector>

#include "display/cell/korvex_obj.h"
#include "tables/display/object_table.h"
#include "tests/display/cell/cell_fixture.h"

namespace kxtest {

struct RecordingLinks : kx::nitro::ObjEngineLinks {
  std::vector<std::uint32_t> sounds;
  struct Fade {
    std::uint32_t kind, time, speed, object;
    friend bool operator==(const Fade&, const Fade&) = default;
  };
  std::vector<Fade> fades;
  std::vector<std::string> effects;
  void Se_play(std::uint32_t se) override { sounds.push_back(se); }
  void Fade_set(std::uint32_t kind, std::uint32_t time, std::uint32_t speed, std::uint32_t object) override {
    fades.push_back({kind, time, speed, object});
  }
  void ModulateObjColor(kx::nitro::OBJ_WORK& w, std::uint8_t level, std::uint8_t type, const std::string& name) override {
    effects.push_back(name + " " + std::to_string(level) + " " + std::to_string(type) + " obj " + std::to_string(w.obj_id));
  }
};

struct GlobalFields {
  std::uint16_t Fade_status = 0;
  std::int16_t Fade_timer = 0;
  std::uint8_t Fade_time = 0, Fade_speed = 0;
  std::uint16_t SpEf_status = 0;
  std::int8_t Quake_x = 0, Quake_y = 0;
  std::uint8_t Mess_active_win = 0;
  std::uint32_t Status_flag0 = 0;
  std::uint8_t Obj_flag = 0;
  std::uint32_t Mess_status = 0;
  std::uint16_t Bg256_no = 0;
  kx::nitro::ObjRequestFields Bind() {
    return {&Fade_status, &Fade_timer, &Fade_time, &Fade_speed, &SpEf_status, &Quake_x,
            &Quake_y,     &Mess_active_win, &Status_flag0, &Obj_flag, &Mess_status, &Bg256_no};
  }
};

struct ObjWorld : CellWorld {
  RecordingLinks links;
  GlobalFields g;
  kx::nitro::KorvexObj obj{layer, links, g.Bind()};
  using W = kx::nitro::OBJ_WORK;

  // Slot numbers of the pool, front first.
  std::vector<int> PoolSlots() {
    std::vector<int> out;
    for (auto* w : layer.WorkOT.pool)
      for (int i = 0; i < 32; ++i)
        if (layer.ObjWorkAt(i) == w) out.push_back(i);
    return out;
  }
  int Slot(const W* w) {
    for (int i = 0; i < 32; ++i)
      if (layer.ObjWorkAt(i) == w) return i;
    return -1;
  }
  // One logical frame of the object pass and the cell manager.
  void Frame() {
    layer.VnsCellManagerFrameBeginReset();
    obj.Obj_main();
    layer.VnsCellDrawOT();
  }
};

}  // namespace kxtest
