#pragma once
// What the secret lock's chains reach in the engine: the fades, the story picture and its
// drawers, the message works' kept offsets, the object pool, the sound service and the
// current secret lock of the global work.
#include "display/graphics/slock_display.h"
#include "engine/slock_data.h"

class Korvex;

class KorvexSlockLinks final : public kx::nitro::SlockLinks {
 public:
  explicit KorvexSlockLinks(Korvex& k) : k_(k) {}
  // slock[slock_no]; a lock number past the five (logged) reads as a lock without locks.
  Lock CurrentLock() override;
  void Fade_set(std::uint32_t kind, std::uint32_t time, std::uint32_t speed, std::uint32_t object) override;
  void Quake_off() override;
  void Bg256_NegaPosi(int level) override;
  void UpdateBGBlend(std::uint16_t bldcnt, std::uint16_t bldalpha, std::uint16_t bldy) override;
  void ResetBGBlend() override;
  void ClearStoryDrawer(int transType) override;
  void Bgcnt_set(int preset) override;
  void SetBgTransFlag(std::uint32_t bits, bool on) override;
  std::uint32_t BgAttr(std::uint16_t bg_no) override;
  void Bg256_expansion_all(std::uint16_t bg_no) override;
  void Bg256_set3(std::uint16_t bg_no, int mode) override;
  void SetMessKeep(bool active, int bg, std::uint16_t h, std::uint16_t v) override;
  kx::nitro::OBJ_WORK* KX_ObjSet(std::uint32_t id) override;
  kx::nitro::OBJ_WORK* FindObj(std::uint16_t obj_id) override;
  void KillObjs(std::uint16_t obj_id) override;
  void SetCellPrio(kx::nitro::OBJ_WORK& w, int bgPrio, int objPrio) override;
  void Se_play(std::uint32_t se_no) override;
  void Se_stop(std::uint32_t se_no, int fadeFrames) override;
  bool CellAnimPlaying(const kx::nitro::KX_CellAnimCtrl& c) override;
  bool KX_CellAnimSeqMove(kx::nitro::KX_CellAnimCtrl& c) override;
  void VnsCellRegistOT(kx::nitro::KX_CellAnimCtrl& c) override;

 private:
  Korvex& k_;
  kx::engine::SlockData none_;  // what a lock number past the five reads
  int lastBadSlockNo_ = -1;     // logged once per number
};
