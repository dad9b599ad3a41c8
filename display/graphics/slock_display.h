#pragma once
// The secret lock's chains and locks over the story screen: a state machine on SLOCK_CTRL,
// stepped once a logical frame from the story background update. The engine object owns one;
// fades, backgrounds, objects, sounds and the current secret lock come through SlockLinks.
#include <cstdint>

#include "display/cell/obj_work.h"
#include "display/graphics/slock_ctrl.h"
#include "display/nitro/reg_wk.h"

namespace kx::nitro {

class SlockLinks {
 public:
  virtual ~SlockLinks() = default;
  // The current secret lock's lock count and closed locks. The script's lock number picks
  // another lock between two displays, so the display asks for it at every use.
  struct Lock {
    std::uint8_t& key_num;
    std::uint8_t& level;
  };
  virtual Lock CurrentLock() = 0;
  virtual void Fade_set(std::uint32_t kind, std::uint32_t time, std::uint32_t speed, std::uint32_t object) = 0;
  virtual void Quake_off() {}
  virtual void Bg256_NegaPosi(int level) { (void)level; }
  virtual void UpdateBGBlend(std::uint16_t bldcnt, std::uint16_t bldalpha, std::uint16_t bldy) {
    (void)bldcnt, (void)bldalpha, (void)bldy;
  }
  virtual void ResetBGBlend() {}
  virtual void ClearStoryDrawer(int transType) { (void)transType; }
  virtual void Bgcnt_set(int preset) { (void)preset; }
  virtual void SetBgTransFlag(std::uint32_t bits, bool on) { (void)bits, (void)on; }
  virtual std::uint32_t BgAttr(std::uint16_t bg_no) { (void)bg_no; return 0; }
  virtual void Bg256_expansion_all(std::uint16_t bg_no) { (void)bg_no; }
  virtual void Bg256_set3(std::uint16_t bg_no, int mode) { (void)bg_no, (void)mode; }
  // bg 0, 2 or 3 of the main message work, or of the active one.
  virtual void SetMessKeep(bool active, int bg, std::uint16_t h, std::uint16_t v) { (void)active, (void)bg, (void)h, (void)v; }
  virtual OBJ_WORK* KX_ObjSet(std::uint32_t id) = 0;
  virtual OBJ_WORK* FindObj(std::uint16_t obj_id) = 0;  // by obj_id, live works only
  virtual void KillObjs(std::uint16_t obj_id) = 0;
  virtual void SetCellPrio(OBJ_WORK&, int, int) {}
  virtual void Se_play(std::uint32_t se_no) { (void)se_no; }
  virtual void Se_stop(std::uint32_t se_no, int fadeFrames) { (void)se_no, (void)fadeFrames; }
  virtual bool CellAnimPlaying(const KX_CellAnimCtrl&) { return false; }
  virtual bool KX_CellAnimSeqMove(KX_CellAnimCtrl&) { return false; }  // true while it still plays
  virtual void VnsCellRegistOT(KX_CellAnimCtrl&) {}
};

struct SlockFields {
  SLOCK_CTRL* ctrl = nullptr;
  std::uint16_t* Bg256_no = nullptr;  // the story work's
  std::uint32_t* Debug_flag = nullptr;
  std::uint32_t* Status_flag0 = nullptr;
  std::uint16_t* Quake_timer = nullptr;
  std::uint8_t* Quake_power = nullptr;
  std::uint16_t* Fade_status = nullptr;
};

class KorvexSlock {
 public:
  static constexpr std::uint8_t SLOCK_STAT_NONE = 0, SLOCK_STAT_INIT = 1, SLOCK_STAT_START = 2,
                                SLOCK_STAT_CHAIN_APPEAR = 3, SLOCK_STAT_LOCK_DESTROY = 4,
                                SLOCK_STAT_CHAIN_ERASE = 5, SLOCK_STAT_EXIT = 6;
  static constexpr std::uint8_t SLOCK_BE_NONE = 0, SLOCK_BE_NORMAL = 1, SLOCK_BE_PAUSE = 2;
  static constexpr std::uint16_t OBJID_CHAIN = 27, OBJID_CHAIN2 = 316, OBJID_LOCK = 28;
  static constexpr std::uint8_t RNO_WAIT_END = 99;
  // Frames a chain may take to report its animation done before it counts as done.
  static constexpr int CHAIN_WAIT_LIMIT = 600;

  // Every field must be bound; std::invalid_argument otherwise.
  KorvexSlock(REG_WK& reg, SlockLinks& links, SlockFields fields);

  std::uint8_t SlockMain();
  void slock_stat_set(std::uint8_t step);
  void SlockStartPause();
  void SlockRestore();
  void SlockChainCharLoad();
  void set_lock();
  // Run by the chain and lock programs: 1 while the animation has not ended, else 0. The
  // palette and attribute are not used.
  int SlockUpdateScreen(KX_CellAnimCtrl& ctrl, int palette = 0, int attribute = 0);

 private:
  void slock_start();
  void slock_chain_appear();
  void slock_lock_destroy();
  void slock_chain_erase();
  void slock_exit();
  std::size_t Row() const;  // the table row of key_num, 0 when past the tables
  void SmallQuake();
  bool ChainsDone();
  void SetChain(OBJ_WORK& obj, std::uint32_t seq, std::uint32_t p1, std::uint32_t p2);

  REG_WK& reg_;
  SlockLinks& links_;
  SlockFields f_;
  int chainWait_ = 0;
};

}  // namespace kx::nitro
