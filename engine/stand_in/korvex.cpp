/*
 * Keeps the system and option saves on disk and carries the engine's timer, reboot, pause and
 * touch lock entry points. Each read first resets its record to defaults; a missing file is then
 * created through the matching write, and an existing one is parsed into a local record that
 * replaces the member only once every field has converted. A failed write is logged, reported and
 * returned as false, while errors met in reading an existing file go on to the caller.
 */
#include "engine/stand_in/korvex.h"

#include <filesystem>

#include "app/framework/app_error.h"
#include "app/framework/client_define.h"
#include "app/framework/engine_touch_lock.h"
#include "app/framework/tln_encrypt_helper.h"
#include "engine/stand_in/save_record_file.h"
#include "platform/fs.h"
#include "platform/log.h"

namespace {
using kx::stand_in::ReadRecordFile;
using kx::stand_in::RecordField;
using kx::stand_in::WriteRecordFile;
namespace fs = std::filesystem;

// The name on disk is the hash key of the given name, so changing a name makes the engine look for
// a different file.
std::string SavePath(const char* name) {
  return (fs::path(ClientDefine::SaveDataDirPath()) / TellunTln::IO::TlnEncryptHelper::ToHashKey(name)).string();
}

// Anything not held as a double goes through PackToInt32, so a volume held as a whole number is
// accepted too.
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

Korvex::Korvex(NitroGraphic2D*, NitroGraphic2D*, NitroGraphic3D*, plat::render::Camera*)
    : blockTouches([this](bool held) { touchesBlocked_ = held; }) {
  // The lock is given the address of a member whose callback captures this, so the engine must
  // detach it before it goes away.
  EngineTouchLock::Attach(&blockTouches);
}

Korvex::~Korvex() {
  // At shutdown the host may already be gone; the detach is then left out.
  if (plat::Host::HasInstance()) EngineTouchLock::Detach(&blockTouches);
}

std::string Korvex::FilePath_System() { return SavePath("save-sys"); }
std::string Korvex::FilePath_Option() { return SavePath("saveoption"); }

void Korvex::CreateDirectory() { plat::CreateDirectories(ClientDefine::SaveDataDirPath()); }

bool Korvex::WriteSaveSystem() {
  // The saved value only rises: 32 on record stays 32 when Gwk has 16, and becomes 48 when Gwk has
  // 48.
  if (Save_sys.Scenario_enable < Gwk.Scenario_enable) Save_sys.Scenario_enable = Gwk.Scenario_enable;
  return WriteReported(FilePath_System(), "Korvex.SAVE_SYS",
                       {PackArray{"Check_sum", static_cast<int64_t>(Save_sys.Check_sum)},
                        PackArray{"Scenario_enable", static_cast<int>(Save_sys.Scenario_enable)}});
}

// ReadSaveOption looks the fields up by these names, so the two lists must change together.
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
  // With no file yet, the defaults are written, raised to Gwk's value if that is higher; Gwk
  // itself is not changed.
  if (!fs::exists(FilePath_System())) return WriteSaveSystem();
  const PackArray f = ReadRecordFile(FilePath_System(), "Korvex.SAVE_SYS");
  SAVE_SYS s;
  s.Check_sum = static_cast<uint32_t>(PackToInt32(RecordField(f, "Check_sum")));
  const int32_t enable = PackToInt32(RecordField(f, "Scenario_enable"));
  if (enable < 0 || enable > 0xFFFF) throw TellunTln::IO::CorruptDataError("Scenario_enable out of range");
  s.Scenario_enable = static_cast<uint16_t>(enable);
  Save_sys = s;
  // The file's value replaces the one in Gwk, even a higher one.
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

void Korvex::NitroMain() { ++Gwk.System_timer; }

// Clear resets the whole of Gwk, so the language and the old Rno_0 are taken out first. An old
// Rno_0 of 0 or 14 restarts at 0, with Rno_1 set to 4 after 14; any other value, such as 5,
// restarts at 1.
void Korvex::Reboot() {
  const uint8_t language = Gwk.Language_flag;
  const uint8_t rno0 = Gwk.Rno_0;
  Gwk.Clear();
  Gwk.Language_flag = language;
  if (rno0 == 0 || rno0 == 14) {
    Gwk.Rno_0 = 0;
    if (rno0 == 14) Gwk.Rno_1 = 4;
  } else {
    Gwk.Rno_0 = 1;
  }
}

void Korvex::OnAppPaused(bool paused) { AppPausedEvent.Invoke(paused); }
