#include "app/framework/app_error.h"

#include <cerrno>

#include "platform/fs.h"
#include "platform/host.h"
#include "platform/log.h"

namespace {

// Installed by the application core of one run.
struct Reporter {
  std::function<void(AppErrorType)> report;
};

}  // namespace

const char* AppErrorTypeName(AppErrorType type) {
  switch (type) {
    case AppErrorType::None: return "None";
    case AppErrorType::Fatal: return "Fatal";
    case AppErrorType::LackOfLocalStorage: return "LackOfLocalStorage";
  }
  return "Fatal";
}

AppErrorType ClassifyStorageFailure(const std::exception& failure) {
  const auto* io = dynamic_cast<const plat::IoError*>(&failure);
  if (io == nullptr) return AppErrorType::Fatal;
  switch (io->Errno()) {
    case ENOSPC:  // storage full
    case EDQUOT:  // the user's share of it full
    case EFBIG:   // the file-size limit of the run reached
    case EIO:     // the medium failed
    case EROFS:   // the storage is mounted read-only: nothing can be kept
      return AppErrorType::LackOfLocalStorage;
    default:
      return AppErrorType::Fatal;
  }
}

void SetAppErrorReporter(std::function<void(AppErrorType)> reporter) {
  plat::Host::Instance().Local<Reporter>().report = std::move(reporter);
}

void ReportAppError(AppErrorType type) {
  // A copy: the reporter may install another.
  std::function<void(AppErrorType)> report;
  if (plat::Host::HasInstance()) report = plat::Host::Instance().Local<Reporter>().report;
  if (report) {
    report(type);
  } else {
    plat::LogError(std::string("application error ") + AppErrorTypeName(type) + " with no reporter installed");
  }
}
