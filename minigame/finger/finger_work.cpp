/*
 * Resets the fingerprint work in place, so pointers to it and into its planes stay valid across
 * the reset.
 */
#include "minigame/finger/finger_work.h"

#include <algorithm>

namespace kx::minigame {

void SUBW_FINGER_WORK::Clear() {
  pModel = nullptr;
  cpwk.reset();
  score = useless = 0;
  savedisp = 0;
  // Filling keeps each plane's size: memmask stays empty if no mask was read, and a loaded mask
  // becomes all zero but is not dropped.
  for (BytePlane* plane : {&membmp, &memmask, &clt_mem, &block_powder2, &name_file})
    std::fill(plane->begin(), plane->end(), std::uint8_t{0});
  for (BitPlane* plane : {&memtmp, &calc_tbl, &calc_tbl2}) plane->Fill(false);
  pmem_finger = 0;
  finger_id = 0;
  pos_x0 = pos_x1 = pos_y0 = pos_y1 = 0;
  dir_x0 = dir_x1 = dir_y0 = dir_y1 = 0;
  bg1h = bg1v = 0;
  save_expl = 0;
  game_id = 0;
  calc_flag = 0;
  velocity = messcelldisp = countcelldisp = bg256_subwin_flag = 0;
  flag = posy = timer = timer2 = 0;
  rno1_next = rno2_next = 0;
  page_max = exitflag = sp_flag = 0;
  trans_frame = 0;
  finger_eff_x1 = finger_eff_y1 = 0;
  rowSettled.fill(0);  // the powder is gone, its picture is not
}

}  // namespace kx::minigame
