#pragma once
// The 3D examination's game side: the evidence table, the screen-space hit test of the hot
// spots, the close-up demos and the entries' handlers. The examination window reaches it
// through the sub-window links' evidence entries, which Install binds.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/math.h"
#include "scenario/evidence_info.h"

class Korvex;

namespace kx::scenario {

// One per engine, made by Install.
class Evidence {
 public:
  static constexpr std::size_t kRows = 59;
  // The touch-screen fade's status and object mask of the demos' fades.
  static constexpr std::uint32_t kFadeOut = 8, kFadeIn = 7, kFadeObjects = 31;

  explicit Evidence(Korvex& k);

  std::array<EVIDENCE_INFO, kRows> EvidenceInfoTbl;
  EVIDEMO_WORK eviwk;

  void Set_evidence_id(std::uint8_t id) { eviwk.model_id = id; }
  std::uint8_t Get_evidence_id() const { return eviwk.model_id; }
  // The examination's start as the window makes it: a clone of row model_id, its model loaded,
  // then EvidenceDemoInit. False (logged) for a number past the table or a model that is not
  // there: no entry is chosen and every hit test reads 0.
  bool StartExamination();

  // 1 when the cursor (touch-screen units) lies on a hot spot that may be examined.
  std::uint8_t EvidenceHitCheck(int tx, int ty);
  // The touch-screen position (x, y) and the depth (z) of a world point.
  plat::Vec3 calcScreenPos(const plat::Vec3& worldPos) const;
  static float calcCrossZ(float v0_x, float v0_y, float v1_x, float v1_y) { return v0_x * v1_y - v0_y * v1_x; }

  void EvidenceDemoInit(std::shared_ptr<EVIDENCE_INFO> pInfo, kx::graphics::OBJ3D_WORK* pwk);
  void EvidenceDemoReset() { eviwk.rno = 0; }
  void EvidenceDemoSkipOff() { eviwk.rno = 0, eviwk.demoSkip = 0; }
  bool EvidenceDemoSkipCheck() const { return eviwk.demoSkip != 0; }
  bool EvidenceDemoMain();
  bool evidenceDemoCommon(EVIDEMO_WORK& pwk);

  // Creation handlers.
  void item01_onCreate(EVIDEMO_WORK& w);
  void item0b_onCreate(EVIDEMO_WORK& w);
  void item03_onCreate(EVIDEMO_WORK& w);
  void item05_onCreate(EVIDEMO_WORK& w);
  // Special demos: true once ended.
  bool item01_doEvent(EVIDEMO_WORK& w);
  bool item03_doEvent(EVIDEMO_WORK& w);
  bool item27_doEvent(EVIDEMO_WORK& w);
  bool item33_doEvent(EVIDEMO_WORK& w);
  // Click handlers: true when the hot spot under the cursor may be examined. They run on every
  // frame the cursor rests on it, so each writes the same copy however often it runs.
  bool item0b_onClick(EVIDEMO_WORK& w);
  bool item07_onClick(EVIDEMO_WORK& w);
  bool item09_onClick(EVIDEMO_WORK& w);
  bool item0a_onClick(EVIDEMO_WORK& w);
  bool item05_onClick(EVIDEMO_WORK& w);
  bool item1f_onClick(EVIDEMO_WORK& w);
  bool item15_onClick(EVIDEMO_WORK& w);
  bool item39_onClick(EVIDEMO_WORK& w);
  bool item17_onClick(EVIDEMO_WORK& w);
  bool item13_onClick(EVIDEMO_WORK& w);
  bool item28_onClick(EVIDEMO_WORK& w);
  bool item27_onClick(EVIDEMO_WORK& w);
  bool item1e_onClick(EVIDEMO_WORK& w);
  bool item20_onClick(EVIDEMO_WORK& w);
  bool item19_onClick(EVIDEMO_WORK& w);
  bool item1a_onClick(EVIDEMO_WORK& w);
  bool item0f_onClick(EVIDEMO_WORK& w);

  // The model's named parts.
  void NODE_ERASE(std::string_view nodeName);
  void NODE_DRAWALL();
  void eraseCard();
  void eraseCard2();
  void eraseCap();
  void eraseCap2();

 private:
  void evidence_tbl();
  // The glide of the special demos: both interpolations from the model's pose to (q, p).
  void GlideTo(EVIDEMO_WORK& w, const plat::Quat& q, const plat::Vec3& p, float speed);
  bool Glide(EVIDEMO_WORK& w);
  // Steps 0 and 1 of every special demo: the glide to (q, p) at 1/60, then 45 frames to count.
  // False once past them.
  bool OpeningGlide(EVIDEMO_WORK& w, const plat::Quat& q, const plat::Vec3& p);
  // Row r's message and close-up pose put back into the copy.
  void Restore(EVIDEMO_WORK& w, std::size_t r);
  static void CloseUp(EVIDEMO_WORK& w, std::uint32_t msg, plat::Vec3 pos, plat::Quat q);
  bool TesmirOn() const;
  // Rows 21 and 57: the close-ups they show once the status flag is up.
  bool MirrorCloseUp(EVIDEMO_WORK& w, std::uint32_t otherMsg, std::uint32_t box0Msg);

  Korvex& k_;
};

// Makes the examination's side, binds the sub-window links' evidence entries to it.
std::shared_ptr<Evidence> InstallEvidence(Korvex& k);

}  // namespace kx::scenario
