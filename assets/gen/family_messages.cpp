// The message file "_Message/mes_all": every script source in src/messages, assembled in
// name order and enciphered with this build's message key.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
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
    const auto file = kx::script::EncodeMessageFile(assembler.Build(), ClientDefine::KeyMessage());
    ctx.Pack().Add("_Message/mes_all", plat::AssetKind::Message, "_Message/mes_all.bin", file);
  });
}

}  // namespace

KXGEN_FAMILY("messages", QueueMessages);

}  // namespace kxgen
