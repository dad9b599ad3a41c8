// The mixer's cells: clones of its objects' cells, drawn by the mixer itself every frame.
#include "engine/korvex.h"
#include "minigame/mixer/mixer.h"

namespace kx::minigame {

using Cell = kx::nitro::VNS_CellRegInfo;

// Each entry of the span gets its own clone of the same object's cell, so the caller can move and
// change the entries one by one afterwards. The object serves only as a source and goes back
// through KX_PutObjWork once the clones exist. FreeMixerCells later releases the clones.
void setCell(Korvex& k, std::uint32_t id, std::span<Cell> cells) {
  kx::nitro::OBJ_WORK* o = k.Obj.KX_ObjSet(id);
  if (o == nullptr) return;  // the cells stay empty and are never drawn
  for (auto& c : cells) {
    c = k.KX_CellRegInfoClone(o->pCellAnim.info, o->pCellAnim.seqId);
    c.bgPrio = 3;
  }
  k.KX_PutObjWork(o);
}

void setCell(Korvex& k, std::uint32_t id, Cell& cell) { setCell(k, id, std::span<Cell>(&cell, 1)); }

void drawCell(Korvex& k) {
  auto& m = Mx(k);
  auto put = [&k](Cell& c) { k.VnsCellRegistOT(&c); };
  // Flags and cells are paired by position: bit MIXER_DISP_IND_D + i belongs to ceIndicator[i],
  // and the loops below work alike, so the order of the display bits must match the order in the
  // arrays.
  for (int i = 0; i < 2; ++i)
    if (DispOn(m, MIXER_DISP_IND_D + i)) put(m.ceIndicator[i]);
  for (int i = 0; i < 3; ++i)
    if (DispOn(m, MIXER_DISP_REW + i)) put(m.ceButton[i]);
  if (DispOn(m, MIXER_DISP_TTL)) put(m.ceTitle);
  for (int j = 0; j < MIXER_BLOCK_NUM; ++j)
    if (DispOn(m, MIXER_DISP_BLK_A + j)) put(m.ceBlock[j]);
  for (int p = 0; p < MIXER_PART_NUM; ++p)
    if (DispOn(m, MIXER_DISP_NUM1_D + p)) put(m.ceNumberD[p]);
  for (int p = 0; p < MIXER_PART_NUM; ++p)
    if (DispOn(m, MIXER_DISP_NUM1_U + p)) put(m.ceNumberU[p]);
  for (int p = 0; p < MIXER_PART_NUM; ++p) {
    // The faders have no display bit. The two peak cells follow the part's own dispFlg, which
    // dispVolumeBar updates.
    put(m.ceFader[p]);
    if (m.part[p].dispFlg & MIXER_DISP_PART_MAX) put(m.ceMax[p]);
    if (m.part[p].dispFlg & MIXER_DISP_PART_DEC) put(m.ceDec[p]);
  }
  for (int j = 0; j < MIXER_BLOCK_NUM; ++j)
    if (DispOn(m, MIXER_DISP_MEM_A + j)) put(m.ceMem[j]);
}

// Called from mixerExit3_WaitPopTex, after drawing has ended.
void FreeMixerCells(Korvex& k) {
  auto& m = Mx(k);
  auto freeAll = [&k](std::span<Cell> cells) {
    for (auto& c : cells) k.KX_CellRegInfoFree(c);
  };
  freeAll(m.ceIndicator), freeAll(m.ceButton), freeAll(std::span<Cell>(&m.ceTitle, 1)), freeAll(m.ceBlock);
  freeAll(m.ceNumberD), freeAll(m.ceNumberU), freeAll(m.ceFader), freeAll(m.ceMax), freeAll(m.ceDec);
  freeAll(m.ceMem);
}

}  // namespace kx::minigame
