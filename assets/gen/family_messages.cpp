// The message file "_Message/mes_all": every script source in src/messages, assembled in
// name order and enciphered with this build's message key. The assembler's warnings are
// printed and fail the build.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/framework/client_define.h"
#include "assets/gen/family.h"
#include "script/toolchain/mes_assembler.h"

namespace kxgen {

namespace {

void QueueMessages(BuildContext& ctx) {
  ctx.Queue([&ctx] {
    std::vector<std::filesystem::path> sources;
    for (const auto& e : std::filesystem::directory_iterator(ctx.Source() / "messages")) {
      if (e.is_regular_file() && e.path().extension() == ".mes") sources.push_back(e.path());
    }
    std::sort(sources.begin(), sources.end());
    kx::script::MesAssembler assembler;
    for (const auto& path : sources) {
      std::ifstream in(path, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      assembler.AddSource((std::filesystem::path("messages") / path.filename()).string(), text.str());
    }
    const auto set = assembler.Build();
    // A warning is a line the window cuts or a glyph it cannot draw: the pack is not made with one.
    for (const auto& w : assembler.Warnings()) std::fprintf(stderr, "%s\n", w.c_str());
    if (!assembler.Warnings().empty())
      throw std::runtime_error(std::to_string(assembler.Warnings().size()) + " warnings in the scripts of " +
                               (ctx.Source() / "messages").string());
    const auto file = kx::script::EncodeMessageFile(set, ClientDefine::KeyMessage());
    ctx.Pack().Add("_Message/mes_all", plat::AssetKind::Message, "_Message/mes_all.bin", file);
  });
}

}  // namespace

KXGEN_FAMILY("messages", QueueMessages);

}  // namespace kxgen
