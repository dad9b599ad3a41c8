#pragma once
// The application's error kinds and the classification of storage failures. The
// application core installs the reporter; until then a report is only logged.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "app/framework/enum_helper.h"

enum class AppErrorType : int32_t { None = 0, Fatal = 1, LackOfLocalStorage = 2 };
KX_ENUM_LENGTH(AppErrorType, 3);

// "None", "Fatal", "LackOfLocalStorage": part of the error texts' localisation keys.
const char* AppErrorTypeName(AppErrorType type);

// The lack-of-storage message shown when "AppError_LackOfLocalStorage_Android" has no text.
inline constexpr const char* kLackOfLocalStorageBuiltInText =
    "ローカルストレージ容量が足りません。\n容量を確保して下さい。";
// The fatal error's message when "AppError_Fatal" has no text: its tap restarts the game.
inline constexpr const char* kFatalBuiltInText = "エラーが発生しました。\nタイトルに戻ります。";

// LackOfLocalStorage for a plat::IoError whose errno says the storage itself cannot take
// the data (ENOSPC, EDQUOT, EIO, EROFS); Fatal for any other failure, including a missing
// folder, a refused access and damaged data.
AppErrorType ClassifyStorageFailure(const std::exception& failure);

// The reporter of the running host's run (throws std::logic_error when no host runs).
void SetAppErrorReporter(std::function<void(AppErrorType)> reporter);
// To the running host's reporter; logged only when there is none, or no host runs.
void ReportAppError(AppErrorType type);
