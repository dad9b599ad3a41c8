/*
 * Checks how a failure during storage work is sorted into an AppErrorType. An IoError is judged by
 * the errno it carries, while the two other exceptions tried come out as Fatal. The text of each
 * type's name is pinned as well.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "app/framework/app_error.h"
#include "app/framework/corrupt_data_error.h"
#include "platform/fs.h"

namespace {

TEST(ClassifyStorageFailure, OnlyAStorageThatCannotTakeTheDataIsLackOfStorage) {
  // A full disk or quota, a failing device and a read-only file system count as lack of storage.
  // Errors about the path, or about permission to use it, are Fatal.
  const std::pair<int, AppErrorType> cases[] = {
      {ENOSPC, AppErrorType::LackOfLocalStorage}, {EDQUOT, AppErrorType::LackOfLocalStorage},
      {EIO, AppErrorType::LackOfLocalStorage},    {EROFS, AppErrorType::LackOfLocalStorage},
      {ENOENT, AppErrorType::Fatal},              {ENOTDIR, AppErrorType::Fatal},
      {EACCES, AppErrorType::Fatal},              {EPERM, AppErrorType::Fatal},
      {ENAMETOOLONG, AppErrorType::Fatal},        {EISDIR, AppErrorType::Fatal},
  };
  for (auto [err, type] : cases) EXPECT_EQ(ClassifyStorageFailure(plat::IoError("write", err)), type) << err;
  EXPECT_EQ(ClassifyStorageFailure(TellunTln::IO::CorruptDataError("x")), AppErrorType::Fatal);
  EXPECT_EQ(ClassifyStorageFailure(std::invalid_argument("empty key")), AppErrorType::Fatal);
}

TEST(AppErrorType, NamesAreTheLocalisationKeySuffixes) {
  EXPECT_STREQ(AppErrorTypeName(AppErrorType::None), "None");
  EXPECT_STREQ(AppErrorTypeName(AppErrorType::Fatal), "Fatal");
  EXPECT_STREQ(AppErrorTypeName(AppErrorType::LackOfLocalStorage), "LackOfLocalStorage");
}

}  // namespace
