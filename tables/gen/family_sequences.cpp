// Cell-animation sequence table: sequence id -> (animation number, parts id).
#include <map>
#include <set>
#include <utility>

#include "tables/gen/families.h"
#include "tables/gen/names.h"

namespace kx::tablegen {
namespace {

// Checks the cell-animation sequence rows against the parts table and writes a header with
// sequence ids, request codes and the lookup arrays. The parts table comes from the context, so
// the family that keeps it must run first. Rows are checked in order, because the numbering rule
// compares a row with the one before it; the parsed numbers are saved by row and used again for
// writing. Sequence ids are row indices, and request codes must lie above them so that the two
// ranges cannot meet.
constexpr std::size_t kSeqCount = 1224;

}  // namespace

void GenerateCellSequences(GenContext& ctx) {
  auto seqs = ReadTsv(ctx, "cell_sequences.tsv", {"seq_id", "name", "seq_no", "parts_id"});
  auto requests = ReadTsv(ctx, "cell_sequence_requests.tsv", {"name", "value"});
  const Tsv* parts = ctx.Table("cell_parts.tsv");
  if (!seqs || !requests || !parts) return;
  bool ok = ctx.ExpectCount(*seqs, "sequence rows", seqs->rows.size(), kSeqCount);
  const std::size_t parts_count = parts->rows.size();

  std::set<std::string> names;
  std::set<std::pair<std::int64_t, std::int64_t>> pairs;
  std::vector<bool> parts_used(parts_count, false);
  std::vector<std::int64_t> seq_no(seqs->rows.size()), parts_id(seqs->rows.size());
  for (std::size_t i = 0; i < seqs->rows.size(); ++i) {
    const std::string& name = seqs->At(i, "name");
    if (seqs->At(i, "seq_id") != std::to_string(i)) ctx.RowError(*seqs, i, "seq_id must be the row index"), ok = false;
    // The length test guards the subtraction: for a name of under four characters size() - 4 would
    // wrap and substr would throw. It also refuses a bare "_SEQ".
    if (!IsIdentifier(name) || name.size() < 5 || name.substr(name.size() - 4) != "_SEQ" || !names.insert(name).second) {
      ctx.RowError(*seqs, i, "name must be a new identifier ending in _SEQ: " + name), ok = false;
    }
    auto no = ParseInt(seqs->At(i, "seq_no"));
    auto p = ParseInt(seqs->At(i, "parts_id"));
    if (!no || *no < 0 || *no > 0xFFFF || !p || *p < 0 || static_cast<std::size_t>(*p) >= parts_count) {
      ctx.RowError(*seqs, i, "seq_no must be 16-bit and parts_id a row of the parts table"), ok = false;
      continue;
    }
    seq_no[i] = *no;
    parts_id[i] = *p;
    parts_used[*p] = true;
    if (!pairs.insert({*p, *no}).second) ctx.RowError(*seqs, i, "(parts_id, seq_no) pair repeats"), ok = false;
    // Fails both when row 0 has another parts id and when a later row has parts id 0.
    if ((*p == 0) != (i == 0)) ctx.RowError(*seqs, i, "parts id 0 belongs to row 0 alone"), ok = false;
    // Within a run of rows of one parts id the animation numbers count up by one; a run
    // starts at 0 or carries on the count of the run before it (the alternating chain blocks).
    if (i > 0 && parts_id[i - 1] == *p) {
      if (*no != seq_no[i - 1] + 1) ctx.RowError(*seqs, i, "seq_no must follow the row before"), ok = false;
    } else if (*no != 0 && (i == 0 || *no != seq_no[i - 1] + 1)) {
      ctx.RowError(*seqs, i, "a run of a parts id starts at seq_no 0 or carries on the previous run"), ok = false;
    }
  }
  // Starts at 1 because the loop above already ties parts id 0 to row 0.
  for (std::size_t p = 1; p < parts_count; ++p) {
    if (!parts_used[p]) ctx.Error(seqs->file, 0, "no row names parts id " + std::to_string(p)), ok = false;
  }
  for (std::size_t i = 0; i < requests->rows.size(); ++i) {
    auto v = ParseInt(requests->At(i, "value"));
    // Request names go into the same set as the sequence names, so a request cannot reuse one. The
    // lowest value allowed is 1224, one past the last row's id of 1223.
    if (!v || *v < static_cast<std::int64_t>(kSeqCount) || *v > 0xFFFF || !names.insert(requests->At(i, "name")).second) {
      ctx.RowError(*requests, i, "a request code is a new name with a 16-bit value past the table"), ok = false;
    }
  }
  if (!ok) return;

  HeaderWriter h({"cell_sequences.tsv", "cell_sequence_requests.tsv"},
                 {"<array>", "<cstdint>", "<string_view>", "\"tables/display/cell_anim_records.h\"",
                  "\"tables/generated/cell_parts_data.h\""});
  h.Line("// Sequence ids, in row order.");
  for (std::size_t i = 0; i < seqs->rows.size(); ++i) {
    h.Line("inline constexpr std::uint16_t " + seqs->At(i, "name") + " = " + std::to_string(i) + ";");
  }
  h.Line("inline constexpr std::uint16_t OBJSEQ_REGIST_NUM = " + std::to_string(kSeqCount) + ";");
  h.Line("// Player requests that name no row.");
  for (std::size_t i = 0; i < requests->rows.size(); ++i) {
    h.Line("inline constexpr std::uint16_t " + requests->At(i, "name") + " = " + requests->At(i, "value") + ";");
  }
  h.Line().Line("namespace detail {").Line("// Indexed by sequence id: {seqNo, partsId}.");
  h.Line("inline constexpr std::array<KX_CellAnimSeqInfo, " + std::to_string(kSeqCount) + "> CellAnimSeqTbl = {{");
  for (std::size_t i = 0; i < seqs->rows.size(); ++i) {
    // The parts id is written as the constant's name from the parts table, which is why the header
    // includes cell_parts_data.h.
    h.Line("    {" + std::to_string(seq_no[i]) + ", " + parts->At(parts_id[i], "constant") + "},  // " +
           std::to_string(i) + " " + seqs->At(i, "name"));
  }
  h.Line("}};");
  h.Line("inline constexpr std::array<std::string_view, " + std::to_string(kSeqCount) + "> kCellAnimSeqNames = {");
  for (std::size_t i = 0; i < seqs->rows.size(); ++i) h.Line("    " + Quote(seqs->At(i, "name")) + ",");
  h.Line("};").Line("}  // namespace detail");
  ctx.Output("cell_sequences_data.h", h.Finish());
  ctx.Keep(std::move(*seqs));
}

}  // namespace kx::tablegen
