// kx_mesasm: assembles script sources into the message file "mes_all".
//   kx_mesasm OUT SOURCE... [--key-file FILE]
//   kx_mesasm --list-opcodes | --help
// Beside OUT it writes OUT.names, the message and label names the file does not keep, which
// kx_mesdis reads back. The blocks are enciphered with this build's message key (KX_CRYPT_KEY_MESSAGE in the
// environment still wins) or the key string in FILE. Errors and warnings name the source
// file and line; docs/SCRIPTS.md describes the source format.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/framework/client_define.h"
#include "platform/fs.h"
#include "script/opcode_info.h"
#include "script/toolchain/mes_assembler.h"
#include "script/toolchain/mes_disassembler.h"

namespace {

void Usage(std::FILE* to) {
  std::fprintf(to,
               "usage: kx_mesasm OUT SOURCE... [--key-file FILE]\n"
               "       kx_mesasm --list-opcodes\n"
               "       kx_mesasm --help\n");
}

void ListOpcodes() {
  std::printf("# number  name  argument words\n");
  for (int op = 0; op < kx::script::kOpcodeCount; ++op) {
    const auto& info = kx::script::kOpcodeInfo[static_cast<std::size_t>(op)];
    std::printf("0x%02x  %-24.*s %u\n", op, static_cast<int>(info.name.size()), info.name.data(),
                static_cast<unsigned>(info.args));
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, key = ClientDefine::KeyMessage();
  std::vector<std::string> sources;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      Usage(stdout);
      return 0;
    }
    if (a == "--list-opcodes") {
      ListOpcodes();
      return 0;
    }
    if (a == "--key-file" && i + 1 < argc) {
      std::ifstream in(argv[++i]);
      if (!in || !std::getline(in, key)) {
        std::fprintf(stderr, "kx_mesasm: cannot read the key file %s\n", argv[i]);
        return 2;
      }
      if (!key.empty() && key.back() == '\r') key.pop_back();
    } else if (a.size() > 1 && a[0] == '-') {
      std::fprintf(stderr, "kx_mesasm: unknown option %s\n", a.c_str());
      Usage(stderr);
      return 2;
    } else if (out.empty()) {
      out = a;
    } else {
      sources.push_back(a);
    }
  }
  if (out.empty() || sources.empty()) {
    Usage(stderr);
    return 2;
  }
  try {
    kx::script::MesAssembler assembler;
    for (const auto& s : sources) {
      std::ifstream in(s, std::ios::binary);
      if (!in) throw std::runtime_error("cannot read " + s);
      std::stringstream text;
      text << in.rdbuf();
      assembler.AddSource(s, text.str());
    }
    const auto set = assembler.Build();
    for (const auto& w : assembler.Warnings()) std::fprintf(stderr, "%s\n", w.c_str());
    plat::WriteFileAtomic(out, kx::script::EncodeMessageFile(set, key));
    // The names the file does not keep, for kx_mesdis.
    plat::WriteFileAtomic(out + kx::script::NAMES_FILE_SUFFIX, assembler.NamesText());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kx_mesasm: %s\n", e.what());
    return 1;
  }
}
