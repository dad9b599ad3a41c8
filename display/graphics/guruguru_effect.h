#pragma once
// The swirl and the heartbeat: a state machine on GURUGURU_WORK that takes the story screen's
// BG2 and BG3 over as rotating affine layers while its state is not 0. Stepped once a logical
// frame from the story background update; the engine object takes this in as a base.
#include <cstdint>
#include <string>

#include "display/graphics/guruguru_work.h"
#include "display/nitro/reg_wk.h"

namespace kx::nitro {

class GuruguruLinks {
 public:
  virtual ~GuruguruLinks() = default;
  virtual void Fade_set(std::uint32_t kind, std::uint32_t time, std::uint32_t speed, std::uint32_t object) = 0;
  virtual void Bgcnt_set(int preset) { (void)preset; }
  virtual void SetBgTransFlag(std::uint32_t bits, bool on) { (void)bits, (void)on; }
  // A picture into the story screen's drawer of this transfer type.
  virtual void LoadStoryPicture(const std::string& name, int transType) { (void)name, (void)transType; }
  virtual void LoadPalette(const std::string& name) { (void)name; }
  // The indexed shader on the drawer, its blend value and its palette picture.
  virtual void SetIndexShader(int transType, bool mono) { (void)transType, (void)mono; }
  virtual void SetPaletteTexture(int transType, const std::string& name) { (void)transType, (void)name; }
  virtual void ClearStoryDrawer(int transType) { (void)transType; }
  virtual void SetDefaultShader3() {}
  virtual void SetExpansion3(int x, int y) { (void)x, (void)y; }
  virtual void NegaPosiAll(int level) { (void)level; }  // the story BG2, pictures, characters, tables
  virtual void SetBlendType(int type) { (void)type; }
  virtual void Se_play(std::uint32_t se_no) { (void)se_no; }
  virtual void SetIdleObject() {}
};

struct GuruguruFields {
  GURUGURU_WORK* work = nullptr;
  std::uint16_t* SpEf_status = nullptr;
  std::uint16_t* SpEf_sw = nullptr;
  std::uint16_t* SpEf_timer = nullptr;
  std::uint8_t* SpEf_time = nullptr;
  std::uint8_t* SpEf_speed = nullptr;
  std::uint16_t* Fade_status = nullptr;
  std::uint32_t* System_timer = nullptr;
  std::int8_t* Bg256_rno_0 = nullptr;  // the story work's (BG_WK's type)
};

class KorvexGuruguru {
 public:
  static constexpr std::int16_t GG_ROTSPD_BG2 = -64, GG_ROTSPD_BG3 = 128;
  static constexpr std::uint16_t GG_COLOR_CYCLE = 6;
  static constexpr std::uint16_t DOKUN_SPD_1ST = 64, DOKUN_SPD_2ND = 64;
  static constexpr std::int32_t DOKUN_MAG = 819;
  static constexpr int TRANS_BG2 = 13, TRANS_BG3 = 14;
  static constexpr int BLEND_ONLY_1ST = 1, BLEND_RESET = 0;

  // Every field must be bound; std::invalid_argument otherwise.
  KorvexGuruguru(REG_WK& reg, GuruguruLinks& links, GuruguruFields fields);

  std::uint8_t GuruguruEffectBG_main();
  void GuruGuruBG_set(std::uint32_t command, std::uint32_t param);
  void GuruGuruStartDemo_Finish();
  void RestoreGuruGuru();
  void guruguruMonoColor(int transType);
  static std::string PaletteName(int k);
  static std::string DokunName(std::uint32_t k);

 private:
  void Step();
  void guruguru_setup();
  void guruguru_load();
  void guruguru_dokun_init();
  void guruguru_dokun_init2();
  void guruguru_dokun();
  void guruguru_exit();
  void EndAtOnce();
  void SetSpeeds(bool stop);
  void guruguruColorEffect();
  void guruguruColorTrans();
  void guruguruRotBG(bool bg3);
  bool Running() const { return f_.work->status != 0; }

  REG_WK& reg_;
  GuruguruLinks& links_;
  GuruguruFields f_;
};

}  // namespace kx::nitro
