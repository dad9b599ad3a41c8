// Cell proxy identifiers: engine bit and proxy number of each named proxy.
#include <cstdio>
#include <set>

#include "tables/gen/families.h"
#include "tables/gen/names.h"

namespace kx::tablegen {
namespace {

// Checks the named cell proxies and writes them as 16-bit constants with matching arrays of ids
// and names. Each row's engine and number are combined into one value, which must be unique, as
// the name must be. The loop goes through the whole table gathering errors, and the header is
// written from the saved values only if there were none; the table is then kept in the context.
constexpr std::size_t kProxyCount = 26;
constexpr int kNumbersPerEngine = 16;

}  // namespace

void GenerateCellProxies(GenContext& ctx) {
  auto proxies = ReadTsv(ctx, "cell_proxies.tsv", {"name", "engine", "number"});
  if (!proxies) return;
  bool ok = ctx.ExpectCount(*proxies, "cell proxy identifiers", proxies->rows.size(), kProxyCount);
  std::set<std::string> names;
  std::set<std::int64_t> values;
  std::vector<std::int64_t> value_of;
  for (std::size_t i = 0; i < proxies->rows.size(); ++i) {
    const std::string& name = proxies->At(i, "name");
    auto engine = ParseInt(proxies->At(i, "engine"));
    auto number = ParseInt(proxies->At(i, "number"));
    if (!engine || (*engine != 0 && *engine != 1) || !number || *number < 0 || *number >= kNumbersPerEngine) {
      ctx.RowError(*proxies, i, "engine must be 0 or 1 and number 0 to 15"), ok = false;
      // Keeps value_of level with the rows, since it is indexed by row when writing.
      value_of.push_back(0);
      continue;
    }
    // Neither prefix begins the other, as _ and S differ after GX, so a name cannot pass under the
    // wrong engine.
    const std::string prefix = *engine ? "VRKCELL_PROXY_GXS_" : "VRKCELL_PROXY_GX_";
    if (name.rfind(prefix, 0) != 0 || !IsIdentifier(name)) {
      ctx.RowError(*proxies, i, "a proxy of engine " + std::to_string(*engine) + " is named " + prefix + "..."), ok = false;
    }
    if (!names.insert(name).second) ctx.RowError(*proxies, i, "name repeats: " + name), ok = false;
    // Engine 1 with number 3 gives 0x8000 | 3 = 0x8003; numbers stay below 16, so they never touch
    // bit 15.
    std::int64_t value = (*engine << 15) | *number;
    if (!values.insert(value).second) ctx.RowError(*proxies, i, "value repeats: " + std::to_string(value)), ok = false;
    value_of.push_back(value);
  }
  if (!ok) return;

  HeaderWriter h({"cell_proxies.tsv"}, {"<array>", "<cstdint>", "<string_view>"});
  h.Line("// Bit 15 selects the engine (set: sub engine, upper screen), the low bits the proxy number.");
  for (std::size_t i = 0; i < proxies->rows.size(); ++i) {
    // Six characters and the terminator fit, as the largest value is 0x800F.
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(value_of[i]));
    h.Line("inline constexpr std::uint16_t " + proxies->At(i, "name") + " = " + hex + ";");
  }
  const std::string n = std::to_string(proxies->rows.size());
  h.Line().Line("namespace detail {").Line("// Declaration order.");
  h.Line("inline constexpr std::array<std::uint16_t, " + n + "> kCellProxyIds = {");
  for (std::size_t i = 0; i < proxies->rows.size(); ++i) h.Line("    " + proxies->At(i, "name") + ",");
  h.Line("};");
  h.Line("inline constexpr std::array<std::string_view, " + n + "> kCellProxyNames = {");
  for (std::size_t i = 0; i < proxies->rows.size(); ++i) h.Line("    " + Quote(proxies->At(i, "name")) + ",");
  h.Line("};").Line("}  // namespace detail");
  ctx.Output("cell_proxies_data.h", h.Finish());
  ctx.Keep(std::move(*proxies));
}

}  // namespace kx::tablegen
