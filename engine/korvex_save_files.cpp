// The save-file paths and the boot's reads and writes of the system and option saves.
#include <filesystem>

#include "app/framework/app_error.h"
#include "app/framework/client_define.h"
#include "app/framework/corrupt_data_error.h"
#include "app/framework/tln_encrypt_helper.h"
#include "engine/interim_save_record_file.h"
#include "engine/korvex.h"
#include "platform/fs.h"
#include "platform/log.h"

namespace {
using kx::interim_save::ReadRecordFile;
using kx::interim_save::RecordField;
using kx::interim_save::WriteRecordFile;
namespace fs = std::filesystem;

std::string SavePath(const char* name) {
  return (fs::path(ClientDefine::SaveDataDirPath()) / TellunTln::IO::TlnEncryptHelper::ToHashKey(name)).string();
}

double ToDouble(const PackValue& v) {
  if (auto* d = std::get_if<double>(&v.v)) return *d;
  return PackToInt32(v);
}

bool WriteReported(const std::string& path, const char* type, const PackArray& fields) {
  try {
    WriteRecordFile(path, type, fields);
    return true;
  } catch (const std::exception& e) {
    plat::LogError(std::string("cannot write ") + path + ": " + e.what());
    ReportAppError(ClassifyStorageFailure(e));
    return false;
  }
}
}  // namespace

std::string Korvex::FilePath_System() { return SavePath("save-sys"); }
std::string Korvex::FilePath_Data() { return SavePath("savedata"); }
std::string Korvex::FilePath_Auto() { return SavePath("saveauto"); }
std::string Korvex::FilePath_Option() { return SavePath("saveoption"); }

void Korvex::CreateDirectory() { plat::CreateDirectories(ClientDefine::SaveDataDirPath()); }

bool Korvex::WriteSaveSystem() {
  if (Save_sys.Scenario_enable < Gwk.Scenario_enable) Save_sys.Scenario_enable = Gwk.Scenario_enable;
  return WriteReported(FilePath_System(), "Korvex.SAVE_SYS",
                       {PackArray{"Check_sum", static_cast<int64_t>(Save_sys.Check_sum)},
                        PackArray{"Scenario_enable", static_cast<int>(Save_sys.Scenario_enable)}});
}

bool Korvex::WriteSaveOption() {
  const auto& o = Save_option;
  return WriteReported(FilePath_Option(), "Korvex.SAVE_OPTION",
                       {PackArray{"Check_sum", static_cast<int64_t>(o.Check_sum)},
                        PackArray{"bgm_volume", static_cast<double>(o.bgm_volume)},
                        PackArray{"se_volume", static_cast<double>(o.se_volume)},
                        PackArray{"vibration_flag", o.vibration_flag}, PackArray{"skip_flag", o.skip_flag},
                        PackArray{"fps", static_cast<int>(o.fps)}});
}

bool Korvex::ReadSaveSystem() {
  Save_sys.Clear();
  if (!fs::exists(FilePath_System())) return WriteSaveSystem();
  const PackArray f = ReadRecordFile(FilePath_System(), "Korvex.SAVE_SYS");
  SAVE_SYS s;
  s.Check_sum = static_cast<uint32_t>(PackToInt32(RecordField(f, "Check_sum")));
  const int32_t enable = PackToInt32(RecordField(f, "Scenario_enable"));
  if (enable < 0 || enable > 0xFF) throw TellunTln::IO::CorruptDataError("Scenario_enable out of range");
  s.Scenario_enable = static_cast<uint8_t>(enable);
  Save_sys = s;
  Gwk.Scenario_enable = Save_sys.Scenario_enable;
  return true;
}

bool Korvex::ReadSaveOption() {
  Save_option.Clear();
  if (!fs::exists(FilePath_Option())) return WriteSaveOption();
  const PackArray f = ReadRecordFile(FilePath_Option(), "Korvex.SAVE_OPTION");
  SAVE_OPTION o;
  o.Check_sum = static_cast<uint32_t>(PackToInt32(RecordField(f, "Check_sum")));
  o.bgm_volume = static_cast<float>(ToDouble(RecordField(f, "bgm_volume")));
  o.se_volume = static_cast<float>(ToDouble(RecordField(f, "se_volume")));
  o.vibration_flag = PackToBoolean(RecordField(f, "vibration_flag"));
  o.skip_flag = PackToBoolean(RecordField(f, "skip_flag"));
  o.fps = PackToInt32(RecordField(f, "fps"));
  Save_option = o;
  return true;
}
