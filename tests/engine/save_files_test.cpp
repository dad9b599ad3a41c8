// The engine's save files: boot reads, the system and option saves, the manual save with its
// re-entry rewrite, the loads and the slot dates.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "app/framework/app_error.h"
#include "engine/save/save_file.h"
#include "engine/save/save_format_error.h"
#include "engine/save/serial_reader.h"
#include "tests/support/frame_host.h"
#include "tests/support/game_engine.h"
#include "tests/support/log_capture.h"

namespace {
namespace fs = std::filesystem;
using kx::serial::SaveFormatError;
using kx::serial::SaveFormatErrorKind;
using Bytes = std::vector<std::uint8_t>;

// The fixture builds its own engine, so the host is told not to install a game.
kxtest::FrameHost::Options NoGame() {
  kxtest::FrameHost::Options o;
  o.installGame = false;
  return o;
}

// Members are destroyed in reverse order, so the engine goes before the host it was built under.
class SaveFiles : public testing::Test {
 protected:
  SaveFiles() : fh(NoGame()), k(kxtest::MakeEngine()) {
    // Failures reported by the engine are collected here instead of reaching a real reporter, so a
    // test can check both their kind and their number.
    SetAppErrorReporter([this](AppErrorType t) { reported.push_back(t); });
    // Saving needs the folder to exist, because the file writer does not make it.
    k->CreateDirectory();
  }
  // The reporter is global and holds this fixture's address. It must be taken away before the
  // members go, or a later report would write into a destroyed vector.
  ~SaveFiles() override { SetAppErrorReporter(nullptr); }

  // The snapshot of a game paused in a sub-window routine with these numbers.
  void SnapshotAt(int rno0, int rno1 = 0, int rno2 = 0, int rno3 = 0, int flag = 0) {
    // This fills the save work Swk, not the live SwWk of the engine. SaveCommon works on the
    // former, and several tests check that the latter stays as it was.
    auto& sw = k->Swk.SwWk;
    // A stack of 2 makes Rtn[2] the top routine, the one a manual save rewrites.
    sw.stack = 2;
    auto& r = sw.Rtn[2];
    r.Rno_0 = static_cast<std::uint8_t>(rno0), r.Rno_1 = static_cast<std::uint8_t>(rno1);
    r.Rno_2 = static_cast<std::uint8_t>(rno2), r.Rno_3 = static_cast<std::uint8_t>(rno3);
    r.flag = static_cast<std::uint8_t>(flag);
  }
  Bytes FileBytes(const std::string& path) const { return plat::ReadFile(path); }

  kxtest::FrameHost fh;
  std::unique_ptr<Korvex> k;
  std::vector<AppErrorType> reported;
};

// The full paths are pinned because a changed name would leave files written under the old one
// unread.
TEST_F(SaveFiles, LiveInTheSaveFolderUnderTheHashedNames) {
  const fs::path dir = fh.dataDir() / "Documents" / "000";
  EXPECT_EQ(fs::path(Korvex::FilePath_System()), dir / "2dbb5ea5d0812892c5aa24874692cdff");
  EXPECT_EQ(fs::path(Korvex::FilePath_Data()), dir / "260416f5f10acce142336b72d8c43ebf");
  EXPECT_EQ(fs::path(Korvex::FilePath_Auto()), dir / "c7292d1b51fda876924f6382dcd73cc8");
  EXPECT_EQ(fs::path(Korvex::FilePath_Option()), dir / "6d52c4bd49cdd7692c9809729df7f0b6");
}

// Scenario_enable and fps first get values that are not the defaults. Finding 16 and 60 afterwards
// shows that a boot without files resets the records in memory as well as writing them.
TEST_F(SaveFiles, BootWithoutFilesWritesFreshOnes) {
  k->Save_sys.Scenario_enable = 0x33;
  k->Save_option.fps = 30;
  EXPECT_TRUE(k->ReadSaveSystem());
  EXPECT_TRUE(k->ReadSaveOption());
  EXPECT_EQ(k->Save_sys.Scenario_enable, 16);
  EXPECT_EQ(k->Save_option.fps, 60);
  // Reading the file back separately proves that the fresh record reached the disk, not just the
  // memory.
  const auto sys = kx::serial::Deserialize<Korvex::SAVE_SYS>(k->ReadSaveWork(Korvex::FilePath_System()));
  EXPECT_EQ(sys->Scenario_enable, 16);
  const auto opt = kx::serial::Deserialize<Korvex::SAVE_OPTION>(k->ReadSaveWork(Korvex::FilePath_Option()));
  EXPECT_EQ(opt->fps, 60);
  EXPECT_FLOAT_EQ(opt->bgm_volume, 0.7f);
}

// The values differ from the defaults, so a field skipped by the writer or the reader would show.
TEST_F(SaveFiles, TheSystemAndOptionSavesComeBackFieldByField) {
  auto& s = k->Save_sys;
  // The check sum is made before the other fields are filled in. It is then stored and read like
  // any other field, and comes back as 2343.
  s.Check_sum_make_sys();
  // The largest value is 47 * 5 = 235, so every entry still fits in a byte and no two are equal.
  for (int i = 0; i < 48; ++i) s.save_title[i] = static_cast<std::uint8_t>(i * 5);
  s.Scenario_enable = 0x42;
  s.dm00 = {7, 8, 9};
  s.Save_first_flag = {1, 0};
  s.save_info = {0, 1};
  // 0.25 and 1.0 are exact in binary, which allows the plain equality checks below.
  k->Save_option = {0, 0.25f, 1.0f, true, true, 30};
  ASSERT_TRUE(k->WriteSaveSystem());
  ASSERT_TRUE(k->WriteSaveOption());
  const Korvex::SAVE_SYS wrote = s;
  // A second engine starts from its own defaults, so what it holds after the reads can come only
  // from the files.
  auto k2 = kxtest::MakeEngine();
  ASSERT_TRUE(k2->ReadSaveSystem());
  ASSERT_TRUE(k2->ReadSaveOption());
  const auto& r = k2->Save_sys;
  EXPECT_EQ(r.Check_sum, 2343u);
  EXPECT_EQ(r.save_title, wrote.save_title);
  EXPECT_EQ(r.Scenario_enable, 0x42);
  EXPECT_EQ(r.dm00, wrote.dm00);
  EXPECT_EQ(r.Save_first_flag, wrote.Save_first_flag);
  EXPECT_EQ(r.save_info, wrote.save_info);
  EXPECT_EQ(k2->Gwk.Scenario_enable, 0x42) << "the boot read hands the progress to the global work";
  EXPECT_EQ(k2->Save_option.bgm_volume, 0.25f);
  EXPECT_EQ(k2->Save_option.se_volume, 1.0f);
  EXPECT_TRUE(k2->Save_option.vibration_flag);
  EXPECT_TRUE(k2->Save_option.skip_flag);
  EXPECT_EQ(k2->Save_option.fps, 30);
}

// The write keeps the larger of the two values: 0x21 against 0x35 gives 0x35, and a later 0x11
// changes nothing.
TEST_F(SaveFiles, TheSystemWriteRaisesTheProgressToTheGlobalWorks) {
  k->Save_sys.Scenario_enable = 0x21;
  k->Gwk.Scenario_enable = 0x35;
  ASSERT_TRUE(k->WriteSaveSystem());
  EXPECT_EQ(k->Save_sys.Scenario_enable, 0x35);
  k->Gwk.Scenario_enable = 0x11;
  ASSERT_TRUE(k->WriteSaveSystem());
  EXPECT_EQ(k->Save_sys.Scenario_enable, 0x35) << "never lowered";
}

// Only one system write comes before the damage, so there is no backup to answer the read. Unlike
// a missing file, a damaged one must not be replaced by fresh defaults: its bytes stay as they
// were.
TEST_F(SaveFiles, ADamagedSystemFileIsRefusedLeavesTheDefaultsAndIsNotWrittenOver) {
  k->Gwk.Scenario_enable = 0x40;
  ASSERT_TRUE(k->WriteSaveSystem());
  const Bytes damaged = {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'};
  plat::WriteFileAtomic(Korvex::FilePath_System(), damaged);
  auto k2 = kxtest::MakeEngine();
  kxtest::ErrorLogCapture log;
  EXPECT_THROW(k2->ReadSaveSystem(), SaveFormatError);
  EXPECT_EQ(k2->Save_sys.Scenario_enable, 16);
  EXPECT_EQ(FileBytes(Korvex::FilePath_System()), damaged);
}

// The option record passes the cipher and the packing, so the refusal comes from the record type
// alone. Setting 0x77 first shows that the defaults are in place after the throw.
TEST_F(SaveFiles, ASystemFileWithTheRightCipherButAnotherRecordIsRefused) {
  ASSERT_TRUE(k->WriteSaveWork(Korvex::SerializeSaveWork(k->Save_option), Korvex::FilePath_System()));
  k->Save_sys.Scenario_enable = 0x77;
  try {
    k->ReadSaveSystem();
    FAIL();
  } catch (const SaveFormatError& e) {
    EXPECT_EQ(e.kind(), SaveFormatErrorKind::WrongType);
  }
  EXPECT_EQ(k->Save_sys.Scenario_enable, 16);
}

// The second write moves the file holding 0x31 to the backup and puts 0x32 in the main file. With
// the main file torn, the read answers 0x31, one write behind.
TEST_F(SaveFiles, ADamagedSystemFileIsReadFromItsBackup) {
  k->Gwk.Scenario_enable = 0x31;
  ASSERT_TRUE(k->WriteSaveSystem());
  k->Gwk.Scenario_enable = 0x32;
  ASSERT_TRUE(k->WriteSaveSystem());
  plat::WriteFileAtomic(Korvex::FilePath_System(), std::string("torn"));
  auto k2 = kxtest::MakeEngine();
  kxtest::ErrorLogCapture log;
  EXPECT_TRUE(k2->ReadSaveSystem());
  EXPECT_EQ(k2->Save_sys.Scenario_enable, 0x31);
  EXPECT_FALSE(log.errors.empty());
}

// An errno injected into the write, and the error kind the player-facing reporter should receive.
struct WriteFailure {
  const char* name;
  int err;
  AppErrorType reported;
};

class FailedSaveWrite : public SaveFiles, public testing::WithParamInterface<WriteFailure> {};

// WriteSaveOption answers false and reports once; it does not throw. As the error strikes before
// the rename, no option file may appear.
TEST_P(FailedSaveWrite, IsReportedByItsKindAndKeepsTheSaveInfo) {
  k->Gwk.Language_flag = 1;
  k->Save_sys.save_info = {1, 1};
  const int err = GetParam().err;
  k->saveWriteFault = [err](plat::WriteStep s) { return s == plat::WriteStep::Write ? err : 0; };
  kxtest::ErrorLogCapture log;
  EXPECT_FALSE(k->WriteSaveOption());
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], GetParam().reported);
  EXPECT_EQ(k->Save_sys.save_info, (std::array<std::uint8_t, 2>{1, 1})) << "the saves that exist are unchanged";
  EXPECT_FALSE(fs::exists(Korvex::FilePath_Option()));
}

// A full disk and an input or output error are both reported as a lack of storage; a missing
// folder or refused access is fatal.
INSTANTIATE_TEST_SUITE_P(Cases, FailedSaveWrite,
                         testing::Values(WriteFailure{"storage_full", ENOSPC, AppErrorType::LackOfLocalStorage},
                                         WriteFailure{"input_output", EIO, AppErrorType::LackOfLocalStorage},
                                         WriteFailure{"missing_folder", ENOENT, AppErrorType::Fatal},
                                         WriteFailure{"access_refused", EACCES, AppErrorType::Fatal}),
                         [](const testing::TestParamInfo<WriteFailure>& i) { return std::string(i.param.name); });

// The top sub-window routine of a manual save, and where loading re-enters it.
struct Reentry {
  const char* name;
  std::array<int, 5> before;  // Rno_0 .. Rno_3, flag
  // False when the routine has no re-entry step, in which case SaveCommon must refuse.
  bool saved;
  // Rno_0 to Rno_3 as loaded; not looked at when saved is false.
  std::array<int, 4> after;
};

class ManualSave : public SaveFiles, public testing::WithParamInterface<Reentry> {};

// The rewrite is checked through the file: save, clear the save work, load, then compare the top
// routine.
TEST_P(ManualSave, RewritesTheTopRoutineForReEntryOrWritesNothing) {
  const auto& b = GetParam().before;
  SnapshotAt(b[0], b[1], b[2], b[3], b[4]);
  const auto liveSw = k->SwWk.Top().Rno_0;
  EXPECT_EQ(k->SaveCommon(), GetParam().saved);
  EXPECT_EQ(Korvex::IsCommonLoadDataExists(), GetParam().saved);
  EXPECT_EQ(k->SwWk.Top().Rno_0, liveSw) << "the live sub-window work is not touched";
  // A refused save must write nothing at all, so even the system file may not exist.
  if (!GetParam().saved) {
    EXPECT_FALSE(fs::exists(Korvex::FilePath_System()));
    return;
  }
  // Without this the routine could still be the one left in memory, and the load would prove
  // nothing.
  k->Swk.Clear();
  k->LoadCommon();
  const auto& sw = k->Swk.SwWk;
  EXPECT_EQ(sw.stack, 3) << "raised by one; the restore lowers it";
  // The saved routine stays at index 2 although the loaded stack reads 3.
  const auto& r = sw.Rtn[2];
  EXPECT_EQ((std::array<int, 4>{r.Rno_0, r.Rno_1, r.Rno_2, r.Rno_3}), GetParam().after);
}

// Most rows keep Rno_0 and set fixed steps. Routine 2 carries its flag into Rno_3, so flag 6 gives
// 2, 4, 0, 6. Routine 3 keeps its own Rno_3. Routine 4 depends on Rno_1: step 3 re-enters at 3, 5,
// and the step 1 row at 2, 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, ManualSave,
    testing::Values(Reentry{"title_unchanged", {1, 2, 3, 4, 0}, true, {1, 2, 3, 4}},
                    Reentry{"houtei_takes_its_flag", {2, 9, 9, 9, 6}, true, {2, 4, 0, 6}},
                    Reentry{"select_keeps_rno3", {3, 5, 5, 8, 0}, true, {3, 0, 0, 8}},
                    Reentry{"quest_elsewhere", {4, 1, 7, 7, 0}, true, {4, 2, 3, 0}},
                    Reentry{"quest_step_3", {4, 3, 7, 7, 0}, true, {4, 3, 5, 0}},
                    Reentry{"tantei", {5, 4, 4, 4, 0}, true, {5, 0, 0, 0}},
                    Reentry{"inspect", {6, 4, 4, 4, 0}, true, {6, 0, 0, 0}},
                    Reentry{"move", {7, 4, 4, 4, 0}, true, {7, 0, 0, 0}},
                    Reentry{"talk", {8, 4, 4, 4, 0}, true, {8, 0, 0, 0}},
                    Reentry{"kaiwa", {10, 1, 1, 1, 0}, true, {10, 7, 0, 0}},
                    Reentry{"verir_system", {31, 1, 1, 1, 0}, true, {31, 0, 0, 0}},
                    Reentry{"attack_has_no_reentry", {9, 0, 0, 0, 0}, false, {}},
                    Reentry{"idle_has_no_reentry", {0, 0, 0, 0, 0}, false, {}}),
    [](const testing::TestParamInfo<Reentry>& i) { return std::string(i.param.name); });

TEST_F(SaveFiles, AManualSaveMarksTheActiveWindowAndStopsAQuakeInTheSnapshotOnly) {
  SnapshotAt(10);
  // Window 1 is the one held in Mess2, so the mark 0x80 is expected there and Mess has to stay at
  // 0.
  k->Swk.Gwk.Mess_active_win = 1;
  // The extra bit 0x10 shows that only the quake bit is cleared and the other status flags are
  // kept.
  k->Swk.Gwk.Status_flag[0] = Korvex::STSF_QUAKE_ON | 0x10;
  k->Swk.Gwk.Quake_timer = 30;
  k->Swk.Gwk.Quake_x = 3;
  k->Swk.Reg.BG3HOFS = 5;
  // The live work gets a quake of its own, so a save that stopped the wrong one would be seen.
  k->Gwk.Status_flag[0] = Korvex::STSF_QUAKE_ON;
  k->Gwk.Quake_timer = 30;
  ASSERT_TRUE(k->SaveCommon());
  k->Swk.Clear();
  k->LoadCommon();
  EXPECT_EQ(k->Swk.Mess2.meswk, 0x80);
  EXPECT_EQ(k->Swk.Mess.meswk, 0);
  EXPECT_EQ(k->Swk.Gwk.Status_flag[0], 0x10u);
  EXPECT_EQ(k->Swk.Gwk.Quake_timer, 0);
  EXPECT_EQ(k->Swk.Gwk.Quake_x, 0);
  EXPECT_EQ(k->Swk.Reg.BG3HOFS, 0) << "back at the window's rest offset";
  EXPECT_EQ(k->Gwk.Quake_timer, 30) << "the live quake goes on";
}

// tp_cnt says how many entries of tp_no are in use. With 2, slots 3 and 7 are released, and slot 9
// keeps its flag because it is past the count.
TEST_F(SaveFiles, TheCrossExaminationStepReleasesItsTouchSlotsInTheSnapshotNotInPlay) {
  SnapshotAt(4, 3);
  auto& r = k->Swk.SwWk.Rtn[2];
  r.tp_cnt = 2;
  r.tp_no = {3, 7, 9};
  // Both assignments belong to the loop through the comma, so the snapshot and the live work start
  // with the same three slots taken.
  for (int slot : {3, 7, 9}) k->Swk.TpWk.TpCheckInfo[slot].flag = 1, k->TpWk.TpCheckInfo[slot].flag = 1;
  ASSERT_TRUE(k->SaveCommon());
  for (int slot : {3, 7, 9}) EXPECT_EQ(k->TpWk.TpCheckInfo[slot].flag, 1) << "live slot " << slot;
  k->Swk.Clear();
  k->LoadCommon();
  EXPECT_EQ(k->Swk.TpWk.TpCheckInfo[3].flag, 0);
  EXPECT_EQ(k->Swk.TpWk.TpCheckInfo[7].flag, 0);
  EXPECT_EQ(k->Swk.TpWk.TpCheckInfo[9].flag, 1) << "past tp_cnt";
  EXPECT_EQ(k->Swk.SwWk.Rtn[2].tp_cnt, 0);
  EXPECT_EQ(k->Swk.SwWk.busy, 3);
}

// Language 1 picks entry 1 of both arrays, and entry 0 must stay at zero. Save_first_flag is set
// by a save of either kind, while save_info depends on the live Rno_3: 0 gives 1 and 1 gives 0.
TEST_F(SaveFiles, AManualSaveSetsTheSaveFlagsOfTheCurrentLanguage) {
  k->Gwk.Language_flag = 1;
  SnapshotAt(5);
  k->Gwk.Rno_3 = 0;
  ASSERT_TRUE(k->SaveCommon());
  EXPECT_EQ(k->Save_sys.Save_first_flag, (std::array<std::uint8_t, 2>{0, 1}));
  EXPECT_EQ(k->Save_sys.save_info, (std::array<std::uint8_t, 2>{0, 1})) << "saved during play";
  // The stack and the top routine are set up again so that the second save starts from the same
  // snapshot as the first.
  SnapshotAt(5);
  k->Gwk.Rno_3 = 1;
  ASSERT_TRUE(k->SaveCommon());
  EXPECT_EQ(k->Save_sys.save_info[1], 0) << "saved at an episode's end";
  auto k2 = kxtest::MakeEngine();
  ASSERT_TRUE(k2->ReadSaveSystem());
  EXPECT_EQ(k2->Save_sys.Save_first_flag[1], 1);
}

// Both flag arrays have two entries, so language 2 has no slot. The save itself must still
// succeed, Get_save_info must answer 0, and dm00 is watched for a write that strays out of the
// arrays.
TEST_F(SaveFiles, ALanguagePastTheFlagSlotsSavesWithoutTouchingThem) {
  k->Gwk.Language_flag = 2;
  k->Save_sys.dm00 = {0, 0, 0};
  SnapshotAt(5);
  EXPECT_TRUE(k->SaveCommon());
  EXPECT_EQ(k->Save_sys.Save_first_flag, (std::array<std::uint8_t, 2>{0, 0}));
  EXPECT_EQ(k->Save_sys.save_info, (std::array<std::uint8_t, 2>{0, 0}));
  EXPECT_EQ(k->Save_sys.dm00, (std::array<std::uint8_t, 3>{0, 0, 0}));
  EXPECT_EQ(k->Get_save_info(), 0);
}

// The system file exists afterwards and the common one does not, so a system write must have got
// through while the common write failed. The flags on disk may not promise a save that is missing.
TEST_F(SaveFiles, AFailedFirstCommonWriteLeavesTheSystemFileSayingNoSave) {
  k->Gwk.Language_flag = 0;
  SnapshotAt(5);
  int creates = 0;
  // The counter goes up only at Create steps, and just the second of them fails. Any file created
  // after that is written normally.
  k->saveWriteFault = [&creates](plat::WriteStep s) { return s == plat::WriteStep::Create && ++creates == 2 ? ENOSPC : 0; };
  kxtest::ErrorLogCapture log;
  EXPECT_FALSE(k->SaveCommon());
  EXPECT_FALSE(Korvex::IsCommonLoadDataExists());
  EXPECT_EQ(k->Swk.SwWk.stack, 2) << "the snapshot is back for a retry";
  ASSERT_TRUE(fs::exists(Korvex::FilePath_System()));
  // The flags are read by another engine because the question is what the file says, not what this
  // engine remembers.
  auto k2 = kxtest::MakeEngine();
  ASSERT_TRUE(k2->ReadSaveSystem());
  EXPECT_EQ(k2->Save_sys.save_info[0], 0);
  EXPECT_EQ(k2->Save_sys.Save_first_flag[0], 0);
  EXPECT_EQ(reported, std::vector<AppErrorType>{AppErrorType::LackOfLocalStorage});
}

// Two ways of reading are compared: a load fills Swk, while a preview returns a global work of its
// own.
TEST_F(SaveFiles, LoadsReplaceTheSaveWorkWholeAndPreviewsReadASeparateOne) {
  SnapshotAt(5);
  k->Swk.Gwk.Scenario = 7;
  k->Swk.Gwk.Room = 12;
  ASSERT_TRUE(k->SaveCommon());
  // The automatic file is written directly from the save work, so no worker thread takes part in
  // this test.
  ASSERT_TRUE(k->WriteSaveWork(Korvex::SerializeSaveWork(k->Swk), Korvex::FilePath_Auto()));
  EXPECT_TRUE(Korvex::IsAutoLoadDataExists());
  // Scenario is 0 from here on, which makes it visible if the preview writes 7 into the save work.
  k->Swk.Clear();
  const auto preview = k->GetLoadCommonGwk();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->Scenario, 7);
  EXPECT_EQ(k->Swk.Gwk.Scenario, 0) << "a preview leaves the save work alone";
  k->LoadAuto();
  EXPECT_EQ(k->Swk.Gwk.Room, 12);
  EXPECT_EQ(k->Swk.SwWk.stack, 3);
}

// Missing files are an ordinary case for loads, previews and the date text, which then answer with
// no change, a null pointer and an empty string. The direct ReadSaveWork is stricter and throws
// with ENOENT.
TEST_F(SaveFiles, WithoutFilesLoadsChangeNothingAndPreviewsAreNone) {
  k->Swk.Gwk.Scenario = 4;
  k->LoadCommon();
  k->LoadAuto();
  EXPECT_EQ(k->Swk.Gwk.Scenario, 4);
  EXPECT_EQ(k->GetLoadCommonGwk(), nullptr);
  EXPECT_EQ(k->GetLoadAutoGwk(), nullptr);
  EXPECT_FALSE(Korvex::IsCommonLoadDataExists());
  EXPECT_EQ(k->CommonDataDateString(), "");
  try {
    (void)k->ReadSaveWork();
    FAIL();
  } catch (const plat::IoError& e) {
    EXPECT_EQ(e.Errno(), ENOENT);
  }
}

// Reading a record is all or nothing: if it fails near the end, none of the fields read before may
// show in Swk.
TEST_F(SaveFiles, ADamagedSaveNeverHalfLoadsIntoTheSaveWork) {
  SnapshotAt(5);
  k->Swk.Gwk.Scenario = 9;
  const Bytes good = Korvex::SerializeSaveWork(k->Swk);
  Bytes damaged = good;
  // Cutting the very last byte lets nearly the whole record be read before the failure, the
  // hardest case for leaving Swk unchanged.
  damaged.resize(good.size() - 1);
  // The live value 2 differs from the 9 in the bytes, so even a partial load would be noticed.
  k->Swk.Gwk.Scenario = 2;
  EXPECT_THROW(k->DeserializeSaveWork(damaged), SaveFormatError);
  EXPECT_EQ(k->Swk.Gwk.Scenario, 2);
  // WriteSaveWork does not look at the contents, so the file is enciphered and packed correctly
  // and fails only when the record is read.
  ASSERT_TRUE(k->WriteSaveWork(damaged, Korvex::FilePath_Data()));
  EXPECT_THROW(k->LoadCommon(), SaveFormatError);
  EXPECT_THROW((void)k->GetLoadCommonGwk(), SaveFormatError);
  EXPECT_EQ(k->Swk.Gwk.Scenario, 2);
  // The whole bytes still load after the failures, so a refused record does not block a later good
  // one.
  k->DeserializeSaveWork(good);
  EXPECT_EQ(k->Swk.Gwk.Scenario, 9);
}

// A readable record of another type gives a null pointer, but bytes that are damaged throw. A
// caller has to be ready for both.
TEST_F(SaveFiles, AnotherRootRecordGivesNoSeparateSaveWork) {
  EXPECT_EQ(Korvex::GetDeserializeSaveWork(Korvex::SerializeSaveWork(k->Save_sys)), nullptr);
  EXPECT_NE(Korvex::GetDeserializeSaveWork(Korvex::SerializeSaveWork(k->Swk)), nullptr);
  EXPECT_THROW((void)Korvex::GetDeserializeSaveWork(Bytes{'K', 'X'}), SaveFormatError) << "damage is no other kind";
}

// A calendar date in plain numbers, the language whose pattern applies, and the text expected for
// it.
struct DateCase {
  const char* name;
  int language;
  int year, month, day, hour, minute, second;
  const char* text;
};

class SlotDate : public SaveFiles, public testing::WithParamInterface<DateCase> {};

TEST_P(SlotDate, FollowsTheLanguagesPattern) {
  const auto& c = GetParam();
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so December 2026 becomes 126 and 11.
  t.tm_year = c.year - 1900, t.tm_mon = c.month - 1, t.tm_mday = c.day;
  t.tm_hour = c.hour, t.tm_min = c.minute, t.tm_sec = c.second;
  k->Gwk.Language_flag = static_cast<std::uint8_t>(c.language);
  // The simulated host's wall clock is in UTC.
  EXPECT_EQ(k->StringDateFormat(timegm(&t)), c.text);
}

// Language 1 writes the day without padding, as in "Jan. 3", and puts a dot even after "May";
// language 0 pads month and day to two digits. Both pad the time and set two spaces before it.
INSTANTIATE_TEST_SUITE_P(Cases, SlotDate,
                         testing::Values(DateCase{"english_december", 1, 2026, 12, 17, 9, 5, 3, "Dec. 17, 2026  09:05:03"},
                                         DateCase{"slashes_december", 0, 2026, 12, 17, 9, 5, 3, "2026/12/17  09:05:03"},
                                         DateCase{"english_january", 1, 2026, 1, 3, 14, 7, 9, "Jan. 3, 2026  14:07:09"},
                                         DateCase{"slashes_january", 0, 2026, 1, 3, 14, 7, 9, "2026/01/03  14:07:09"},
                                         DateCase{"english_midnight", 1, 2030, 5, 31, 0, 0, 0, "May. 31, 2030  00:00:00"}),
                         [](const testing::TestParamInfo<DateCase>& i) { return std::string(i.param.name); });

TEST_F(SaveFiles, TheDateTextsUseTheHostsClockAndTheFilesTimes) {
  // The slash pattern has a fixed width, which the length check further down relies on.
  k->Gwk.Language_flag = 0;
  EXPECT_EQ(k->NowDataDateString(), "2026/01/01  00:00:00") << "the simulated start";
  SnapshotAt(5);
  ASSERT_TRUE(k->SaveCommon());
  // This text is built from the file's own time, which the simulated clock does not set, so only
  // its shape is checked. The date takes the first ten characters, so the two spaces are at index
  // 10.
  const std::string d = k->CommonDataDateString();
  EXPECT_EQ(d.size(), std::string("2026/01/01  00:00:00").size()) << d;
  EXPECT_EQ(d.substr(10, 2), "  ");
}

}  // namespace
