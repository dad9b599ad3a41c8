// The save files: their paths, writes and reads, the boot reads, the manual save, the loads
// and the slot dates.
#include <chrono>
#include <filesystem>

#include "app/framework/app_error.h"
#include "app/framework/client_define.h"
#include "app/framework/tln_encrypt_helper.h"
#include "engine/korvex.h"
#include "engine/quake_off.h"
#include "engine/save/reentry_rewrite.h"
#include "engine/save/resume_check.h"
#include "engine/save/save_date.h"
#include "engine/save/save_file.h"
#include "engine/save/serial_reader.h"
#include "platform/fs.h"
#include "platform/log.h"

namespace {
namespace fs = std::filesystem;
using kx::serial::SaveFormatError;
using kx::serial::SaveFormatErrorKind;

std::string SavePath(const char* name) {
  return (fs::path(ClientDefine::SaveDataDirPath()) / TellunTln::IO::TlnEncryptHelper::ToHashKey(name)).string();
}

template <class T>
std::unique_ptr<T> Deserialize(const kx::save::Bytes& s) {
  return kx::serial::Deserialize<T>(s);
}

// A save work the game can resume; else refused like a damaged file (its backup is tried).
std::unique_ptr<Korvex::SAVE_WK> ResumableWork(const Korvex& k, std::span<const std::uint8_t> s) {
  auto w = kx::serial::Deserialize<Korvex::SAVE_WK>(s);
  kx::save::CheckResumable(*w, Korvex::GAME_PROC_NUM, Korvex::SUB_WINDOW_PROC_NUM, {k.MesNum.pac_num, &k.mes_info});
  return w;
}

std::unique_ptr<Korvex::SAVE_WK> ReadWorkFile(const Korvex& k, const std::string& path) {
  auto r = kx::save::ReadSaveFile(path, [&k](const kx::save::Bytes& b) { return ResumableWork(k, b); });
  return r ? std::move(*r) : nullptr;
}

// The record of the file, its backup's when the file cannot be read; null when absent.
template <class T>
std::unique_ptr<T> ReadRecordFile(const std::string& path) {
  auto r = kx::save::ReadSaveFile(path, &Deserialize<T>);
  return r ? std::move(*r) : nullptr;
}

std::string DateOfFile(const Korvex& k, const std::string& path) {
  std::error_code ec;
  const auto written = fs::last_write_time(path, ec);
  if (ec) return {};
  const auto sys = std::chrono::file_clock::to_sys(written);
  return k.StringDateFormat(std::chrono::system_clock::to_time_t(
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(sys)));
}
}  // namespace

std::string Korvex::FilePath_System() { return SavePath("save-sys"); }
std::string Korvex::FilePath_Data() { return SavePath("savedata"); }
std::string Korvex::FilePath_Auto() { return SavePath("saveauto"); }
std::string Korvex::FilePath_Option() { return SavePath("saveoption"); }

void Korvex::CreateDirectory() {
  plat::CreateDirectories(ClientDefine::SaveDataDirPath());
  for (const std::string& path : {FilePath_System(), FilePath_Data(), FilePath_Auto(), FilePath_Option()})
    kx::save::RemoveWriteLeftovers(path);
}

bool Korvex::WriteSaveWork(std::span<const std::uint8_t> serial, const std::string& path) {
  try {
    kx::save::WriteSaveFile(serial, path, saveWriteFault);
    return true;
  } catch (const std::exception& e) {
    ReportSaveWriteFailure(path, e);
    return false;
  }
}

void Korvex::ReportSaveWriteFailure(const std::string& path, const std::exception& failure) {
  plat::LogError(std::string("cannot write ") + path + ": " + failure.what());
  ReportAppError(ClassifyStorageFailure(failure));
}

Korvex::SaveBytes Korvex::ReadSaveWork(const std::string& path) const {
  auto s = kx::save::ReadSaveFile(path, [](const kx::save::Bytes& b) { return b; });
  if (!s) throw plat::IoError(path + ": no such file", ENOENT);
  return std::move(*s);
}

bool Korvex::WriteSaveSystem() {
  if (Save_sys.Scenario_enable < Gwk.Scenario_enable) Save_sys.Scenario_enable = Gwk.Scenario_enable;
  return WriteSaveWork(SerializeSaveWork(Save_sys), FilePath_System());
}

bool Korvex::WriteSaveOption() { return WriteSaveWork(SerializeSaveWork(Save_option), FilePath_Option()); }

bool Korvex::ReadSaveSystem() {
  Save_sys.Reset_save_sys();
  if (!fs::exists(FilePath_System())) return WriteSaveSystem();
  const auto s = ReadRecordFile<SAVE_SYS>(FilePath_System());
  if (!s) return WriteSaveSystem();
  s->CopyTo(Save_sys);
  Gwk.Scenario_enable = Save_sys.Scenario_enable;
  return true;
}

bool Korvex::ReadSaveOption() {
  Save_option.Clear();
  if (!fs::exists(FilePath_Option())) return WriteSaveOption();
  const auto o = ReadRecordFile<SAVE_OPTION>(FilePath_Option());
  if (!o) return WriteSaveOption();
  o->CopyTo(Save_option);
  Save_option.ReplaceUnusable();
  return true;
}

bool Korvex::SaveCommon() {
  // The system file describes the saves that exist: a save that is not written leaves its
  // flags as they were, so an older intact save still continues at its page.
  const std::uint8_t infoBefore = Get_save_info();
  const std::uint8_t firstBefore = Save_sys.Get_save_first_flag(Gwk.Language_flag);
  auto keepFlags = [&] {
    Set_save_info(infoBefore);
    Set_save_first_flag(firstBefore);
  };
  const QuakeKeep keep = ActiveWindowKeep();
  // The rewrite changes the snapshot; a failed write gets it back so the player can retry.
  SAVE_WK before;
  Swk.CopyTo(before);
  const bool reenters = kx::save::RewriteForReentry(Swk, kx::save::ReentryUse::ManualSave, STSF_QUAKE_ON,
                                                    [&keep](auto& gwk, auto& reg) { Quake_off(gwk, reg, keep); });
  if (!reenters) {
    plat::LogWarning("no manual save from the sub-window routine on top");
    return false;
  }
  SaveBytes s;
  try {
    s = SerializeSaveWork(Swk);
  } catch (const SaveFormatError& e) {
    plat::LogError(std::string("the snapshot cannot be saved: ") + e.what());
    return false;
  }
  const std::uint8_t info = Gwk.Rno_3 == 0 ? 1 : 0;
  Set_save_info(info);
  Set_save_first_flag(1);
  // A run killed between the two writes leaves only the first one done. A save made during
  // play marks the system file first, so a first save killed there leaves no save data
  // rather than one that restarts its episode; an episode-end save writes its data first.
  if (info == 1) {
    if (!WriteSaveSystem()) {
      keepFlags();
      before.CopyTo(Swk);
      return false;
    }
    if (WriteSaveWork(s, FilePath_Data())) return true;
    keepFlags();
    before.CopyTo(Swk);
    WriteSaveSystem();
    return false;
  }
  if (!WriteSaveWork(s, FilePath_Data())) {
    keepFlags();
    before.CopyTo(Swk);
    return false;
  }
  return WriteSaveSystem();
}

void Korvex::DeserializeSaveWork(std::span<const std::uint8_t> serial) { ResumableWork(*this, serial)->CopyTo(Swk); }

std::unique_ptr<Korvex::SAVE_WK> Korvex::GetDeserializeSaveWork(std::span<const std::uint8_t> serial) {
  try {
    return kx::serial::Deserialize<SAVE_WK>(serial);
  } catch (const SaveFormatError& e) {
    if (e.kind() == SaveFormatErrorKind::WrongType) return nullptr;
    throw;
  }
}

void Korvex::LoadCommon() {
  if (auto w = ReadWorkFile(*this, FilePath_Data())) w->CopyTo(Swk);
}

void Korvex::LoadAuto() {
  if (auto w = ReadWorkFile(*this, FilePath_Auto())) w->CopyTo(Swk);
}

std::unique_ptr<Korvex::SaveGwk> Korvex::GetLoadCommonGwk() const {
  auto w = ReadWorkFile(*this, FilePath_Data());
  if (!w) return nullptr;
  return w->Gwk.Clone();
}

std::unique_ptr<Korvex::SaveGwk> Korvex::GetLoadAutoGwk() const {
  auto w = ReadWorkFile(*this, FilePath_Auto());
  if (!w) return nullptr;
  return w->Gwk.Clone();
}

bool Korvex::IsCommonLoadDataExists() { return fs::exists(FilePath_Data()); }
bool Korvex::IsAutoLoadDataExists() { return fs::exists(FilePath_Auto()); }

std::string Korvex::CommonDataDateString() const { return DateOfFile(*this, FilePath_Data()); }
std::string Korvex::AutoDataDateString() const { return DateOfFile(*this, FilePath_Auto()); }
std::string Korvex::NowDataDateString() const { return StringDateFormat(kx::save::NowTime()); }

std::string Korvex::StringDateFormat(std::time_t time) const {
  return kx::save::StringDateFormat(kx::save::ToLocalTime(time), Gwk.Language_flag != 0);
}
