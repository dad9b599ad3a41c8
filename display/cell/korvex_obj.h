#pragma once
// The engine's object operations: set an object from its definition row, kill and find it,
// change its motion, and the move functions the pool runs once a logical frame, which step the
// animation, execute its keyframe commands and register its cell. The engine object takes
// these in as a base (as it does the sound requests), on its own system layer.
//
// What the operations need of the rest of the engine comes through ObjEngineLinks (sounds,
// fades, colour effects and the scenario's and message engine's hooks) and ObjRequestFields
// (fields of the global work and the message work). The engine's own links are those of
// display/graphics/obj_engine_links.h.
#include <cstdint>
#include <string>

#include "display/cell/obj_work.h"
#include "display/nitro/geometry_records.h"
#include "display/nitro/korvex_system_layer.h"


namespace kx::nitro {

class ObjEngineLinks {
 public:
  virtual ~ObjEngineLinks() = default;
  virtual void Se_play(std::uint32_t se_no) = 0;
  virtual void Fade_set(std::uint32_t kind, std::uint32_t time, std::uint32_t speed, std::uint32_t object) = 0;
  // Applies a colour effect by its name.
  virtual void ModulateObjColor(OBJ_WORK& /*work*/, std::uint8_t /*level*/, std::uint8_t /*type*/,
                                const std::string& /*name*/) {}
  // The scenario's special cases of the speaking character's sequences.
  virtual std::uint16_t playerException(std::uint16_t seqId) { return seqId; }
  virtual void UpdateMotionPlayer(int /*mode*/) {}
  // The scene-object handler numbered by the work's id (not 0).
  virtual void SceneObjectMove(OBJ_WORK& /*work*/) {}
};

struct ObjRequestFields {
  std::uint16_t* Fade_status = nullptr;  // GLOBAL_WK: not 0 while a story-screen fade runs
  std::int16_t* Fade_timer = nullptr;
  std::uint8_t* Fade_time = nullptr;
  std::uint8_t* Fade_speed = nullptr;  // also the object fade's level 0..16
  std::uint16_t* SpEf_status = nullptr;
  std::int8_t* Quake_x = nullptr;
  std::int8_t* Quake_y = nullptr;
  std::uint8_t* Mess_active_win = nullptr;
  std::uint32_t* Status_flag0 = nullptr;
  std::uint8_t* Obj_flag = nullptr;
  std::uint32_t* Mess_status = nullptr;  // the main message work's status
  std::uint16_t* Bg256_no = nullptr;     // the story background's number
};

class KorvexObj {
 public:
  static constexpr std::uint32_t SET_WFADE_IN = 3;
  static constexpr std::uint32_t SET_WFADE_OUT = 4;
  static constexpr std::uint32_t MES_ST_BG0MESS = 0x400000;
  static constexpr std::uint32_t STSF_BREVAN = 1u << 14;

  // Every field must be bound; std::invalid_argument otherwise.
  KorvexObj(KorvexSystemLayer& layer, ObjEngineLinks& links, ObjRequestFields fields);

  void Obj_init();
  void Obj_main() {
    if (*f_.Obj_flag & 1) layer_.KX_ObjMove();
  }
  // None for a full pool or an id past the table (logged).
  OBJ_WORK* KX_ObjSet(std::uint32_t id);
  OBJ_WORK* KX_ObjSetEx(std::uint32_t id, std::uint32_t be);
  OBJ_WORK* KX_ObjSetPosEx(std::uint32_t id, std::int16_t x, std::int16_t y, std::uint32_t be);
  void KX_ObjKill(std::uint32_t id);
  void KX_ObjMotionSetEx(OBJ_WORK* work, std::uint32_t seqNo, bool force);
  void KX_ObjMotionStopEx(OBJ_WORK* work, std::uint32_t flag);
  void KX_ObjColorEffectSet(OBJ_WORK& work);
  void colorCtrl(OBJ_WORK& work);
  void KX_ObjTdsColorLoad(OBJ_WORK& work);
  void ExplKillAll();
  void playerInit();
  void playerPartsSetObjMode(std::uint8_t mode, std::uint32_t mask, std::uint32_t flag);
  // 1 when segment p0-p1 meets segment p2-p3 (ends included), else 0.
  static int ckTwoLine(POINT p0, POINT p1, POINT p2, POINT p3);

  // Move functions
  void dummyMove(OBJ_WORK&) {}
  void ObjDispCommon(OBJ_WORK& work);
  void updatePos(OBJ_WORK& work);
  void seqCmdExecute(OBJ_WORK& work);
  void playerMove(OBJ_WORK& work);
  void objFadeMain(OBJ_WORK& work);
  void testScrObjMove(OBJ_WORK& work);
  void SetMove(OBJ_WORK& work);

  OBJ_WORK* pPlayerWk = nullptr;
  const KorvexSystemLayer::ObjMoveTable& moveFuncTbl() const { return moveFuncTbl_; }

 private:
  KorvexSystemLayer& layer_;
  ObjEngineLinks& links_;
  ObjRequestFields f_;
  KorvexSystemLayer::ObjMoveTable moveFuncTbl_;
};

}  // namespace kx::nitro
