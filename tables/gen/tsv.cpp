/*
 * Loads a tab-separated file into rows of text and parses integers from such text. ReadTsv demands
 * the exact header first, then takes line after line, reporting bad ones and going on, and hands
 * out a table only if none was bad. So each row it returns is as wide as the header, which is what
 * lets At index a row by Col.
 */
#include "tables/gen/tsv.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "tables/gen/gen_context.h"

namespace kx::tablegen {

std::size_t Tsv::Col(const std::string& name) const {
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (header[i] == name) return i;
  }
  throw std::logic_error(file + ": no column " + name);
}

static std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    std::size_t tab = line.find('\t', start);
    // A closing tab leaves an empty last field, and an empty line is one empty field, not none.
    out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return out;
}

std::optional<Tsv> ReadTsv(GenContext& ctx, const std::string& file, const std::vector<std::string>& columns) {
  std::ifstream in(ctx.data_dir() / file, std::ios::binary);
  if (!in) {
    ctx.Error(file, 0, "cannot open");
    return std::nullopt;
  }
  Tsv tsv;
  tsv.file = file;
  std::string line;
  std::size_t line_no = 0;
  bool ok = true;
  while (std::getline(in, line)) {
    ++line_no;
    if (!line.empty() && line.back() == '\r') {
      ctx.Error(file, line_no, "carriage return in line (data files use plain newlines)");
      ok = false;
      // Dropped after the report; otherwise a header line would be reported again as a wrong
      // header.
      line.pop_back();
    }
    std::vector<std::string> fields = SplitTabs(line);
    if (line_no == 1) {
      tsv.header = fields;
      if (tsv.header != columns) {
        std::string want;
        for (const auto& c : columns) want += (want.empty() ? "" : " ") + c;
        ctx.Error(file, 1, "header must be: " + want);
        return std::nullopt;
      }
      continue;
    }
    if (fields.size() != columns.size()) {
      ctx.Error(file, line_no, "expected " + std::to_string(columns.size()) + " fields, found " +
                                   std::to_string(fields.size()));
      ok = false;
      continue;
    }
    tsv.rows.push_back(std::move(fields));
  }
  if (line_no == 0) {
    ctx.Error(file, 0, "empty file");
    return std::nullopt;
  }
  if (!ok) return std::nullopt;
  return tsv;
}

std::optional<std::int64_t> ParseInt(const std::string& text) {
  std::string_view s = text;
  bool neg = false;
  if (!s.empty() && s[0] == '-') {
    neg = true;
    s.remove_prefix(1);
  }
  int base = 10;
  // A bare 0x is not taken as hex: it is read as decimal, stops at the x and fails.
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  // from_chars takes a sign of its own: "--5" and "0x-5" would pass.
  if (s.empty() || s[0] == '-') return std::nullopt;
  std::int64_t value = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  // The sign comes last, so -0x10 gives -16, and the lowest int64 is refused, its magnitude being
  // one too large.
  return neg ? -value : value;
}

}  // namespace kx::tablegen
