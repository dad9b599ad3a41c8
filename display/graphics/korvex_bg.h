#pragma once
// The engine's two large background pictures (BG3 of the story and the touch screen): their
// work records and attribute words, the background-control presets, the set-background
// sequence and the deferred set the script requests. The engine object takes this in as a
// base, on its own system layer; what it needs of the message works, the save snapshot, the
// secret lock and the demos comes through BgLinks, the colour effects through
// ColorEffectTargets, and the global work's fields are bound.
#include <array>
#include <cstdint>

#include "display/graphics/bg_records.h"
#include "display/graphics/bg_wk.h"
#include "display/graphics/color_effect_targets.h"
#include "display/nitro/korvex_system_layer.h"

namespace kx::nitro {

class BgLinks {
 public:
  virtual ~BgLinks() = default;
  // The main message work's status2 (bit 0: the next script picture in monochrome).
  virtual std::uint32_t MainStatus2() { return 0; }
  virtual void ClearMainStatus2Bit0() {}
  // The active message work's bg3_keep_h and bg3_keep_v (what the quake's end restores).
  virtual void KeepBg3Offsets(std::uint16_t /*h*/, std::uint16_t /*v*/) {}
  virtual std::uint16_t ActiveOpWork7() { return 0; }
  virtual void SetActiveOpWork7(std::uint16_t /*v*/) {}
  // op_para 18, op_work[0] 0 and the demo procedure on the active message work.
  virtual void RunDemoProc18() {}
  virtual void BG3_EscapePalet(std::uint16_t /*no*/) {}
  // SAVE_WK.Bgwk[0].Bg256_no.
  virtual void SaveStoryBgNo(std::uint16_t /*no*/) {}
  virtual void SlockStartPause() {}
  // Mess_win_clear and Mess_win_set2 (main work, 0).
  virtual void ClearMainMessageWindow() {}
  virtual void ClearMovieControl() {}  // VX_CTRL::Clear
  // The court camera's character placement.
  virtual OBJ_WORK* CharSetPos(std::uint32_t /*charNo*/, std::uint32_t /*seq*/, std::int16_t /*x*/,
                               std::int16_t /*y*/, std::uint32_t /*be*/) {
    return nullptr;
  }
};

struct BgFields {
  std::uint16_t* SpEf_status = nullptr;
  std::uint8_t* SpEf_speed = nullptr;
  std::uint32_t* Status_flag0 = nullptr;  // bit 0: screen quake running
  std::uint32_t* Debug_flag = nullptr;
  OBJ_WORK** pPlayerWk = nullptr;         // the speaking character, may hold none
};

struct BGInfoTbl_T {
  std::uint32_t file_id = 0;
  std::uint32_t attr = 0;
};

class KorvexBg {
 public:
  static constexpr std::uint16_t BG_NONE = 4095;
  static constexpr std::uint16_t BG_SET_REVERSE = 0x8000;
  static constexpr std::uint32_t BG_AT_256X192 = 0, BG_AT_512X192 = 1, BG_AT_384X192 = 2, BG_AT_256X384 = 4,
                                 BG_AT_SIZE_MASK = 0xF, BG_AT_WIDE_MASK = 3, BG_AT_LONG_MASK = 0xC;
  static constexpr std::uint32_t BG_AT_SCROLL_NO = 0, BG_AT_SCROLL_R_L = 0x10, BG_AT_SCROLL_L_R = 0x20,
                                 BG_AT_SCROLL_D_U = 0x40, BG_AT_SCROLL_U_D = 0x80, BG_AT_SCROLL_MASK = 0xF0;
  static constexpr std::uint32_t BG_AT_SCROLL_SP = 0x1000000, BG_AT_SCE2_0 = 0x2000000, BG_AT_SC384 = 0x4000000,
                                 BG_AT_EX_ST_MASK = 0x0F000000, BG_AT_16COLOR = 0x80000000,
                                 BG_AT_EPISODE = 0x4000044;
  static constexpr int CNT_BG0 = 1, CNT_BG1 = 2, CNT_BG2 = 3, CNT_BG3 = 4, CNT_BG0_1 = 5, CNT_BG0_2 = 6,
                       CNT_BG2_1 = 7, CNT_BG2_2 = 8, CNT_BG2_3 = 9, CNT_BG2_4 = 10, CNT_BG1_1 = 11,
                       CNT_BG2_5 = 12, CNT_BG2_6 = 13, CNT_BG2_7 = 14, CNT_BG2_8 = 15, CNT_BG3_1 = 16,
                       CNT_BG3_2 = 17, CNT_GURUGURU = 18, CNT_GURUGURU_1 = 19, CNT_DOKUN = 20, CNT_MINAMI_SP = 21,
                       CNT_VERIR = 22, CNT_SLOCK = 23, CNT_OP4_0 = 40, CNT_OP4_1 = 41, CNT_OP0_0 = 42,
                       CNT_OP0_1 = 43, CNT_OP0_2 = 44, CNT_OP0_3 = 45, CNT_OP0_4 = 46, CNT_OP1_0 = 47,
                       CNT_OP1_5 = 48, CNT_OP1_6 = 49, CNT_OP1_11 = 50, CNT_OP1_07 = 51, CNT_OP1_VX = 52,
                       CNT_BK_ERROR = 53;
  static constexpr std::uint16_t SPEFF_STAT_NEGAPOSI = 0xFFFB, SPEFF_STAT_SEPIA = 0xFFFC,
                                 SPEFF_STAT_MONO = 0xFFFD, SPEFF_STAT_REDFADE = 0xFFFE;

  // Every field must be bound (the player's pointer may hold none); std::invalid_argument otherwise.
  KorvexBg(KorvexSystemLayer& layer, BgLinks& links, ColorEffectTargets& color, BgFields fields);

  void Bgcnt_set(int preset);
  void Bgcnt_set_cnt_bg_def_all();
  void BG_all_init();
  void BG256_init();

  static std::uint32_t BG256_info(std::uint32_t no);
  void LoadBGDataFromPackage(BG_WK& p, std::uint32_t no);
  // no must be below 295; a larger one is refused (logged).
  void Bg256_UpdateAttribute(BG_WK& p, std::uint32_t no);
  void Bg256_GetTextureInfo(BG_WK& p, int layer);
  static std::uint32_t Bg256_GetAttr(const BG_WK& p) { return p.attr; }
  void Bg256_expansion_all(BG_WK& p, std::uint32_t no);
  void Bg256_expansion_force(BG_WK& p, std::uint32_t no);
  void Bg256_expansion(BG_WK& p, std::uint32_t no);
  void Vram_trans_set_bg2(BG_WK& p, std::uint32_t no, float ex, float ey);
  void Vram_trans_set_bg3(BG_WK& p, std::uint32_t no, float ex, float ey);
  void Bg256_set3(BG_WK& p, std::uint32_t no, std::uint8_t flag);
  void Bg256_set(BG_WK& p, std::uint32_t no) { Bg256_set3(p, no, 0); }
  void Bg256_expansion_all_and_set(BG_WK& p, std::uint32_t no, std::uint8_t flag) {
    Bg256_expansion_all(p, no);
    Bg256_set3(p, no, flag);
  }
  void Bg256_set_ex(BG_WK& p, std::uint32_t no, std::uint32_t flag);
  void Bg256_restore(std::uint32_t no);
  void Bg3_BlackInit();
  std::uint16_t Set_color256_mode(const BG_WK& p, int layer) const;
  void Sce_Ryuchijo_set(int sw);
  void HouteiTableReset();
  int isBusyBG_ID(int index) const { return Bgwk[static_cast<std::size_t>(index & 1)].Bg256_rno_0 != 0; }
  static int isBusyBG(const BG_WK& p) { return p.Bg256_rno_0 != 0; }
  void BGControlSP();
  // A character at (x, 96): x 128, or by the picture's end for bits 15 and 14 of the number.
  OBJ_WORK* CharSet(std::uint32_t charNo, std::uint32_t be, std::uint32_t seq, std::uint32_t addr);
  void FrameDataSet(int) {}
  void FontPlttSet() {}
  void Sce00_bg000change() {}
  void Sce01_bg028change() {}
  void Sce01_bg00Fchange() {}
  void Sce02_bg00Cchange() {}
  void Sce03_bg048change() {}
  void Sce03_bg050change() {}

  static std::uint32_t& bgLoadedNo();
  static const std::array<BGInfoTbl_T, 295>& BGInfoTbl();

  std::array<BG_WK, 2> Bgwk;
  CG_WK CgWk;
  std::array<std::uint16_t, 1024> Bg0_buff{}, Bg1_buff{}, Bg0_buff2{}, Bg1_buff2{}, Bg2_buff2{};
  std::array<std::uint16_t, 2048> Bg2_buff{}, Bg3_buff{}, Bg3_buff2{};

 private:
  NitroBgDrawer* StoryDrawer(int bg) const;

  KorvexSystemLayer& layer_;
  BgLinks& links_;
  ColorEffectTargets& color_;
  BgFields f_;
};

}  // namespace kx::nitro
