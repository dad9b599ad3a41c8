// The restore's steps that rebuild what a save does not hold: the scenario's script block and
// the close-up face and the swirl's picture.
#include <string>

#include "engine/korvex.h"
#include "platform/log.h"

void Korvex::Message_recover() {
  // The save holds the window's place in the block, not the block itself.
  LoadPacListInfo();
  LoadMessageBlock(work_mess_buff, Mess.file_index);
  EndChapterFullTalkEndFlg();
  MESSAGE_WK& w = Get_Active_Mess();
  if (chkTalkEndFlg(Gwk, static_cast<std::uint16_t>(w.ev_temp + w.now_no)) != 0) w.status |= MES_ST_READ_MESSAGE;
  else w.status &= ~MES_ST_READ_MESSAGE;
}

void Korvex::Bg_face_load(int face_no) {
  if (face_no < 0 || static_cast<std::size_t>(face_no) >= UpcutDataTbl.size()) {
    plat::LogError("close-up face " + std::to_string(face_no) + " does not exist; none restored");
    return;
  }
  UpcutFaceBG_Load(static_cast<std::uint32_t>(face_no));
}

// A swirl that was turning when saved gets its layer preset, display bits and picture back.
void Korvex::RestoreGuruGuru() { Guruguru.RestoreGuruGuru(); }
