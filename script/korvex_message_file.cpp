// The engine's side of the message file: the table of contents, the three message buffers
// and the block each kind of message is read from.
#include <algorithm>

#include "app/framework/app_error.h"
#include "app/framework/client_define.h"
#include "engine/korvex.h"
#include "script/script_events.h"
#include "platform/log.h"

using kx::script::MessageFileError;
using kx::script::MessageFileErrorKind;

namespace {

const plat::Bytes kNoFile;

// Once per failed load: the log names the damage, the shell shows its fatal error.
void ReportDamage(Korvex& k, const MessageFileError& e) {
  k.mesFileError = e.kind();
  plat::LogError(e.what());
  ReportAppError(AppErrorType::Fatal);
}

// A missing file reads as an empty one, so the callers need no null test. The span owns nothing:
// the bytes live only as long as some shared_ptr to the file.
std::span<const std::uint8_t> FileOf(const std::shared_ptr<const plat::Bytes>& file) {
  return file ? std::span<const std::uint8_t>(*file) : std::span<const std::uint8_t>(kNoFile);
}

}  // namespace

std::vector<std::uint8_t> Korvex::Decrypt(std::span<const std::uint8_t> src) {
  return kx::script::DecryptBlock(ClientDefine::KeyMessage(), src);
}

void Korvex::LoadMessage(std::vector<std::uint8_t>& dst, std::uint32_t offset, std::uint32_t size) {
  const auto file = GetMessageAll(MES_FILENAME);
  // The block is cut out and decrypted before dst is touched, so damage found here leaves the old
  // plaintext and its byte count in place.
  const auto plain = Decrypt(kx::script::BlockBytes(FileOf(file), offset, size));
  kx::script::StorePlaintext(dst, plain);
  // The buffer is recognised by address; its block's length is kept apart because the vector can
  // be longer than the block.
  if (&dst == &work_sys_mess_buff) work_sys_mess_bytes = plain.size();
  else if (&dst == &work_mess_buff) work_mess_bytes = plain.size();
  else if (&dst == &work_mess_buff2) work_mess_bytes2 = plain.size();
}

// Turns a MessageFileError from the load into one report and false. mes_info must already be read
// for the same pac_num, since the range test checks the number against pac_num and not against the
// list.
bool Korvex::LoadMessageBlock(std::vector<std::uint8_t>& dst, std::uint32_t block) {
  try {
    if (block >= MesNum.pac_num) {
      throw MessageFileError(MessageFileErrorKind::BlockNumberOutOfRange,
                             "block " + std::to_string(block) + " of " + std::to_string(MesNum.pac_num));
    }
    LoadMessage(dst, mes_info[block].offset, mes_info[block].size);
    kx::script::NoteLoadedBlock(dst, block, MesNum.pac_num);
    // Cleared only after the whole load has gone through, so an earlier error stays readable until
    // a block is good.
    mesFileError = MessageFileErrorKind::None;
    return true;
  } catch (const MessageFileError& e) {
    ReportDamage(*this, e);
    return false;
  }
}

void Korvex::LoadPacHeaderInfo() {
  try {
    // Has to run before LoadPacListInfo, which takes pac_num from here; on a throw the previous
    // MesNum stays.
    MesNum = kx::script::ReadPacHeader(FileOf(GetMessageAll(MES_FILENAME)));
  } catch (const MessageFileError& e) {
    ReportDamage(*this, e);
  }
}

void Korvex::LoadPacListInfo() {
  try {
    mes_info = kx::script::ReadPacList(FileOf(GetMessageAll(MES_FILENAME)), MesNum.pac_num);
  } catch (const MessageFileError& e) {
    ReportDamage(*this, e);
  }
}

void Korvex::LoadSystemMessage() {
  // With no block count read the last block is not a number.
  if (MesNum.pac_num == 0) {
    ReportDamage(*this, MessageFileError(MessageFileErrorKind::NoBlocks, "no table of contents has been read"));
    return;
  }
  // The system messages are the file's last block: with 100 blocks that is number 99.
  LoadMessageBlock(work_sys_mess_buff, MesNum.pac_num - 1);
}

void Korvex::Message_LoadSysMes() {
  const auto file = FileOf(GetMessageAll(MES_FILENAME));
  try {
    // Both tables are read into locals first, so a damaged list cannot leave a new MesNum beside
    // an old mes_info.
    const auto header = kx::script::ReadPacHeader(file);
    const auto list = kx::script::ReadPacList(file, header.pac_num);
    MesNum = header;
    mes_info = list;
  } catch (const MessageFileError& e) {
    ReportDamage(*this, e);
    return;
  }
  LoadSystemMessage();
}

void Korvex::Message_read(std::uint32_t type) {
  const auto mess_type = static_cast<std::uint8_t>(type);
  Mess_yajirusi_init(0);
  Mess.mes_type = 0;
  Mess2.mes_type = 1;
  Mess.Sound_flag &= ~0x4u;
  Mess2.Sound_flag &= ~0x4u;
  Gwk.minuku_mode_on = 0;
  Mess.minuku_kuse_on = 0;
  Mess2.minuku_kuse_on = 0;
  Gwk.Event_flag = 0;
  try {
    mes_info = kx::script::ReadPacList(FileOf(GetMessageAll(MES_FILENAME)), MesNum.pac_num);
  } catch (const MessageFileError& e) {
    ReportDamage(*this, e);
    return;
  }
  if (mess_type == MESS_TYPE_SYSTEM) {
    LoadSystemMessage();
    return;
  }
  if (mess_type <= MESS_TYPE_GAMEOVER) {
    Mess_File_index_set(mess_type);
    // Mess_File_index_set leaves the game-over type alone, so its block is filled in after that
    // call.
    if (mess_type == MESS_TYPE_GAMEOVER) Mess.file_index = kx::script::GameOverMessBlock(MesNum.pac_num);
    LoadMessageBlock(work_mess_buff, Mess.file_index);
    return;
  }
  // Types above MESS_TYPE_GAMEOVER go to the second buffer; the flag sends the next start there,
  // and MessageBufferFor takes it down again.
  Gwk.Event_flag = 1;
  Mess_File_index_set(mess_type);
  LoadMessageBlock(work_mess_buff2, Mess2.file_index);
}

void Korvex::Mess_File_index_set(std::uint32_t mess_type) {
  switch (mess_type) {
    case MESS_TYPE_OPENING:
      // The table holds each scenario's own number; past it the number stands for itself.
      Mess.file_index = Gwk.Scenario < file_opening_num_tbl.size() ? file_opening_num_tbl[Gwk.Scenario] : Gwk.Scenario;
      Mess2.file_index = Mess.file_index;
      Mess.fw_mess_root = 0;
      break;
    case MESS_TYPE_HOUTEI:
      // Each further call moves to the next block. With a first block of 24 the file_index, page
      // and root run 24, 1, 1, then 25, 2, 6, then 26, 3, 9.
      if (Mess.houtei_page == 0 && Mess2.houtei_page == 0) {
        Mess.file_index = Mess2.file_index = get_hotei_mess_top(Gwk.Scenario);
        Mess.houtei_page = Mess2.houtei_page = 1;
        Mess.fw_mess_root = Mess2.fw_mess_root = 1;
      } else {
        Mess.file_index = static_cast<std::uint16_t>(Mess.file_index + 1);
        Mess2.file_index = Mess.file_index;
        Mess.houtei_page = static_cast<std::uint8_t>(Mess.houtei_page + 1);
        Mess2.houtei_page = static_cast<std::uint8_t>(Mess2.houtei_page + 1);
        Mess.fw_mess_root = static_cast<std::uint8_t>(3 * Mess.houtei_page);
        Mess2.fw_mess_root = static_cast<std::uint8_t>(3 * Mess2.houtei_page);
      }
      break;
    case MESS_TYPE_TANTEI:
      Mess.file_index = Mess2.file_index = get_tantei_mess_top(Gwk.Room, Gwk.Scenario);
      break;
    case MESS_TYPE_DETAIL:
      // Only the second window changes block; setTalkEndFlg brings it back to Mess's when it marks
      // a message with the first window active.
      Mess2.file_index = get_detail_mess_top(Gwk.now_chapter);
      Mess2.fw_mess_root = 33;
      break;
    case MESS_TYPE_ASHIATO:
    case MESS_TYPE_XSEN:
    case MESS_TYPE_LUMINOL:
      Mess2.file_index = get_minigame_mess_top(mess_type);
      Mess2.fw_mess_root = 36;
      break;
    case MESS_TYPE_SHIMON:
    case MESS_TYPE_VIDEO:
      Mess2.file_index = get_minigame_mess_top(mess_type);
      Mess2.fw_mess_root = 38;
      break;
    default:  // game over and system change nothing here; above 10 nothing at all
      break;
  }
}

std::uint16_t Korvex::get_hotei_mess_top(std::uint8_t sce_no) const {
  kx::script::MessageBlockTables t;
  t.file_houtei_num_tbl = file_houtei_num_tbl;
  return kx::script::HoteiMessTop(t, sce_no);
}

std::uint16_t Korvex::get_tantei_mess_top(std::uint8_t room_no, std::uint8_t sce_no) const {
  kx::script::MessageBlockTables t;
  t.file_houtei_num_tbl = file_houtei_num_tbl;
  t.file_room_num_tbl = file_room_num_tbl;
  return kx::script::TanteiMessTop(t, room_no, sce_no);
}

std::uint16_t Korvex::get_minigame_mess_top(std::uint32_t game_type) const {
  return kx::script::MinigameMessTop(game_type, MesNum.pac_num);
}

std::uint16_t Korvex::get_detail_mess_top(std::uint8_t capter_num) const {
  return kx::script::DetailMessTop(capter_num, MesNum.pac_num);
}

void Korvex::MessageBuffRecover(GLOBAL_WK& pGwk) {
  // Repeats the choice of MessageBufferFor but leaves Event_flag up and the cursor alone, so a
  // later start still finds the flag.
  auto& w = Gwk.Mess_active_win != 0 ? Mess2 : Mess;
  if (pGwk.Event_flag != 0) w.mes_buf = work_mess_buff2;
  else if (w.now_no < MESSAGE_OFFSET) w.mes_buf = work_sys_mess_buff;
  else w.mes_buf = work_mess_buff;
}

std::size_t Korvex::MessBuffBlockBytes(const std::vector<std::uint8_t>& buf) const {
  if (&buf == &work_sys_mess_buff) return work_sys_mess_bytes;
  if (&buf == &work_mess_buff) return work_mess_bytes;
  if (&buf == &work_mess_buff2) return work_mess_bytes2;
  // 0 says that no length is known; a copy of a buffer ends here too, as buffers are compared by
  // address.
  return 0;
}

std::size_t Korvex::MessBuffLoadedBytes(std::span<const std::uint8_t> buf) const {
  for (const auto* b : {&work_sys_mess_buff, &work_mess_buff, &work_mess_buff2}) {
    // A span matches only if it starts at a buffer's first byte. A 1500-byte block in a 4096-byte
    // buffer gives 1500; a span of 1000 bytes over it gives 1000.
    if (buf.data() != b->data()) continue;
    const std::size_t n = MessBuffBlockBytes(*b);
    return n == 0 ? buf.size() : std::min(n, buf.size());
  }
  return buf.size();
}

Korvex::MessageBuffer Korvex::MessageBufferFor(std::uint32_t no) {
  if (Gwk.Event_flag != 0) {
    Gwk.Event_flag = 0;
    // With the flag up, a number below MESSAGE_OFFSET wraps to a huge k, which ReportPastItsBlock
    // then catches as past the block.
    return {&work_mess_buff2, no - MESSAGE_OFFSET};
  }
  if (no < MESSAGE_OFFSET) return {&work_sys_mess_buff, no};
  return {&work_mess_buff, no - MESSAGE_OFFSET};
}

std::optional<Korvex::MessageStart> Korvex::SelectMessage(std::uint32_t no) {
  // Takes Event_flag down just as a start does, so a look-up made while it is up changes the
  // buffer the next message is read from.
  const MessageBuffer b = MessageBufferFor(no);
  return SelectMessageEntry(*b.buf, b.k);
}

// An empty result has already been reported, so the caller only has to stop the message.
std::optional<Korvex::MessageStart> Korvex::SelectMessageEntry(std::vector<std::uint8_t>& buf, std::uint32_t k) {
  try {
    const auto e = kx::script::SelectEntry(buf, MessBuffBlockBytes(buf), k);
    return MessageStart{&buf, e.max_num, e.index_top};
  } catch (const MessageFileError& e) {
    ReportDamage(*this, e);
    return std::nullopt;
  }
}
