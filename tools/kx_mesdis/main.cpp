// kx_mesdis: prints a message file back as kx_mesasm source.
//   kx_mesdis FILE [--key-file FILE]
//   kx_mesdis --help
// The message and label names come back from FILE.names, which kx_mesasm writes beside the
// file. Deciphers with this build's message key (KX_CRYPT_KEY_MESSAGE in the environment still
// wins) or the key string in the key file; every number of the file is checked as the game
// checks it.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/framework/client_define.h"
#include "platform/fs.h"
#include "script/toolchain/mes_disassembler.h"

namespace {

void Usage(std::FILE* to) {
  std::fprintf(to,
               "usage: kx_mesdis FILE [--key-file FILE]\n"
               "       kx_mesdis --help\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::string file, key = ClientDefine::KeyMessage();
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      Usage(stdout);
      return 0;
    }
    if (a == "--key-file" && i + 1 < argc) {
      std::ifstream in(argv[++i]);
      if (!in || !std::getline(in, key)) {
        std::fprintf(stderr, "kx_mesdis: cannot read the key file %s\n", argv[i]);
        return 2;
      }
      if (!key.empty() && key.back() == '\r') key.pop_back();
    } else if (a.size() > 1 && a[0] == '-') {
      std::fprintf(stderr, "kx_mesdis: unknown option %s\n", a.c_str());
      Usage(stderr);
      return 2;
    } else if (file.empty()) {
      file = a;
    } else {
      file.clear();
      break;
    }
  }
  if (file.empty()) {
    Usage(stderr);
    return 2;
  }
  try {
    // The largest file the table of contents can describe is far below this.
    const auto bytes = plat::ReadFile(file, std::size_t{64} << 20);
    // The names kx_mesasm wrote beside the file, when they are there.
    kx::script::SourceNames names;
    const std::string namesFile = file + kx::script::NAMES_FILE_SUFFIX;
    if (std::ifstream in(namesFile, std::ios::binary); in) {
      std::stringstream text;
      text << in.rdbuf();
      names = kx::script::ReadSourceNames(text.str());
    }
    const std::string text = kx::script::Disassemble(kx::script::DecodeMessageFile(bytes, key), names);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kx_mesdis: %s\n", e.what());
    return 1;
  }
}
