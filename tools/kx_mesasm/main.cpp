// kx_mesasm: assembles script sources into the message file "mes_all".
//   kx_mesasm OUT SOURCE... [--key-file FILE]
// The blocks are enciphered with this build's message key (KX_CRYPT_KEY_MESSAGE in the
// environment still wins) or the key string in FILE. Errors name the source file and line.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/framework/client_define.h"
#include "platform/fs.h"
#include "script/toolchain/mes_assembler.h"

int main(int argc, char** argv) {
  std::string out, key = ClientDefine::KeyMessage();
  std::vector<std::string> sources;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--key-file" && i + 1 < argc) {
      std::ifstream in(argv[++i]);
      if (!in || !std::getline(in, key)) {
        std::fprintf(stderr, "kx_mesasm: cannot read the key file %s\n", argv[i]);
        return 2;
      }
      if (!key.empty() && key.back() == '\r') key.pop_back();
    } else if (out.empty()) {
      out = a;
    } else {
      sources.push_back(a);
    }
  }
  if (out.empty() || sources.empty()) {
    std::fprintf(stderr, "usage: kx_mesasm OUT SOURCE... [--key-file FILE]\n");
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
    plat::WriteFileAtomic(out, kx::script::EncodeMessageFile(assembler.Build(), key));
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kx_mesasm: %s\n", e.what());
    return 1;
  }
}
