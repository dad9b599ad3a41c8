/*
 * Runs the command-line tool as a separate process and compares its results with the library's.
 * Files that the tool enciphers are read back through TlnEncryptHelper, so tool and game must
 * agree on key, padding and format. The exit status is 0 for success, 1 for damaged input and 2
 * for wrong usage.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/framework/client_define.h"
#include "app/framework/tln_encrypt_helper.h"
#include "platform/fs.h"
#include "tests/support/temp_dir.h"

namespace {

using TellunTln::IO::TlnEncryptHelper;

// Runs the tool; answers its exit status and standard output.
std::pair<int, std::string> RunTool(const std::string& args) {
  // A shell splits the command, so the paths in args must not contain spaces. Error output is
  // joined to the normal output so that tests can look for messages in it.
  std::string cmd = std::string(KX_CRYPT_TOOL) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[256];
  while (p != nullptr && std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
  // pclose waits for the tool and gives its wait status, not its exit code. A tool ended by a
  // signal, or one that could not be started, is answered as -1.
  int status = p != nullptr ? pclose(p) : -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(KxCrypt, HashPrintsTheFileNameTheGameGivesAText) {
  EXPECT_EQ(RunTool("hash savedata"), std::make_pair(0, std::string("260416f5f10acce142336b72d8c43ebf\n")));
}

TEST(KxCrypt, EnciphersAndDeciphersWithTheBuildsKeyOrAKeyFile) {
  kxtest::TempDir dir;
  plat::WriteFileAtomic(dir / "plain", std::string("local data bytes"));
  ASSERT_EQ(RunTool("encrypt " + (dir / "plain").string() + " " + (dir / "cipher").string()).first, 0);
  // Without --key-file the tool uses the build's local data key.
  EXPECT_EQ(TlnEncryptHelper::ReadFromFile(ClientDefine::KeyLocalData(), dir / "cipher"), plat::ReadFile(dir / "plain"));

  // The line end is not part of the key: the result is read back below with "file key".
  plat::WriteFileAtomic(dir / "key", std::string("file key\n"));
  const std::string keyOpt = " --key-file " + (dir / "key").string();
  ASSERT_EQ(RunTool("encrypt " + (dir / "plain").string() + " " + (dir / "c2").string() + keyOpt).first, 0);
  EXPECT_EQ(TlnEncryptHelper::ReadFromFile("file key", dir / "c2"), plat::ReadFile(dir / "plain"));
  ASSERT_EQ(RunTool("decrypt " + (dir / "c2").string() + " " + (dir / "back").string() + keyOpt).first, 0);
  EXPECT_EQ(plat::ReadFile(dir / "back"), plat::ReadFile(dir / "plain"));
}

TEST(KxCrypt, ADamagedFileIsReportedAsCorruptData) {
  kxtest::TempDir dir;
  plat::Bytes c = TlnEncryptHelper::EncryptData(ClientDefine::KeyLocalData(), plat::Bytes(20, 7));
  // 20 bytes encipher to 24, and dropping one leaves an incomplete last block.
  c.pop_back();
  plat::WriteFileAtomic(dir / "damaged_cipher_truncated.bin", c);
  auto [status, out] = RunTool("decrypt " + (dir / "damaged_cipher_truncated.bin").string() + " " + (dir / "out").string());
  EXPECT_EQ(status, 1);
  EXPECT_NE(out.find("corrupt data"), std::string::npos) << out;
  // A failed decipher leaves no output file behind, not even an empty one.
  EXPECT_FALSE(std::filesystem::exists(dir / "out"));
  EXPECT_EQ(RunTool("encrypt a b --key unknown").first, 2);
}

}  // namespace
