#pragma once
// The courtroom pan: a frame counter walks camera tables, the story screen's BG2 and BG3 are
// re-loaded and placed to match, and the speaker is moved against the camera and changed
// half-way. The engine object takes this in as a base; loads, drawers and objects come
// through CourtCameraLinks.
#include <cstdint>
#include <string>

#include "display/cell/obj_work.h"
#include "display/graphics/court_movie_wk.h"
#include "display/nitro/reg_wk.h"

namespace kx::nitro {

class CourtCameraLinks {
 public:
  virtual ~CourtCameraLinks() = default;
  virtual void Bgcnt_set(int preset) { (void)preset; }
  virtual void SetBgTransFlag(std::uint32_t bits, bool on) { (void)bits, (void)on; }
  virtual void LoadBgByName(const std::string& name, int transType) { (void)name, (void)transType; }
  virtual void LoadBgByNumber(std::uint16_t bg_no, int transType) { (void)bg_no, (void)transType; }
  virtual void LoadScenePicture(const std::string& key, int transType) { (void)key, (void)transType; }
  virtual void ClearStoryDrawer(int transType) { (void)transType; }
  virtual void SetDrawerPos(int bg, int x, int y) { (void)bg, (void)x, (void)y; }  // the story engine's BG2/BG3
  virtual void CgArrange(int transType) { (void)transType; }  // the monochrome effect on a fresh layer
  virtual OBJ_WORK* Player() = 0;  // the speaking character, none when absent
  virtual OBJ_WORK* Desk() = 0;    // object 5, none when absent
  virtual void CharSetPos(std::uint16_t chaNum, std::uint16_t seqId, std::int16_t x, std::int16_t y) {
    (void)chaNum, (void)seqId, (void)x, (void)y;
  }
  virtual void CharSetDefAnim(std::uint16_t anim) { (void)anim; }
  virtual void SetDeskMotion(std::uint16_t seq, bool flip) { (void)seq, (void)flip; }
  virtual void SetObjCellPosX(OBJ_WORK&, std::int16_t) {}
  virtual void syncPlayerParts() {}
  virtual void ClearMovieWindowFlags() {}  // the active message window's 0x1600
  // The story work's picture change after the pan (old := now, now := no, set again).
  virtual void SetStoryBackground(std::uint16_t bg_no) { (void)bg_no; }
  // The new story picture expanded and the deferred background set run, once BG2 is cleared.
  virtual void ExpandStoryBackground() {}
};

struct CourtCameraFields {
  MOVIE_WK* movie = nullptr;
  std::uint8_t* win_type = nullptr;  // the story work's
  std::uint32_t* Status_flag0 = nullptr;
};

class KorvexCourtCamera {
 public:
  static constexpr int TRANS_BG2 = 13, TRANS_BG3 = 14;
  static constexpr std::uint32_t STSF_BREVAN = 1u << 14;

  // Every field must be bound; std::invalid_argument otherwise.
  KorvexCourtCamera(REG_WK& reg, CourtCameraLinks& links, CourtCameraFields fields);

  std::uint16_t houteiCameraMove();
  void ObjMovie();
  void movieTerminate();
  void changeTable(int type);
  bool isPastTime() const { return (*f_.Status_flag0 & STSF_BREVAN) != 0; }
  // Camera step 0..130 of a pan number and frame; 0 for a pan number or frame past the tables.
  static int CameraStep(std::uint8_t mov_no, std::int16_t frame);
  static std::uint16_t Bg2For(int c, bool past);
  static std::string Bg3For(int c, bool past);

 private:
  REG_WK& reg_;
  CourtCameraLinks& links_;
  CourtCameraFields f_;
};

}  // namespace kx::nitro
