// The examination's start and its close-ups: the common glide to the entry's close-up pose and
// the special demos of rows 1, 3, 39 and 52, each stepped once a frame until it reports its end.
#include "engine/korvex.h"
#include "scenario/evidence.h"
#include "tables/generated/engine_evidence_data.h"

namespace kx::scenario {

namespace {

// The common close-up glide and the second move of item27_doEvent use 1/30. The opening glides and
// item01_doEvent's return glide use half of that.
constexpr float kGlideCommon = 1.0f / 30, kGlideDemo = 1.0f / 60;

// cnt counts down to 0 and rests there.
void CountDown(EVIDEMO_WORK& w) {
  // cnt is an unsigned byte, so a decrement at 0 would wrap to 255 and every wait on cnt == 0
  // would start over.
  if (w.cnt != 0) --w.cnt;
}

}  // namespace

// The order matters: the pose is read from pInfo before it is moved away, Clear wipes the old
// work, and the creation handler runs last because the demoSkip it may set would be lost in Clear.
// Clear also zeroes model_id, so a caller that needs the number reads it first, as
// StartExamination does.
void Evidence::EvidenceDemoInit(std::shared_ptr<EVIDENCE_INFO> pInfo, kx::graphics::OBJ3D_WORK* pwk) {
  // Comes before the creation handler, since item05_onCreate turns edge marking off again for its
  // entry.
  k_.Model.G3X_EdgeMarking(true);
  if (pwk != nullptr && pInfo) {
    pwk->pos = pInfo->i_pos;
    pwk->q = pInfo->i_quat;
    pwk->scale = {pInfo->i_scale, pInfo->i_scale, pInfo->i_scale};
  }
  eviwk.Clear();
  eviwk.pInfo = std::move(pInfo);
  eviwk.pModel = pwk;
  if (eviwk.pInfo && eviwk.pInfo->initFunc != nullptr) (this->*eviwk.pInfo->initFunc)(eviwk);
}

bool Evidence::EvidenceDemoMain() {
  // Nothing chosen or nothing loaded: there is no close-up to wait for.
  if (!eviwk.pInfo || eviwk.pModel == nullptr) return true;
  // The creation handlers of rows 1 and 3 set demoSkip, so their first close-up is the common
  // glide. EvidenceDemoSkipOff then zeroes demoSkip and rno, and the next call enters the special
  // demo at step 0.
  if (eviwk.demoSkip == 0 && eviwk.pInfo->demoFunc != nullptr) return (this->*eviwk.pInfo->demoFunc)(eviwk);
  return evidenceDemoCommon(eviwk);
}

// The first call only sets up the interpolation from the model's present pose, and the following
// calls move it. After arrival rno stays 2 and each call reports the end, until a reset to 0
// starts a glide to whatever close-up the copy then holds.
bool Evidence::evidenceDemoCommon(EVIDEMO_WORK& pwk) {
  auto& m = *pwk.pModel;
  switch (pwk.rno) {
    case 0:
      kx::graphics::KX_QuatSetupSLERP(pwk.qs, m.q, pwk.pInfo->c_quat, kGlideCommon);
      kx::graphics::KX_PosSetupLERP(pwk.pl, m.pos, pwk.pInfo->c_pos, kGlideCommon);
      pwk.rno = 1;
      return false;
    case 1:
      if (!kx::graphics::KorvexModel::KX_HokanUpdate(m, pwk.qs, pwk.pl)) return false;
      pwk.qs.Clear();
      pwk.pl.Clear();
      pwk.rno = 2;
      return true;
    default:
      return true;  // the close-up pose is held
  }
}

void Evidence::GlideTo(EVIDEMO_WORK& w, const plat::Quat& q, const plat::Vec3& p, float speed) {
  kx::graphics::KX_QuatSetupSLERP(w.qs, w.pModel->q, q, speed);
  kx::graphics::KX_PosSetupLERP(w.pl, w.pModel->pos, p, speed);
}

bool Evidence::Glide(EVIDEMO_WORK& w) { return kx::graphics::KorvexModel::KX_HokanUpdate(*w.pModel, w.qs, w.pl); }

// True means the frame was used up, so a caller returns false to its own caller. The arrival frame
// still returns true with cnt at 45; a caller that counts down once a frame sees 0 on the 45th
// frame after it.
bool Evidence::OpeningGlide(EVIDEMO_WORK& w, const plat::Quat& q, const plat::Vec3& p) {
  if (w.rno == 0) {
    GlideTo(w, q, p, kGlideDemo);
    w.rno = 1;
    return true;
  }
  if (w.rno != 1) return false;
  if (Glide(w)) w.cnt = 45, w.rno = 2;
  return true;
}

bool Evidence::item01_doEvent(EVIDEMO_WORK& w) {
  using kx::tables::item01_p_tbl, kx::tables::item01_q_tbl;
  auto& g = k_.Gwk;
  if (OpeningGlide(w, ToQuat(item01_q_tbl[0]), ToVec(item01_p_tbl[0]))) return false;
  switch (w.rno) {
    case 2:
      CountDown(w);
      if (w.cnt == 0) w.rno = 3, w.cnt = 60;
      break;
    case 3: {
      // The model's own animation, but no longer than 60 frames.
      const bool ended = k_.Model.KX_AnimateObj3d(*w.pModel, 0) != 0;
      CountDown(w);
      if (ended || w.cnt == 0) {
        w.rno = 4;
        k_.Fade.Fade_set2(kFadeOut, 1, 1, kFadeObjects);
      }
      break;
    }
    case 4:
      g.Fade_time2 = 2;
      if (g.Fade_status2 != 0) break;
      // The parts are swapped only after the fade-out has ended, so the change is not seen; the 30
      // frames start once the fade-in has ended too.
      eraseCap();
      w.cnt = 30;
      w.rno = 5;
      k_.Fade.Fade_set2(kFadeIn, 1, 1, kFadeObjects);
      break;
    case 5:
      g.Fade_time2 = 2;
      if (g.Fade_status2 != 0) break;
      CountDown(w);
      if (w.cnt == 0) {
        eraseCap2();
        GlideTo(w, ToQuat(item01_q_tbl[1]), ToVec(item01_p_tbl[1]), kGlideDemo);
        w.rno = 6;
      }
      break;
    case 6:
      if (Glide(w)) w.cnt = 45, w.rno = 7;
      break;
    case 7:
      CountDown(w);
      if (w.cnt == 0) w.rno = 8;
      break;
    default:
      return true;
  }
  return false;
}

bool Evidence::item03_doEvent(EVIDEMO_WORK& w) {
  using kx::tables::item03_p_tbl, kx::tables::item03_q_tbl;
  // Counting ahead of the steps lets step 2 just test for 0, and a count set during a frame first
  // drops on the next one.
  CountDown(w);
  if (OpeningGlide(w, ToQuat(item03_q_tbl[0]), ToVec(item03_p_tbl[0]))) return false;
  switch (w.rno) {
    case 2:
      if (w.cnt == 0) {
        k_.Message_set(136);
        w.rno = 3;
      }
      return false;
    default: {
      const auto& mess = k_.Gwk.Mess_active_win != 0 ? k_.Mess2 : k_.Mess;
      if ((mess.status & Korvex::MES_ST_LOOP) == 0) return false;
      // The next close-up of this copy is the second view, with its own message.
      w.pInfo->msgId = 152;
      w.pInfo->c_quat = ToQuat(item03_q_tbl[1]);
      w.pInfo->c_pos = ToVec(item03_p_tbl[1]);
      // Without its demo the copy takes the common glide. rno is still 3 here, so that glide
      // reports its end until a reset to 0 starts the move to the second view.
      w.pInfo->demoFunc = nullptr;
      return true;
    }
  }
}

bool Evidence::item27_doEvent(EVIDEMO_WORK& w) {
  using kx::tables::item27_p_tbl, kx::tables::item27_q_tbl;
  CountDown(w);
  if (OpeningGlide(w, ToQuat(item27_q_tbl[0]), ToVec(item27_p_tbl[0]))) return false;
  switch (w.rno) {
    case 2:
      if (w.cnt == 0) {
        w.rno = 3;
        // Only the position moves on from here, while the rotation stays at item27_q_tbl[0]. The
        // animation runs alongside, and its end, not that of the move, starts the last 60 frames.
        kx::graphics::KX_PosSetupLERP(w.pl, w.pModel->pos, ToVec(item27_p_tbl[1]), kGlideCommon);
      }
      return false;
    case 3:
      kx::graphics::KX_PosUpdateLERP(w.pl, w.pModel->pos);
      if (k_.Model.KX_AnimateObj3d(*w.pModel, 0) != 0) w.cnt = 60, w.rno = 4;
      return false;
    default:
      return w.cnt == 0;
  }
}

// Same course as item27_doEvent without the second move, and the target is the copy's own close-up
// pose instead of a demo table.
bool Evidence::item33_doEvent(EVIDEMO_WORK& w) {
  CountDown(w);
  if (OpeningGlide(w, w.pInfo->c_quat, w.pInfo->c_pos)) return false;
  switch (w.rno) {
    case 2:
      if (w.cnt == 0) w.rno = 3;
      return false;
    case 3:
      if (k_.Model.KX_AnimateObj3d(*w.pModel, 0) != 0) w.cnt = 60, w.rno = 4;
      return false;
    default:
      return w.cnt == 0;
  }
}

}  // namespace kx::scenario
