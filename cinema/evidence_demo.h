#pragma once
// The evidence demo: a piece of evidence shown as a 3D model on the lower screen, moved by one
// of its row's movements a call. A movement that lets the script go leaves the model in place;
// a later call with a waiting movement removes it and puts both screens back.
#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "display/graphics/model3d_work.h"
#include "engine/message_wk.h"
#include "platform/math.h"
#include "tables/engine/demo_records.h"

class Korvex;

namespace kx::cinema {

using kx::engine::MESSAGE_WK;
using kx::graphics::OBJ3D_WORK;

class EvidenceDemo {
 public:
  // MainDispEvidenceDemo's results.
  static constexpr int ENDED = 0, RUNNING = 1, RELEASE = 2;
  // op_work: the demo's step and its movement's sub-step.
  static constexpr std::size_t STEP = 2, SUB_STEP = 3;
  static constexpr std::uint16_t STEP_MOVE = 2, STEP_REMOVE = 3, STEP_RESTORE = 4;
  static constexpr std::uint32_t OBJID_3D_MODEL = 207, SE_APPROACH = 116;
  static constexpr std::uint16_t APPROACH_FRAMES = 120, APPROACH_OPEN_TIME = 30, APPROACH_END_WAIT = 60;
  static constexpr float TURN_SPEED = 1.0f / 60;

  using Move = int (EvidenceDemo::*)(OBJ3D_WORK&, MESSAGE_WK&);
  using Init = void (EvidenceDemo::*)(OBJ3D_WORK&);
  using End = void (EvidenceDemo::*)();
  struct EVIDENCE_DEMO_TBL {
    std::array<std::uint32_t, 2> ModelData;  // the model number and -1
    Init InitFunc;
    std::span<const Move> MoveFunc;  // entry 0 is empty
    End EndFunc;
    std::uint8_t CharID;
    std::uint16_t CharSeqID;
  };
  // Loads a model by its list; none when it does not load. Tests put their own models in.
  using ModelLoader = std::function<OBJ3D_WORK*(std::span<const std::uint32_t>)>;

  explicit EvidenceDemo(Korvex& k);

  int MainDispEvidenceDemo(MESSAGE_WK& pS);

  static std::span<const EVIDENCE_DEMO_TBL> EvidenceDemoTbl();
  // Degrees about X, Y and Z, each taken to 65536ths of a turn (truncated), turned about X,
  // then Z, then Y.
  static plat::Quat AngleToQuat(float x, float y, float z);
  static plat::Quat AngleToQuat(const kx::tables::Vec3f& a) { return AngleToQuat(a.x, a.y, a.z); }
  void EvidencePrmSet(OBJ3D_WORK& obj, const kx::tables::EVIDENCE_DEMO_PRM& prm);
  static void EvidenceRotMatSet(OBJ3D_WORK& obj);

  ModelLoader loadModel;

 private:
  void EvidenceDemo00Init(OBJ3D_WORK& obj);
  void EvidenceDemo01Init(OBJ3D_WORK& obj);
  void EvidenceDemo01End();
  int EvidenceDemo00(OBJ3D_WORK& obj, MESSAGE_WK& pS);
  int EvidenceDemo001(OBJ3D_WORK& obj, MESSAGE_WK& pS);
  int EvidenceDemo010(OBJ3D_WORK& obj, MESSAGE_WK& pS);
  int EvidenceDemo011(OBJ3D_WORK& obj, MESSAGE_WK& pS);
  int EvidenceDemo012(OBJ3D_WORK& obj, MESSAGE_WK& pS) { return EvidenceDemo001(obj, pS); }
  // Sub-steps 1 and 2 of both turns: the interpolation to its end, then the script goes.
  static int TurnTail(OBJ3D_WORK& obj, MESSAGE_WK& pS);

  // The demo's steps by op_work[STEP].
  using Step = int (EvidenceDemo::*)(MESSAGE_WK&, const EVIDENCE_DEMO_TBL&);
  int SetUp(MESSAGE_WK& pS, const EVIDENCE_DEMO_TBL& row);
  int LoadModel(MESSAGE_WK& pS, const EVIDENCE_DEMO_TBL& row);
  int Movement(MESSAGE_WK& pS, const EVIDENCE_DEMO_TBL& row);
  int Removal(MESSAGE_WK& pS, const EVIDENCE_DEMO_TBL& row);
  int Restore(MESSAGE_WK& pS, const EVIDENCE_DEMO_TBL& row);
  void BaseWindows(bool shown);

  Korvex& k_;
};

}  // namespace kx::cinema
