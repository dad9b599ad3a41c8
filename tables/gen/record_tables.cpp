/*
 * Turns the rows of a tab-separated file into constexpr C++ tables and constants, checking the
 * values on the way. RecordTables goes through the shapes in order, splits a row's values at
 * commas and has Writer::Field turn each token into C++ text by its kind; Constants does the same
 * with one value a row. Shape order matters, because a reference may only name a table handled
 * before. After an error in a row the work goes on, so one run can report several, and the false
 * result tells the caller.
 */
#include "tables/gen/record_tables.h"

#include <cmath>
#include <regex>
#include <set>
#include <sstream>

#include "tables/gen/engine_rows.h"
#include "tables/gen/names.h"

namespace kx::tablegen {
namespace {

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  std::istringstream in(s);
  while (std::getline(in, cur, sep)) out.push_back(cur);
  // getline yields no field after a closing separator, so it is added by hand: "a," gives "a" and
  // "", while an empty string gives no fields at all.
  if (!s.empty() && s.back() == sep) out.push_back("");
  return out;
}

// For an unknown kind lo and hi stay untouched, so they may be read only after a true result.
bool Range(const std::string& kind, std::int64_t& lo, std::int64_t& hi) {
  static const std::map<std::string, std::pair<std::int64_t, std::int64_t>> ranges = {
      {"u8", {0, 255}},
      {"u16", {0, 65535}},
      {"u32", {0, 4294967295LL}},
      {"i16", {-32768, 32767}},
      {"i32", {-2147483648LL, 2147483647LL}},
      {"fx", {-2147483648LL, 2147483647LL}}};
  auto it = ranges.find(kind);
  if (it == ranges.end()) return false;
  lo = it->second.first, hi = it->second.second;
  return true;
}

// A real as the builders take it: a plain decimal, in single precision.
std::optional<float> Real(const std::string& s) {
  // Refuses exponents, a leading plus, ".5" and "2.", so stof gets plain digits only.
  static const std::regex real(R"(-?\d+(\.\d+)?)");
  if (!std::regex_match(s, real)) return std::nullopt;
  return std::stof(s);
}

// Rounds to the nearest 1/4096, halves away from zero: the cast cuts off the fraction, so half a
// unit is added in the sign's direction first. 0.1 gives 409.6 + 0.5, cut to 410, and -0.1 gives
// -410.
std::int32_t Fx(float x) { return static_cast<std::int32_t>(x * 4096.0f + (x > 0 ? 0.5f : -0.5f)); }

bool IsKeyField(const GenContext& ctx, const std::string& key) {
  for (const char* file : {"bgd_keys.tsv", "chr_keys.tsv", "scn_keys.tsv"}) {
    const Tsv* t = ctx.Table(file);
    // A table that ctx does not give is passed over; the key may still be found in the others.
    if (!t) continue;
    for (std::size_t i = 0; i < t->rows.size(); ++i) {
      if (t->At(i, "field") == key) return true;
    }
  }
  return false;
}

// Holds references only; the caller owns the sets and fills them as it goes. `earlier` has the
// names of the tables handled so far, `singles` those among them written as one constant.
struct Writer {
  GenContext& ctx;
  const Tsv& t;
  const std::set<std::string>& earlier;
  const std::set<std::string>& singles;

  // C++ text of one token of `kind` in row r, or none (reported).
  std::optional<std::string> Field(std::size_t r, const std::string& kind, const std::string& tok) {
    auto bad = [&](const std::string& why) {
      ctx.RowError(t, r, "'" + tok + "' is not " + why);
      return std::nullopt;
    };
    std::int64_t lo, hi;
    static const std::regex fxTok(R"((fx|fxf32)\(([^)]*)\)(?:=(-?\d+))?)");
    std::smatch m;
    // An fx token without parentheses does not match and falls through to the integer check below.
    if (kind == "fx" && std::regex_match(tok, m, fxTok)) {
      auto x = Real(m[2]);
      if (!x) return bad("a real");
      // fx(0.5)=2048 passes, while fx(0.5)=2047 is reported together with the right number.
      // Without =n there is nothing to compare.
      if (m[3].matched && Fx(*x) != std::stoll(m[3])) {
        return bad("right: " + std::string(m[1]) + "(" + std::string(m[2]) + ") is " + std::to_string(Fx(*x)));
      }
      std::string real = m[2];
      // 2f is no C++ literal, so fx(2) becomes FX32_CONST(2.0f).
      if (real.find('.') == std::string::npos) real += ".0";
      return std::string(m[1] == "fx" ? "FX32_CONST(" : "FX_F32_TO_FX32(") + real + "f)";
    }
    if (Range(kind, lo, hi)) {
      auto v = ParseInt(tok);
      if (!v || *v < lo || *v > hi) return bad("a " + kind + " integer");
      // Above the int maximum the value is written through Hex32; other tokens keep their
      // spelling, so hex stays hex.
      return *v > 2147483647LL ? Hex32(static_cast<std::uint32_t>(*v)) : tok;
    }
    static const std::regex fTok(R"((f|fxf|deg)\(([^)]*)\))");
    if (kind == "f") {
      if (std::regex_match(tok, m, fTok)) {
        if (m[1] == "f") {
          if (!Real(m[2])) return bad("a real");
          std::string s = m[2];
          return (s.find('.') == std::string::npos ? s + ".0" : s) + "f";
        }
        auto v = ParseInt(m[2]);
        if (!v || *v < -2147483648LL || *v > 2147483647LL) return bad("an integer argument");
        return std::string(m[1] == "fxf" ? "FX_FX32_TO_F32(" : "TURN_TO_DEGREES(") + std::string(m[2]) + ")";
      }
      auto v = ParseInt(tok);
      // A float holds every integer up to 2^24 exactly; 16777217 would be rounded, so it is
      // refused.
      if (!v || std::abs(*v) > (1 << 24)) return bad("a float");
      return tok + ".0f";
    }
    if (kind == "key" || kind == "okey") {
      if (kind == "okey" && tok == "none") return std::string("std::nullopt");
      if (!IsIdentifier(tok) || !IsKeyField(ctx, tok)) return bad("a picture key field of the display tables");
      return tok;
    }
    if (kind == "str") {
      // The next quote after the opening one must be the last character, so a quote inside is
      // refused, even an escaped one. The size check keeps a lone quote from counting as both
      // ends.
      if (tok.size() < 2 || tok.front() != '"' || tok.back() != '"' || tok.find('"', 1) != tok.size() - 1) {
        return bad("a quoted string");
      }
      return tok;
    }
    if (kind == "span") {
      if (tok == "empty") return std::string("{}");
      // Single constants are in `earlier` too, hence the second lookup: a span needs a list.
      if (tok.size() < 2 || tok[0] != '&' || !earlier.count(tok.substr(1)) || singles.count(tok.substr(1))) {
        return bad("&table of an earlier list");
      }
      return tok.substr(1);
    }
    if (kind == "ptr") {
      if (tok.size() < 2 || tok[0] != '*' || !singles.count(tok.substr(1))) return bad("*table of an earlier record");
      return "&" + tok.substr(1);
    }
    if (kind == "grp") {
      if (tok.size() < 2 || tok.front() != '{' || tok.back() != '}') return bad("a {a;b;...} group");
      std::string out = "{";
      // {1;2} becomes {1, 2} and {} stays {}. {1;} fails, because Split keeps the empty last part
      // and ParseInt refuses it.
      for (const auto& v : Split(tok.substr(1, tok.size() - 2), ';')) {
        if (!ParseInt(v)) return bad("a group of integers");
        out += (out.size() > 1 ? ", " : "") + v;
      }
      return out + "}";
    }
    // No branch above took the kind, which is a mistake in the shape, so the message names no row.
    ctx.Error(t.file, 0, "no field kind " + kind);
    return std::nullopt;
  }
};

}  // namespace

// Reads what follows the last '=', or the whole token if there is none: fx(1.5)=6144 gives 6144
// and 12 gives 12. Text that does not parse gives 0 without a report.
std::int64_t TokenInt(const std::string& token) {
  auto eq = token.rfind('=');
  auto v = ParseInt(eq == std::string::npos ? token : token.substr(eq + 1));
  return v.value_or(0);
}

bool RecordTables(GenContext& ctx, const std::string& file, const std::vector<RecordShape>& shapes,
                  const std::string& standInList, HeaderWriter& h, RecordFile& out) {
  auto t = ReadTsv(ctx, file, {"table", "index", "origin", "values"});
  if (!t) return false;
  auto groups = Groups(ctx, *t, "table");
  if (!groups) return false;
  bool ok = ctx.ExpectCount(*t, "tables", groups->size(), shapes.size());
  std::set<std::string> earlier, singles;
  std::vector<std::pair<std::string, std::size_t>> standIns;
  for (const auto& s : shapes) {
    const auto* rows = Group(ctx, *t, *groups, s.name, s.count == 0 ? 1 : s.count);
    if (!rows) {
      // The table stays out of `earlier`, so later references to it are reported as well.
      ok = false;
      continue;
    }
    const auto kinds = Split(s.fields, ' ');
    Writer w{ctx, *t, earlier, singles};
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < rows->size(); ++i) {
      const std::size_t r = (*rows)[i];
      const std::string& origin = t->At(r, "origin");
      if (origin != "given" && origin != "stand-in" && origin != "computed" && origin != "pause") {
        ctx.RowError(*t, r, "origin must be given, stand-in, computed or pause"), ok = false;
      }
      if (origin == "pause" && s.pauseCtor.empty()) ctx.RowError(*t, r, "no pause rows in " + s.name), ok = false;
      // The commas split before any kind is looked at, so a quoted string cannot contain one.
      auto toks = Split(t->At(r, "values"), ',');
      // Kept before the checks, so tokens and origins stay in step even for rows refused below.
      out.tokens[s.name].push_back(toks);
      out.origins[s.name].push_back(origin);
      // The loop below indexes toks by the kinds, so a row of another length has to stop here.
      if (toks.size() != kinds.size()) {
        ctx.RowError(
            *t, r,
            s.name + " rows have " + std::to_string(kinds.size()) + " fields, not " + std::to_string(toks.size()));
        ok = false;
        continue;
      }
      std::string args;
      for (std::size_t k = 0; k < kinds.size(); ++k) {
        auto f = w.Field(r, kinds[k], toks[k]);
        if (!f) {
          ok = false;
          continue;
        }
        args += (k ? ", " : "") + *f;
      }
      if (origin == "stand-in") standIns.push_back({s.name, i});
      // A list of plain values (std:: types, float, bool) takes each value bare, a record braces.
      const bool plain = kinds.size() == 1 && s.ctor.empty() && s.ctype.rfind("std::", 0) == 0;
      // The values of a pause row have still been through Field, though none of them is written.
      if (origin == "pause") {
        lines.push_back(s.pauseCtor + "()");
      } else if (!s.ctor.empty()) {
        lines.push_back(s.ctor + "(" + args + ")");
      } else {
        lines.push_back(plain || s.ctype == "float" || s.ctype == "bool" ? args : "{" + args + "}");
      }
    }
    h.Line("// " + s.comment);
    if (s.count == 0) {
      // `lines` is empty when the one row was refused; then lines[0] must not be read.
      h.Line("inline constexpr " + s.ctype + " " + s.name + " = " + (lines.empty() ? "{}" : lines[0]) + ";");
      singles.insert(s.name);
    } else {
      h.Line("inline constexpr std::array<" + s.ctype + ", " + std::to_string(s.count) + "> " + s.name + " = {{");
      for (std::size_t i = 0; i < lines.size(); ++i) h.Line("    " + lines[i] + ",  // " + std::to_string(i));
      h.Line("}};");
    }
    // Added only after the table's own rows are read, so a table cannot refer to itself.
    earlier.insert(s.name);
  }
  if (!standInList.empty()) {
    h.Line().Line("// The rows that hold stand-in values, by table and row.");
    h.Line("inline constexpr std::array<StandInRow, " + std::to_string(standIns.size()) + "> " + standInList + " = {{");
    for (const auto& [name, row] : standIns) h.Line("    {" + Quote(name) + ", " + std::to_string(row) + "},");
    h.Line("}};");
  }
  h.Line();
  return ok;
}

bool Constants(GenContext& ctx, const std::string& file, const std::vector<ConstantShape>& shapes, HeaderWriter& h,
               std::map<std::string, std::string>& values) {
  auto t = ReadTsv(ctx, file, {"name", "ctype", "value", "origin"});
  if (!t) return false;
  // The loop reads row i for shape i, so a wrong count has to end here.
  if (!ctx.ExpectCount(*t, "constants", t->rows.size(), shapes.size())) return false;
  // With no earlier tables, a span constant can only be empty and a ptr is refused.
  std::set<std::string> none;
  Writer w{ctx, *t, none, none};
  bool ok = true;
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    const auto& s = shapes[i];
    if (t->At(i, "name") != s.name || t->At(i, "ctype") != s.ctype) {
      ctx.RowError(*t, i, "must be " + s.name + " of type " + s.ctype), ok = false;
      continue;
    }
    if (t->At(i, "origin") != "given") ctx.RowError(*t, i, "constants are given"), ok = false;
    auto f = w.Field(i, s.kind, t->At(i, "value"));
    if (!f) {
      ok = false;
      continue;
    }
    if (s.ctype == "bool") {
      // Compared as text: 0x1 passes the integer kinds but is refused here.
      if (*f != "0" && *f != "1") {
        ctx.RowError(*t, i, "a bool is 0 or 1"), ok = false;
        continue;
      }
      f = *f == "1" ? "true" : "false";
    }
    // The token as read, not the C++ text, so TokenInt can still take the n from fx(r)=n.
    values[s.name] = t->At(i, "value");
    h.Line("inline constexpr " + s.ctype + " " + s.name + " = " + *f + ";");
  }
  h.Line();
  return ok;
}

}  // namespace kx::tablegen
