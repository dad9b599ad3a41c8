#pragma once
// The display layer's system services, where the handheld's system calls stood: frame counts
// at the display rate, reads of the packaged message file in place of the cartridge, and the
// video-memory transfer requests that give a background layer's drawer a picture, a black or
// transparent fill, a movie, or nothing.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "display/cell/cell_reg_info.h"
#include "display/cell/obj_work.h"
#include "display/movie/movie_texture.h"
#include "display/nitro/nitro_layer.h"
#include "platform/fs.h"
#include "platform/render/texture.h"
#include "tables/display/bg_table.h"
#include "tables/display/cell_proxy.h"

namespace kx::nitro {

// What Rom_read2 did; anything but Ok leaves the destination untouched.
enum class RomReadStatus {
  Ok,
  NoFile,            // no message file, or an empty one
  OutOfRange,        // the range does not lie within the file
  DestinationShort,  // the destination holds fewer bytes than asked for
};

class KorvexSystemLayer : public NitroLayer, public ObjWorkConsts {
 public:
  static constexpr int VpacFh_2D = 0, VpacFh_3D = 1;
  static constexpr int PACKAGE_VPAC_2D_CHR = 1, PACKAGE_VPAC_2D_SCN = 2, PACKAGE_VPAC_2D_OBJ = 3,
                       PACKAGE_VPAC_2D_BGD = 4, PACKAGE_VPAC_2D_SPR = 5;
  static constexpr int VTD_NONE_TRANS = 0, VTD_GX_LOADOBJ = 1;
  static constexpr int VTD_GX_LOADBG0SCR = 2, VTD_GX_LOADBG1SCR = 3, VTD_GX_LOADBG2SCR = 4, VTD_GX_LOADBG3SCR = 5;
  static constexpr int VTD_GX_LOADBG0CHAR = 6, VTD_GX_LOADBG1CHAR = 7, VTD_GX_LOADBG2CHAR = 8, VTD_GX_LOADBG3CHAR = 9;
  static constexpr int VTD_GXS_LOADOBJ = 10;
  static constexpr int VTD_GXS_LOADBG0SCR = 11, VTD_GXS_LOADBG1SCR = 12, VTD_GXS_LOADBG2SCR = 13,
                       VTD_GXS_LOADBG3SCR = 14;
  static constexpr int VTD_GXS_LOADBG0CHAR = 15, VTD_GXS_LOADBG1CHAR = 16, VTD_GXS_LOADBG2CHAR = 17,
                       VTD_GXS_LOADBG3CHAR = 18;
  static constexpr int VTD_NUM = 19;
  static constexpr int FPS_30 = 30, FPS_60 = 60;
  static constexpr int BG_PRIO_0 = 0, BG_PRIO_1 = 1, BG_PRIO_2 = 2, BG_PRIO_3 = 3;
  static constexpr int BLD_BG0 = 1, BLD_BG1 = 2, BLD_BG2 = 4, BLD_BG3 = 8, BLD_OBJ = 16, BLD_BD = 32, BLD_ALL = 63;
  static constexpr int BLD_BG0_1ST = 1, BLD_BG1_1ST = 2, BLD_BG2_1ST = 4, BLD_BG3_1ST = 8, BLD_OBJ_1ST = 16,
                       BLD_BD_1ST = 32;
  static constexpr int BLD_NORMAL_MODE = 0, BLD_A_BLEND_MODE = 64, BLD_UP_MODE = 128, BLD_DOWN_MODE = 192;
  static constexpr int BLD_BG0_2ND = 256, BLD_BG1_2ND = 512, BLD_BG2_2ND = 1024, BLD_BG3_2ND = 2048,
                       BLD_OBJ_2ND = 4096, BLD_BD_2ND = 8192, BLD_2ND_ALL = 16128;
  static constexpr int BLD_A_MASK = 31, BLD_B_MASK = 7936, BLD_Y_MASK = 31;
  static constexpr int BLD_A_SHIFT = 16, BLD_B_SHIFT = 24, BLD_Y_SHIFT = 0;
  static constexpr int BLD_GAME_ALL = 31;
  static constexpr int ALPHA_MAX = 31, ALPHA_MIN = 0;
  static constexpr int BG0_TRANS_ON = 1, BG1_TRANS_ON = 2, BG2_TRANS_ON = 4, BG3_TRANS_ON = 8, BG_ALL_TRANS_ON = 15,
                       BG_ALL_TRANS_OFF = 0;
  static constexpr int BG2_BASE_POS_H = 8, BG2_BASE_POS_V = 0, BG3_BASE_POS_H = 8, BG3_BASE_POS_V = 8,
                       BG3_BASE_POS_H2 = 0, BG3_BASE_POS_V2 = 0;
  static constexpr int MOSAIC_ON = 1, MOSAIC_OFF = 0;

  static constexpr std::string_view CKEY2D_CHR_SOURCE_DIR = "chr";
  static constexpr std::string_view CKEY2D_SCN_SOURCE_DIR = "scn";
  static constexpr std::string_view CKEY2D_BGD_SOURCE_DIR = "bgd";

  KorvexSystemLayer() { m_registCellList.reserve(32); }
  void init_first() override { NitroLayer::init_first(); }

  // Background number (0..294) -> BGD key; empty where a number shows no background.
  const std::array<std::string_view, 295>& bg_tbl = kx::tables::bg_tbl;
  const std::array<kx::tables::UP_CUT_DATA, 4>& UpcutDataTbl = kx::tables::UpcutDataTbl;

  // The display rate the game runs at (30 or 60).
  static float MobileFPS();
  // A count of 60 Hz frames at the display rate, truncated.
  static int GetGameLoopCountToMobile(int frames60);

  // The main engine's BGnCNT with its priority replaced (p not masked).
  std::uint16_t GXBG0PRIOSET(std::uint32_t p) const { return PrioSet(p, Reg.BG0CNT2); }
  std::uint16_t GXBG1PRIOSET(std::uint32_t p) const { return PrioSet(p, Reg.BG1CNT2); }
  std::uint16_t GXBG2PRIOSET(std::uint32_t p) const { return PrioSet(p, Reg.BG2CNT2); }
  std::uint16_t GXBG3PRIOSET(std::uint32_t p) const { return PrioSet(p, Reg.BG3CNT2); }

  void Rom_init() {}
  void Font_read() {}
  // The cached message file; loads "_Message/" + name when nothing is cached yet.
  std::shared_ptr<const plat::Bytes> GetMessageAll(const std::string& name);
  // Puts a message file in the place of the pack's (a script assembled for one run); the next
  // reads of the table of contents and the blocks take it.
  void StandInMessageFile(plat::Bytes file) { mesAll = std::make_shared<const plat::Bytes>(std::move(file)); }
  // size bytes from offset of the message file into the start of dest.
  RomReadStatus Rom_read2(const std::string& name, std::span<std::uint8_t> dest, std::int64_t offset, std::int64_t size);

  void Vram_trans_set(int family, int kind, std::string_view name, int transType, float expX, float expY);
  // A number without a key does nothing; one from 295 on is refused and logged.
  void Vram_trans_set_bg(std::uint32_t bgNo, int transType, float expX, float expY);
  void Vram_trans_set_bg(std::string_view key, int transType, float expX, float expY);
  // The drawer a transfer type names; none for the object and out-of-range types.
  NitroBgDrawer* GetBGDrawer(int transType) const;
  void LoadBG(NitroGraphic2D& engine, int bg, int kind, std::string_view name);
  void LoadBGChr(NitroGraphic2D& engine, int bg, std::string_view name);
  void LoadBGScn(NitroGraphic2D& engine, int bg, std::string_view name);
  void LoadBGBgd(NitroGraphic2D& engine, int bg, std::string_view name);
  static std::shared_ptr<plat::render::Texture> LoadBGChr(std::string_view name);
  static std::shared_ptr<plat::render::Texture> LoadBGScn(std::string_view name);
  static std::shared_ptr<plat::render::Texture> LoadBGBgd(std::string_view name);
  static std::shared_ptr<plat::render::Texture> LoadAssetTexture2D(const std::string& path);
  void Vram_trans_set_clear(int transType);
  void Vram_trans_set_black(int transType, float expX, float expY);
  void Vram_trans_set_texture(std::shared_ptr<plat::render::Texture> texture, int transType);
  void Vram_trans_set_transparent(NitroBgDrawer& drawer);

  // A movie texture on the drawer's scene object, loading fileName; the drawer shows it once
  // the clip is prepared. None (logged) for a drawer without a scene object.
  std::unique_ptr<IMovieTexture> Vram_trans_set_movie(const std::string& fileName, NitroBgDrawer& drawer);
  void Vram_trans_set_movie(std::shared_ptr<plat::render::Texture> texture, NitroBgDrawer& drawer);
  // "Movies/" + the table's name on the type's drawer. None (logged) for a number past the
  // table or a type without a drawer; nothing is made then.
  std::unique_ptr<IMovieTexture> Vram_trans_set_movie_cinema(std::uint32_t movieNo, int transType);
  std::unique_ptr<IMovieTexture> Vram_trans_set_movie_vx(std::uint32_t movieNo, int transType);
  // A cinema movie that waits at its head (or the position asked for with SeekRequest) until
  // it is prepared; the drawer is cleared until then.
  std::unique_ptr<IMovieTexture> Vram_trans_set_movie_wait(std::uint32_t movieNo, int transType);

  // Clears the touch screen's background transfer flags; the story screen's stay.
  template <class BgWork>
  static void Bg_trans(std::span<BgWork> works) {
    if (works.size() > 1) works[1].Bg_trans_flag = BG_ALL_TRANS_OFF;
  }

  // Scene-asset registries consulted before the package ("bg/" + name); none until scenes
  // register assets.
  using SceneAssetLookup = std::function<std::shared_ptr<plat::render::Texture>(const std::string& path)>;
  void SetSceneAssetLookup(SceneAssetLookup lookup) { sceneAssets_ = std::move(lookup); }

  static const std::shared_ptr<plat::render::Texture>& m_blackTexture();
  const std::shared_ptr<plat::render::Texture>& m_TransparentTexture();

  // Cell animation. Ids are checked: an object or sequence id past its table, or a sequence
  // without an asset, does nothing beyond a logged message.
  void KX_CellAnimInit(KX_CellAnimCtrl& ctrl);
  void KX_CellAnimFree(KX_CellAnimCtrl& ctrl) { KX_CellAnimInit(ctrl); }
  void KX_CellAnimSetup(KX_CellAnimCtrl& ctrl, std::uint32_t objId) { KX_CellAnimSetupEx(ctrl, objId, -1); }
  // A negative seqId plays the object's default sequence.
  void KX_CellAnimSetupEx(KX_CellAnimCtrl& ctrl, std::uint32_t objId, int seqId);
  // False when nothing plays: seqId 0 (the control untouched), an id past the table, or a
  // missing asset (the control keeps the new seqId without a drawer).
  bool KX_CellAnimSeqSet(KX_CellAnimCtrl& ctrl, std::uint32_t seqId);
  bool KX_CellAnimSeqSetEx(KX_CellAnimCtrl& ctrl, std::uint32_t seqId) { return KX_CellAnimSeqSet(ctrl, seqId); }
  // One logical frame; true while the animation still plays.
  bool KX_CellAnimSeqMove(KX_CellAnimCtrl& ctrl);
  void KX_CellAnimSetPlayMode(KX_CellAnimCtrl& ctrl, int playMode);
  static bool KX_CellAnimSeqCheckReady(const KX_CellAnimCtrl& ctrl, std::uint32_t seqId) { return ctrl.seqId == seqId; }
  void KX_CellAnimSeqReset(KX_CellAnimCtrl& ctrl);
  void KX_CellAnimSeqResetLoop(KX_CellAnimCtrl& ctrl);
  void KX_CellAnimRegistOT(KX_CellAnimCtrl& ctrl) { VnsCellRegistOT(&ctrl.info); }
  void KX_CellAnimRegistOAM(KX_CellAnimCtrl&) {}
  static void KX_CellAnimSetObjMode(KX_CellAnimCtrl& ctrl, std::uint8_t objMode) { ctrl.info.objMode = objMode; }
  static void KX_CellAnimSetMosaic(KX_CellAnimCtrl& ctrl, std::uint8_t mosaic) { ctrl.info.mosaic = mosaic; }
  void KX_CellAnimColorLoad(KX_CellAnimCtrl&, std::uint32_t /*colKey*/) {}  // palettes come with the asset
  void KX_CellAnimResetProxy(KX_CellAnimCtrl& ctrl);
  // 0 (logged) for an id past the table.
  static std::uint8_t KX_GetKindByInfoTbl(std::uint32_t objId);
  static std::uint8_t KX_GetIdByInfoTbl(std::uint32_t objId);
  // An extra copy of a cell on a drawer of its own, playing sequence seqId's animation.
  VNS_CellRegInfo KX_CellRegInfoClone(const VNS_CellRegInfo& src, std::uint32_t seqId);
  void KX_CellRegInfoFree(VNS_CellRegInfo& info);
  static void updateSeqCmd(KX_CellAnimCtrl& ctrl);

  // Cell manager: cells registered in a logical frame are drawn at its end, sorted by
  // objPrio (stable); the rest are hidden.
  struct RegisteredCell {
    VNS_CellRegInfo* info;
    std::weak_ptr<NitroCellDrawer> drawer;  // what the next frame start hides
    NitroCellDrawer* shown;                 // the same, read while drawer has not expired
  };
  void VnsCellRegistOT(VNS_CellRegInfo* info);
  void VnsCellManagerFrameBeginReset();
  void VnsCellDrawOT();
  void VnsCellRegistPat(VNS_CellRegInfo& info);
  void vnsRegistOam(std::uint32_t engineID, VNS_CellRegInfo& info);
  static void VnsCellAffineCalc(VNS_CellRegInfo::PreMtx22& mtx, std::int32_t scaleX, std::int32_t scaleY,
                                std::uint16_t theta) {
    mtx.scaleX = scaleX;
    mtx.scaleY = scaleY;
    mtx.theta = theta;
  }
  void VnsObjLoadReqFlush() {}
  void VnsCellManagerVSync() {}
  void VnsCellManagerFrameReset() {}
  void VnsCellSkipDrawOT(int /*lcd*/) {}
  void VnsCellManagerRegistOAM(int /*lcd*/, const void* /*src*/, int /*count*/) {}
  int VnsCellManagerRegistAffine(int /*lcd*/, const void* /*mtx*/) { return -1; }
  const std::vector<RegisteredCell>& RegisteredCells() const { return m_registCellList; }
  std::array<int, 2> m_oamIdx{0, 0};

  // Object-work pool: 32 works, 8 ordering levels, free works reused in the order they were
  // freed.
  using ObjMoveFunc = std::function<void(OBJ_WORK&)>;
  using ObjMoveTable = std::array<ObjMoveFunc, OT_LEVEL_NUM>;
  struct WORK_OT {
    std::array<std::vector<OBJ_WORK*>, OT_LEVEL_NUM> list;
    std::deque<OBJ_WORK*> pool;
    std::vector<OBJ_WORK*> free;
    void Clear() {}
  };
  void KX_InitObjWork();
  OBJ_WORK* KX_GetObjWork();
  // A negative level is the work's kind; a level past 7 is refused (logged).
  void KX_RegistObjWork(OBJ_WORK* work, int level);
  void KX_PutObjWork(OBJ_WORK* work);
  void KX_PutAllObjWork();
  void clearDeadWork();
  OBJ_WORK* KX_FindObjWork(std::uint32_t objId);
  OBJ_WORK* KX_FindSeqId(std::uint32_t seqId);
  // Levels from..to; empty when to < from.
  std::vector<std::vector<OBJ_WORK*>*> GetRangeObjWorkList(int from, int to);
  void KX_SetObjMoveFunc(const ObjMoveTable* table) { pMoveFuncArray = table; }
  void KX_ObjMove() {
    objMoveMain();
    clearDeadWork();
  }
  void objMoveMain();
  // Slot i of the pool; none before the first reset or past 31.
  OBJ_WORK* ObjWorkAt(int i) { return i >= 0 && i < MAX_OBJ_NUM ? ObjWork[static_cast<size_t>(i)].get() : nullptr; }

  std::array<std::unique_ptr<OBJ_WORK>, MAX_OBJ_NUM> ObjWork;
  WORK_OT WorkOT;
  const ObjMoveTable* pMoveFuncArray = nullptr;

 private:
  NitroGraphic2D* EngineOf(std::uint16_t proxyId) const;
  static void FreeDrawer(CellDrawerRef& drawer);
  std::vector<RegisteredCell> m_registCellList;

  static std::uint16_t PrioSet(std::uint32_t p, std::uint16_t cnt) {
    return static_cast<std::uint16_t>(p | (cnt & ~3u));
  }

  std::shared_ptr<const plat::Bytes> mesAll;
  std::shared_ptr<plat::render::Texture> transparent_;
  SceneAssetLookup sceneAssets_;
};

}  // namespace kx::nitro
