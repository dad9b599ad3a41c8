/*
 * Turns the text cells of a table file into checked integers and row groups, reporting what it
 * rejects through the GenContext and answering none, null or false. Groups cuts a file into named
 * runs, Group picks one run by name and checks its size and index column, and ValueLists joins the
 * two with IntAt to write each list as an array into the header.
 */
#include "tables/gen/engine_rows.h"

#include <set>

namespace kx::tablegen {

std::optional<std::int64_t> IntAt(GenContext& ctx, const Tsv& t, std::size_t row, const std::string& col,
                                  std::int64_t lo, std::int64_t hi) {
  auto v = ParseInt(t.At(row, col));
  if (!v) {
    ctx.RowError(t, row, col + " must be an integer: '" + t.At(row, col) + "'");
    return std::nullopt;
  }
  if (*v < lo || *v > hi) {
    ctx.RowError(t, row, col + " " + t.At(row, col) + " outside " + Num(lo) + ".." + Num(hi));
    return std::nullopt;
  }
  return v;
}

bool IntColumns(GenContext& ctx, const Tsv& t, const std::vector<std::string>& cols, std::int64_t lo, std::int64_t hi,
                std::vector<std::vector<std::int64_t>>& out) {
  bool ok = true;
  // Sized before any cell is read, so a rejected cell stays 0 and out[row][col] exists for each
  // row even when the answer is false.
  out.assign(t.rows.size(), std::vector<std::int64_t>(cols.size(), 0));
  for (std::size_t r = 0; r < t.rows.size(); ++r) {
    for (std::size_t c = 0; c < cols.size(); ++c) {
      auto v = IntAt(ctx, t, r, cols[c], lo, hi);
      // Reading goes on after a bad cell, so one run reports them all.
      if (v) out[r][c] = *v; else ok = false;
    }
  }
  return ok;
}

bool IndexRuns(GenContext& ctx, const Tsv& t, const std::vector<std::size_t>& rows, const std::string& col) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Compared as text: in the third row only "2" passes, not "02".
    if (t.At(rows[i], col) != std::to_string(i)) {
      ctx.RowError(t, rows[i], col + " must be " + std::to_string(i) + " (rows count up from 0)");
      return false;
    }
  }
  return true;
}

std::optional<std::vector<std::pair<std::string, std::vector<std::size_t>>>> Groups(GenContext& ctx, const Tsv& t,
                                                                                   const std::string& col) {
  std::vector<std::pair<std::string, std::vector<std::size_t>>> groups;
  std::set<std::string> closed;
  for (std::size_t r = 0; r < t.rows.size(); ++r) {
    const std::string& name = t.At(r, col);
    if (groups.empty() || groups.back().first != name) {
      // Names enter closed when their group opens, so for rows A, A, B, A the second A skips this
      // test and the last one fails it.
      if (!closed.insert(name).second) {
        ctx.RowError(t, r, "rows of " + name + " must stay together");
        return std::nullopt;
      }
      groups.push_back({name, {}});
    }
    groups.back().second.push_back(r);
  }
  return groups;
}

const std::vector<std::size_t>* Group(GenContext& ctx, const Tsv& t,
                                      const std::vector<std::pair<std::string, std::vector<std::size_t>>>& groups,
                                      const std::string& name, std::size_t expected) {
  for (const auto& [n, rows] : groups) {
    if (n != name) continue;
    if (!ctx.ExpectCount(t, name + " rows", rows.size(), expected)) return nullptr;
    if (!IndexRuns(ctx, t, rows, "index")) return nullptr;
    // Points into the caller's groups, which must outlive the result.
    return &rows;
  }
  ctx.Error(t.file, 0, "no rows of " + name);
  return nullptr;
}

std::string Num(std::int64_t v) { return std::to_string(v); }

bool ValueLists(GenContext& ctx, const std::string& file, const std::vector<ValueListShape>& shapes, HeaderWriter& h) {
  auto t = ReadTsv(ctx, file, {"table", "index", "value"});
  if (!t) return false;
  auto groups = Groups(ctx, *t, "table");
  if (!groups) return false;
  // With distinct shape names, the right count here plus a hit for each shape below leaves no room
  // for an unknown list.
  bool ok = ctx.ExpectCount(*t, "value lists", groups->size(), shapes.size());
  for (const auto& s : shapes) {
    const auto* rows = Group(ctx, *t, *groups, s.name, s.count);
    if (!rows) { ok = false; continue; }
    std::string line;
    for (std::size_t r : *rows) {
      auto v = IntAt(ctx, *t, r, "value", s.lo, s.hi);
      if (!v) { ok = false; continue; }
      line += (line.empty() ? "" : ", ") + Num(*v);
    }
    // Written even when a value was rejected, so the caller must drop h when the answer is false.
    h.Line(std::string("// ") + s.comment);
    h.Line(std::string("inline constexpr std::array<") + s.ctype + ", " + Num(static_cast<std::int64_t>(s.count)) + "> " +
           s.name + " = {" + line + "};");
  }
  h.Line();
  return ok;
}

}  // namespace kx::tablegen
