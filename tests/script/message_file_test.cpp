// The engine's message file: the table of contents, the three buffers, the block each kind of
// message reads, and damaged files refused without touching anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "app/framework/app_error.h"
#include "app/framework/client_define.h"
#include "engine/korvex.h"
#include "script/message_file.h"
#include "script/toolchain/mes_assembler.h"
#include "tests/display/fixture_pack.h"
#include "tests/support/game_engine.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_dirs.h"

namespace {

using kx::script::MessageFileErrorKind;
using kx::script::MessageSet;

// Every block holds message 0 with glyph 144 + its block number after the lead word, so a
// buffer tells which block it holds; the system block has 128 messages.
MessageSet Layout() {
  // In a block with one message the table takes 8 bytes and the lead word 2, so the glyph lies at
  // byte 10, where BlockIn reads it. Block 20, for example, holds 164 there, and 164 - 144 gives
  // 20 again.
  std::string src;
  for (int k = 0; k < 112; ++k) {
    src += "block " + std::to_string(k) + "\nmessage\n  glyph " + std::to_string(k) + "\n  END\n";
  }
  src += "block system\n";
  // 128 messages fill the numbers 0 to 127, so the last system message and the first of a scene
  // block can be tested side by side.
  for (int n = 0; n < 128; ++n) src += "message\n  glyph " + std::to_string(n) + "\n  END\n";
  return kx::script::AssembleSource("layout.mes", src);
}

// Overwrites four bytes in place, low byte first, as the file stores its numbers. The vector must
// already reach to at + 4.
void PutU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

class MessageFile : public ::testing::Test {
 protected:
  // The file goes into the pack before the pack is started, and the engine is made last. Fatal
  // errors are collected in reports_ so that a test can count them. With present false the pack
  // has no such entry at all, which is different from an entry with no bytes.
  void Start(const std::vector<std::uint8_t>& file, bool present = true) {
    if (present) pack_.Bytes("_Message/mes_all", "message", file);
    host_ = pack_.Start();
    SetAppErrorReporter([this](AppErrorType t) { reports_.push_back(t); });
    k_ = kxtest::MakeEngine();
  }
  // Encodes set_ as it is at this moment, so a test that changes a block has to do so before this
  // call.
  void StartGood() { Start(kx::script::EncodeMessageFile(set_, ClientDefine::KeyMessage())); }

  // The block number a loaded buffer holds (its first glyph).
  static int BlockIn(const std::vector<std::uint8_t>& buf) { return kx::script::ReadU16(buf, 10) - 144; }
  // Used to show that nothing of an earlier block is left behind the current one. from must not be
  // greater than the buffer's size.
  static bool ZeroFrom(const std::vector<std::uint8_t>& buf, std::size_t from) {
    return std::all_of(buf.begin() + static_cast<std::ptrdiff_t>(from), buf.end(), [](auto b) { return b == 0; });
  }

  // Members are destroyed from the last to the first, so the engine goes before the host it was
  // made under.
  MessageSet set_ = Layout();
  kxtest::FixturePack pack_;
  std::unique_ptr<plat::Host> host_;
  std::unique_ptr<Korvex> k_;
  std::vector<AppErrorType> reports_;
};

// The blocks start right behind the table, which is a 4-byte count and 8 bytes for each block: 4 +
// 113 * 8 = 908. The buffer is larger than the system block, so the test checks the bytes of the
// block and then zeros up to the end.
TEST_F(MessageFile, SystemLoadReadsTheTableAndTheLastBlock) {
  StartGood();
  k_->Message_LoadSysMes();
  EXPECT_EQ(k_->MesNum.pac_num, 113u);
  EXPECT_EQ(k_->mes_info[0].offset, 4u + 113u * 8u);
  EXPECT_EQ(kx::script::ReadU16(k_->work_sys_mess_buff, 0), 128);
  EXPECT_EQ(k_->work_sys_mess_bytes, set_.blocks.back().size());
  EXPECT_TRUE(std::equal(set_.blocks.back().begin(), set_.blocks.back().end(), k_->work_sys_mess_buff.begin()));
  EXPECT_TRUE(ZeroFrom(k_->work_sys_mess_buff, set_.blocks.back().size()));
  EXPECT_TRUE(reports_.empty());
}

// The same call made twice gives two pages: the first read of scenario 0 takes block 20 and sets
// the page to 1, the second moves on to block 21 and page 2. The block number, page and root are
// kept the same in both windows.
TEST_F(MessageFile, TrialReadsTakeTheFirstPageThenTheNext) {
  StartGood();
  k_->Message_LoadSysMes();
  k_->Gwk.Scenario = 0;
  k_->Message_read(Korvex::MESS_TYPE_HOUTEI);
  EXPECT_EQ(k_->Mess.file_index, 20);
  EXPECT_EQ(k_->Mess2.file_index, 20);
  EXPECT_EQ(k_->Mess.houtei_page, 1);
  EXPECT_EQ(k_->Mess.fw_mess_root, 1);
  EXPECT_EQ(BlockIn(k_->work_mess_buff), 20);
  k_->Message_read(Korvex::MESS_TYPE_HOUTEI);
  EXPECT_EQ(k_->Mess.file_index, 21);
  EXPECT_EQ(k_->Mess2.file_index, 21);
  EXPECT_EQ(k_->Mess.houtei_page, 2);
  EXPECT_EQ(k_->Mess2.houtei_page, 2);
  EXPECT_EQ(k_->Mess.fw_mess_root, 6);
  EXPECT_EQ(k_->Mess2.fw_mess_root, 6);
  EXPECT_EQ(BlockIn(k_->work_mess_buff), 21);
}

// The four earlier scenarios have 11 trial pages in all, so the first page of scenario 4 is 20 +
// 11 = 31.
TEST_F(MessageFile, FirstTrialBlockOfScenario4) {
  StartGood();
  k_->Message_LoadSysMes();
  k_->Gwk.Scenario = 4;
  k_->Message_read(Korvex::MESS_TYPE_HOUTEI);
  EXPECT_EQ(k_->Mess.file_index, 31);
  EXPECT_EQ(BlockIn(k_->work_mess_buff), 31);
}

TEST_F(MessageFile, InvestigationOfScenario2ByRoom) {
  StartGood();
  k_->Message_LoadSysMes();
  k_->Gwk.Scenario = 2;
  // The same numbers as the block tables give for scenario 2. Checking the glyph as well shows
  // that the block was really loaded, not just numbered.
  const std::pair<std::uint8_t, int> rooms[] = {{0, 58}, {1, 63}, {2, 67}, {3, 70}, {6, 76}};
  for (auto [room, block] : rooms) {
    k_->Gwk.Room = room;
    k_->Message_read(Korvex::MESS_TYPE_TANTEI);
    EXPECT_EQ(k_->Mess.file_index, block) << int(room);
    EXPECT_EQ(k_->Mess2.file_index, block) << int(room);
    EXPECT_EQ(BlockIn(k_->work_mess_buff), block) << int(room);
  }
}

TEST_F(MessageFile, AShortBlockLeavesTheTailOfTheBufferZero) {
  // Block 0 long, block 1 short: reading 1 after 0 leaves nothing of 0 behind.
  set_.blocks[0].resize(4000, 0x5A);
  StartGood();
  k_->Message_LoadSysMes();
  k_->Gwk.Scenario = 0;
  k_->Message_read(Korvex::MESS_TYPE_OPENING);
  EXPECT_EQ(k_->work_mess_buff[3999], 0x5A);
  k_->Gwk.Scenario = 1;
  k_->Message_read(Korvex::MESS_TYPE_OPENING);
  EXPECT_EQ(BlockIn(k_->work_mess_buff), 1);
  EXPECT_EQ(k_->work_mess_bytes, set_.blocks[1].size());
  EXPECT_TRUE(ZeroFrom(k_->work_mess_buff, set_.blocks[1].size()));
}

// Numbers below 128 are looked up in the system buffer, higher ones in the scene buffer after
// taking off 128. Message 127 therefore has its start in the table at 4 + 4 * 127 = 512, and
// message 128 is entry 0 of its block.
TEST_F(MessageFile, Message127IsTheLastSystemEntryAnd128TheFirstOfTheBlock) {
  StartGood();
  k_->Message_LoadSysMes();
  k_->Gwk.Scenario = 3;
  k_->Message_read(Korvex::MESS_TYPE_OPENING);
  auto sys = k_->SelectMessage(127);
  ASSERT_TRUE(sys);
  EXPECT_EQ(sys->buf, &k_->work_sys_mess_buff);
  EXPECT_EQ(sys->max_num, 128);
  EXPECT_EQ(sys->index_top, kx::script::ReadU32(set_.blocks.back(), 4 + 4 * 127));
  auto scen = k_->SelectMessage(128);
  ASSERT_TRUE(scen);
  EXPECT_EQ(scen->buf, &k_->work_mess_buff);
  EXPECT_EQ(scen->max_num, 1);
  EXPECT_EQ(scen->index_top, 8u);
  // The glyph follows the 2-byte lead word, and scenario 3 opens with block 3.
  EXPECT_EQ(kx::script::ReadU16(k_->work_mess_buff, scen->index_top + 2), 144 + 3);
}

// Chapter 2 of the detail type is block 106 + 2 = 108, read into the event buffer while the scene
// buffer keeps its own block. The flag sends one lookup to the event buffer and is cleared by it,
// so asking a second time for the same number gives the scene buffer.
TEST_F(MessageFile, TheEventFlagTakesTheEventBufferOnceAndIsCleared) {
  StartGood();
  k_->Message_LoadSysMes();
  k_->Message_read(Korvex::MESS_TYPE_OPENING);
  k_->Gwk.now_chapter = 2;
  k_->Message_read(Korvex::MESS_TYPE_DETAIL);
  EXPECT_EQ(k_->Gwk.Event_flag, 1);
  EXPECT_EQ(k_->Mess2.file_index, 108);
  EXPECT_EQ(k_->Mess2.fw_mess_root, 33);
  auto s = k_->SelectMessage(128);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->buf, &k_->work_mess_buff2);
  EXPECT_EQ(BlockIn(k_->work_mess_buff2), 108);
  EXPECT_EQ(k_->Gwk.Event_flag, 0);
  EXPECT_EQ(k_->SelectMessage(128)->buf, &k_->work_mess_buff);
}

TEST_F(MessageFile, MiniGameTypesTagTheirBlocks) {
  StartGood();
  k_->Message_LoadSysMes();
  struct Case {
    std::uint8_t type;
    int block, root;
  };
  // Types 6 to 10 take the blocks 102 to 106 in order, but the root is not in step with them:
  // types 7 and 10 give 38, the other three 36.
  for (auto c : {Case{6, 102, 36}, Case{7, 103, 38}, Case{8, 104, 36}, Case{9, 105, 36}, Case{10, 106, 38}}) {
    k_->Message_read(c.type);
    EXPECT_EQ(k_->Mess2.file_index, c.block) << int(c.type);
    EXPECT_EQ(k_->Mess2.fw_mess_root, c.root) << int(c.type);
    EXPECT_EQ(BlockIn(k_->work_mess_buff2), c.block) << int(c.type);
  }
  // Above 10 no block number changes: the event buffer is read again from the same block.
  k_->work_mess_buff2[10] = 0;
  // The loaded glyph is 106 + 144 = 250, which fits in the low byte that was just set to 0.
  // BlockIn can give 106 again only if the buffer was filled anew.
  k_->Message_read(11);
  EXPECT_EQ(k_->Mess2.file_index, 106);
  EXPECT_EQ(BlockIn(k_->work_mess_buff2), 106);
  // The type's low byte counts: 0x106 is type 6.
  k_->Message_read(0x106);
  EXPECT_EQ(k_->Mess2.file_index, 102);
}

TEST_F(MessageFile, GameOverLoadsTheGameOverBlockAndLeavesTheEventWindowsBlock) {
  StartGood();
  k_->Message_LoadSysMes();
  // 42 is a mark that no read in this test would produce, so finding it again shows that the event
  // window's block number was left alone.
  k_->Mess2.file_index = 42;
  k_->Mess.Sound_flag = 0x5;
  k_->Mess.minuku_kuse_on = 1;
  k_->Gwk.minuku_mode_on = 1;
  k_->Message_read(Korvex::MESS_TYPE_GAMEOVER);
  EXPECT_EQ(k_->Mess.file_index, 111);
  EXPECT_EQ(k_->Mess2.file_index, 42);
  EXPECT_EQ(BlockIn(k_->work_mess_buff), 111);
  // 0x5 has bits 0 and 2 set, and only bit 2 is cleared. The other flags of the window must
  // survive the change to game over.
  EXPECT_EQ(k_->Mess.Sound_flag, 0x1u);
  EXPECT_EQ(k_->Mess.minuku_kuse_on, 0);
  EXPECT_EQ(k_->Gwk.minuku_mode_on, 0);
}

// No file is loaded, because only the choice of buffer matters here. Message 5 points the window
// at the system buffer, 128 at the scene buffer, and 128 with the event flag set at the event
// buffer. Window 1 is active, so the buffer of Mess stays empty.
TEST_F(MessageFile, BufferRecoveryPointsTheActiveWindowAtItsBuffer) {
  StartGood();
  k_->Gwk.Mess_active_win = 1;
  k_->Mess2.now_no = 5;
  k_->MessageBuffRecover(k_->Gwk);
  EXPECT_EQ(k_->Mess2.mes_buf.data(), k_->work_sys_mess_buff.data());
  k_->Mess2.now_no = 128;
  k_->MessageBuffRecover(k_->Gwk);
  EXPECT_EQ(k_->Mess2.mes_buf.data(), k_->work_mess_buff.data());
  k_->Gwk.Event_flag = 1;
  k_->MessageBuffRecover(k_->Gwk);
  EXPECT_EQ(k_->Mess2.mes_buf.data(), k_->work_mess_buff2.data());
  EXPECT_TRUE(k_->Mess.mes_buf.empty());
}

// Damaged files: each is refused with its kind, reported once, and changes nothing.
struct DamageCase {
  const char* name;
  // Gets the test's own set, so a case can either change blocks before they are encoded or damage
  // the bytes of a finished file.
  std::function<std::vector<std::uint8_t>(MessageSet&)> make;  // the file
  bool atSystemLoad;  // refused by the system load (else by the trial read after it)
  MessageFileErrorKind kind;
  bool tableKept = false;  // refused before the table of contents is taken in
};

// Encodes the set with the usual key, so that a case has just the one fault it adds itself.
std::vector<std::uint8_t> Good(MessageSet& s) { return kx::script::EncodeMessageFile(s, ClientDefine::KeyMessage()); }

// The entry of block n is at 4 + 8 * n, its offset first and its size 4 bytes later. Block 112 is
// the system block and fails at the system load. Block 20 is the first trial page, so its damage
// shows only when that page is read.
const DamageCase kDamage[] = {
    {"empty_file", [](MessageSet&) { return std::vector<std::uint8_t>{}; }, true, MessageFileErrorKind::NoFile, true},
    {"truncated_block_count", [](MessageSet&) { return std::vector<std::uint8_t>{113, 0}; }, true,
     MessageFileErrorKind::TruncatedTable, true},
    {"truncated_table",
     [](MessageSet& s) {
       auto f = Good(s);
       // Leaves 50 complete entries while the count still says 113.
       f.resize(4 + 8 * 50);
       return f;
     },
     true, MessageFileErrorKind::TruncatedTable, true},
    {"block_count_129",
     [](MessageSet& s) {
       auto f = Good(s);
       PutU32(f, 0, 129);
       return f;
     },
     true, MessageFileErrorKind::TooManyBlocks, true},
    {"block_count_0",
     [](MessageSet& s) {
       auto f = Good(s);
       PutU32(f, 0, 0);
       return f;
     },
     true, MessageFileErrorKind::NoBlocks, true},
    {"system_offset_past_the_end",
     [](MessageSet& s) {
       auto f = Good(s);
       // The offset itself is still inside the file, but the block's unchanged size runs past the
       // end from there. A check of the offset alone would miss it.
       PutU32(f, 4 + 8 * 112, static_cast<std::uint32_t>(f.size() - 4));
       return f;
     },
     true, MessageFileErrorKind::BlockOutsideFile},
    {"trial_size_past_the_end",
     [](MessageSet& s) {
       auto f = Good(s);
       // Added to the offset in 32 bits this size wraps round to 8 less than the offset, which
       // looks like a place inside the file. The case passes only if the bounds check does not
       // rest on such a sum.
       PutU32(f, 4 + 8 * 20 + 4, 0xFFFFFFF8u);
       return f;
     },
     false, MessageFileErrorKind::BlockOutsideFile},
    {"wrong_key", [](MessageSet& s) { return kx::script::EncodeMessageFile(s, "0123456789abcdef"); }, true,
     MessageFileErrorKind::Undecipherable},
    {"trial_block_cut_short",
     [](MessageSet& s) {
       auto f = Good(s);
       PutU32(f, 4 + 8 * 20 + 4, 12);  // not a whole number of cipher blocks
       return f;
     },
     false, MessageFileErrorKind::Undecipherable},
    {"system_plaintext_too_long",
     [](MessageSet& s) {
       // The zeros are added at the end, so the table and messages of the block stay valid and its
       // length, one byte over 10240, is the only reason to refuse it.
       s.blocks.back().resize(10241, 0);
       return Good(s);
     },
     true, MessageFileErrorKind::PlaintextTooLong},
    {"trial_plaintext_too_long",
     [](MessageSet& s) {
       // One byte over 120 * 1024 = 122880. The system block has a much lower limit of its own, so
       // the two lengths need separate cases.
       s.blocks[20].resize(122881, 0);
       return Good(s);
     },
     false, MessageFileErrorKind::PlaintextTooLong},
    {"trial_block_past_the_count",
     [](MessageSet& s) {
       // 20 blocks: the system block is block 19, the first trial block does not exist.
       s.blocks.erase(s.blocks.begin() + 19, s.blocks.end() - 1);
       // Blocks 0 to 18 and the system block remain, which makes 20, and pac_num has to agree with
       // that. The first trial page of scenario 0 is still block 20, one past the last.
       s.pac_num = 20;
       return Good(s);
     },
     false, MessageFileErrorKind::BlockNumberOutOfRange},
};

class DamagedFile : public MessageFile, public ::testing::WithParamInterface<DamageCase> {};

// Gives the engine a known state, makes the one call that must fail, then checks the kind, the
// single report, the single log line and that the known state is still there.
TEST_P(DamagedFile, IsRefusedOnceAndChangesNothing) {
  const auto& c = GetParam();
  Start(c.make(set_));
  // What the engine held before: a marked table and marked buffers.
  const kx::script::PAC_HEADER header{77};
  // One entry with made-up numbers and a count of 77, which none of the files has, make a replaced
  // table easy to tell from a kept one.
  kx::script::PacListTable list{};
  list[3] = {1, 2};
  // For a system load the marks stand in for an earlier table. A trial read needs the real table
  // from the file, so there the system load has to succeed first.
  if (c.atSystemLoad) {
    k_->MesNum = header;
    k_->mes_info = list;
  } else {
    k_->Message_LoadSysMes();
    ASSERT_TRUE(reports_.empty());
  }
  // Filled after any successful load, so that a single byte written or zeroed by the refused read
  // shows.
  std::fill(k_->work_sys_mess_buff.begin(), k_->work_sys_mess_buff.end(), 0xEE);
  std::fill(k_->work_mess_buff.begin(), k_->work_mess_buff.end(), 0xEE);
  const auto mesInfo = k_->mes_info;
  // Starts just before the call under test, so the one error expected below comes from that call.
  kxtest::ErrorLogCapture log;
  if (c.atSystemLoad) {
    k_->Message_LoadSysMes();
  } else {
    k_->Message_read(Korvex::MESS_TYPE_HOUTEI);
  }
  EXPECT_EQ(k_->mesFileError, c.kind) << kx::script::MessageFileErrorKindName(k_->mesFileError);
  EXPECT_EQ(reports_, std::vector<AppErrorType>{AppErrorType::Fatal});
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find(kx::script::MessageFileErrorKindName(c.kind)), std::string::npos) << log.errors[0];
  EXPECT_TRUE(std::all_of(k_->work_sys_mess_buff.begin(), k_->work_sys_mess_buff.end(), [](auto b) { return b == 0xEE; }));
  EXPECT_TRUE(std::all_of(k_->work_mess_buff.begin(), k_->work_mess_buff.end(), [](auto b) { return b == 0xEE; }));
  // There are three outcomes. A fault in the count or table leaves the marked table in place, and
  // a failed trial read leaves the loaded one. When the system block itself is at fault the new
  // table has already been taken in, so nothing is asked of it here.
  if (c.tableKept) {
    EXPECT_EQ(k_->MesNum.pac_num, header.pac_num);
    EXPECT_EQ(k_->mes_info, list);
  } else if (!c.atSystemLoad) {
    EXPECT_EQ(k_->mes_info, mesInfo);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedFile, ::testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

// The engine is made before the variable is set, so this also shows that the key is looked up when
// the file is loaded and not when the engine is created.
TEST_F(MessageFile, TheEnvironmentReplacesTheBuiltInKey) {
  const std::string other = "Zz0123456789abcd";
  // If the two keys were equal the test would pass without the variable being read.
  ASSERT_NE(other, ClientDefine::KeyMessage());
  Start(kx::script::EncodeMessageFile(set_, other));
  setenv(ClientDefine::kKeyMessageVariable, other.c_str(), 1);
  k_->Message_LoadSysMes();
  // Removed straight after the load, since the environment is shared with later tests in the same
  // process and their files use the built-in key.
  unsetenv(ClientDefine::kKeyMessageVariable);
  EXPECT_EQ(k_->mesFileError, MessageFileErrorKind::None);
  EXPECT_EQ(kx::script::ReadU16(k_->work_sys_mess_buff, 0), 128);
  EXPECT_TRUE(reports_.empty());
}

// The built stand-in pack: scenario 0's opening reaches the engine as its source wrote it.
TEST(StandInMessageFile, TheEngineLoadsTheOpeningOfScenario0) {
  const char* env = std::getenv("KX_BINARY_DIR");
  kxtest::TempDir data;
  plat::HostConfig c;
  c.dataDir = data.path();
  // The pack comes from the build directory, with the environment variable taking precedence over
  // the path built in. The data directory is a temporary one, so the run leaves nothing behind.
  c.assetsDir = std::filesystem::path(env ? env : KX_TEST_BINARY_DIR) / "pack";
  plat::Host host(c);
  const auto kOwner = kxtest::MakeEngine();
  Korvex& k = *kOwner;
  kxtest::ErrorLogCapture log;
  k.Message_LoadSysMes();
  k.Gwk.Scenario = 0;
  k.Message_read(Korvex::MESS_TYPE_OPENING);
  EXPECT_TRUE(log.errors.empty());
  EXPECT_EQ(k.Mess.file_index, 0);
  auto start = k.SelectMessage(128);
  ASSERT_TRUE(start);
  EXPECT_EQ(start->max_num, 4);
  // After the lead word: SPEAKER 1, SPEED 3, then the first glyph.
  EXPECT_EQ(kx::script::ReadU16(k.work_mess_buff, start->index_top + 2), 0x0e);
  EXPECT_EQ(kx::script::ReadU16(k.work_mess_buff, start->index_top + 4), 1);
  EXPECT_EQ(kx::script::ReadU16(k.work_mess_buff, start->index_top + 6), 0x0b);
  EXPECT_EQ(kx::script::ReadU16(k.work_mess_buff, start->index_top + 10), 144 + 'T' - 0x20);
  // System message 30 answers a touch that meets nothing.
  auto sys = k.SelectMessage(30);
  ASSERT_TRUE(sys);
  EXPECT_EQ(kx::script::ReadU16(k.work_sys_mess_buff, sys->index_top + 2), 144 + 'N' - 0x20);
}

// An entry missing from the pack gives the same kind as an empty one. It is reported once, and the
// block count stays 0.
TEST_F(MessageFile, AMissingFileIsReportedOnce) {
  Start({}, false);
  kxtest::ErrorLogCapture log;
  k_->Message_LoadSysMes();
  EXPECT_EQ(k_->mesFileError, MessageFileErrorKind::NoFile);
  EXPECT_EQ(reports_.size(), 1u);
  EXPECT_EQ(k_->MesNum.pac_num, 0u);
}

TEST_F(MessageFile, AMessageStartOutsideItsBlockIsRefused) {
  // Block 0: two messages, the second starting past the block's end.
  set_.blocks[0] = {2, 0, 0, 0, 12, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0x15, 0};
  StartGood();
  k_->Message_LoadSysMes();
  k_->Gwk.Scenario = 0;
  k_->Message_read(Korvex::MESS_TYPE_OPENING);
  ASSERT_TRUE(k_->SelectMessage(128));
  EXPECT_FALSE(k_->SelectMessage(129));
  EXPECT_EQ(k_->mesFileError, MessageFileErrorKind::StartOutsideBlock);
  // Message 131's entry lies past the 16 bytes of the block.
  EXPECT_FALSE(k_->SelectMessage(131));
  EXPECT_EQ(k_->mesFileError, MessageFileErrorKind::EntryOutsideBlock);
  // One report for each of the two refused lookups; the good one before them adds none.
  EXPECT_EQ(reports_.size(), 2u);
}

}  // namespace
