// kx_crypt: names and enciphers the game's stored files, for building and inspecting them.
//   kx_crypt hash TEXT                      the file name the game gives TEXT
//   kx_crypt encrypt IN OUT [KEY OPTION]    OUT := the cipher text of IN
//   kx_crypt decrypt IN OUT [KEY OPTION]    OUT := the plain text of IN
// The key is never taken from the command line, where other users could read it:
//   --key local-data | keychain | template | message
//                                           a key setting of this build (default local-data;
//                                           KX_CRYPT_KEY_* in the environment still wins)
//   --key-file FILE                         the key string in FILE (one line)
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "app/framework/client_define.h"
#include "app/framework/tln_encrypt_helper.h"
#include "platform/fs.h"

namespace {

using TellunTln::IO::TlnEncryptHelper;

int Usage() {
  std::fprintf(stderr,
               "usage: kx_crypt hash TEXT\n"
               "       kx_crypt encrypt|decrypt IN OUT [--key local-data|keychain|template|message | --key-file FILE]\n");
  return 2;
}

std::optional<std::string> KeyFromOptions(int argc, char** argv, int first) {
  std::string key = ClientDefine::KeyLocalData();
  for (int i = first; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return std::nullopt;
    std::string v = argv[++i];
    if (a == "--key") {
      if (v == "local-data") key = ClientDefine::KeyLocalData();
      else if (v == "keychain") key = ClientDefine::KeyAndroidKeyChain();
      else if (v == "template") key = ClientDefine::TDesKey_Template();
      else if (v == "message") key = ClientDefine::KeyMessage();
      else return std::nullopt;
    } else if (a == "--key-file") {
      std::ifstream in(v);
      if (!in || !std::getline(in, key)) {
        std::fprintf(stderr, "kx_crypt: cannot read the key file %s\n", v.c_str());
        return std::nullopt;
      }
      if (!key.empty() && key.back() == '\r') key.pop_back();
    } else {
      return std::nullopt;
    }
  }
  return key;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string cmd = argv[1];
  try {
    if (cmd == "hash" && argc == 3) {
      std::printf("%s\n", TlnEncryptHelper::ToHashKey(std::string(argv[2])).c_str());
      return 0;
    }
    if ((cmd == "encrypt" || cmd == "decrypt") && argc >= 4) {
      std::optional<std::string> key = KeyFromOptions(argc, argv, 4);
      if (!key) return Usage();
      plat::Bytes in = plat::ReadFile(argv[2], TlnEncryptHelper::MaxDataBytes);
      plat::Bytes out = cmd == "encrypt" ? TlnEncryptHelper::EncryptData(*key, in) : TlnEncryptHelper::DecryptData(*key, in);
      plat::WriteFileAtomic(argv[3], out);
      return 0;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kx_crypt: %s\n", e.what());
    return 1;
  }
  return Usage();
}
