// Cinema and movie tables: key frames, the film table, the split films and the frame
// callback tables (their lengths, and the rows the cinema code writes into them).
#include <map>
#include <set>

#include "tables/gen/engine_rows.h"
#include "tables/gen/families.h"
#include "tables/gen/names.h"

namespace kx::tablegen {
namespace {

// Films are numbered 0 to 16, so the separate files a split film names start at 17.
constexpr std::size_t kFilms = 17;
constexpr std::size_t kSplitFilms = 30;
constexpr std::size_t kCallBackTables = 9;

// Checks the callback tables against the rows written into them and leaves each name with its
// length in lengths, which Films needs. Errors accumulate, and h is touched only once all checks
// have passed.
bool CallBacks(GenContext& ctx, const Tsv& t, const Tsv& fills, std::map<std::string, std::int64_t>& lengths,
               HeaderWriter& h) {
  bool ok = ctx.ExpectCount(t, "callback tables", t.rows.size(), kCallBackTables);
  std::string ids, infos;
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    const std::string& name = t.At(i, "table");
    auto len = IntAt(ctx, t, i, "length", 1, 16);
    // emplace comes last, so only a valid name with a valid length is stored, and a repeated name
    // fails there.
    if (!IsIdentifier(name) || !len || !lengths.emplace(name, len.value_or(0)).second) {
      ctx.RowError(t, i, "table must be a new identifier with a length 1..16"), ok = false;
      continue;
    }
    ids += "    " + name + ",\n";
    const std::string& by = t.At(i, "filled_by");
    // none becomes an empty string in the generated row.
    infos += "    {" + Quote(name) + ", " + t.At(i, "length") + ", " + Quote(by == "none" ? "" : by) + "},\n";
  }
  std::map<std::string, std::vector<std::int64_t>> filled;
  std::string fillRows;
  for (std::size_t i = 0; i < fills.rows.size(); ++i) {
    const std::string& name = fills.At(i, "table");
    auto it = lengths.find(name);
    if (it == lengths.end()) { ctx.RowError(fills, i, "no callback table " + name); ok = false; continue; }
    // The rows accepted so far give the next index: after 0 and 1 the size is 2. A row rejected
    // for its frame or func is not counted, so the row after it is reported as well.
    if (fills.At(i, "index") != std::to_string(filled[name].size())) {
      ctx.RowError(fills, i, "index must count up from 0 within its table"), ok = false;
    }
    auto frame = IntAt(ctx, fills, i, "FreamNo", 1, 0xFFFF);  // a row with frame 0 never fires
    if (!frame || !IsIdentifier(fills.At(i, "func"))) { ok = false; continue; }
    filled[name].push_back(*frame);
    fillRows += "    {CinemaCallBackId::" + name + ", " + fills.At(i, "index") + ", " + fills.At(i, "FreamNo") + ", " +
                Quote(fills.At(i, "func")) + "},\n";
  }
  // Writing is all or nothing: a table of length 3 with 2 accepted rows fails, while one that no
  // row names is not looked at here.
  for (const auto& [name, frames] : filled) {
    if (static_cast<std::int64_t>(frames.size()) != lengths[name]) {
      ctx.Error(fills.file, 0, name + ": a filled table fills all " + Num(lengths[name]) + " rows"), ok = false;
    }
  }
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    const bool fillsNothing = t.At(i, "filled_by") == "none";
    // The two sides are equal in both bad cases: none with rows present, and a named writer
    // without rows.
    if (fillsNothing == (filled.count(t.At(i, "table")) > 0)) {
      ctx.RowError(t, i, "filled_by is none exactly when no row is written"), ok = false;
    }
  }
  if (!ok) return false;
  // Each row text ends in a newline, and Line ends the line itself.
  ids.pop_back(), infos.pop_back(), fillRows.pop_back();
  h.Line("// The nine frame callback tables, by id.");
  h.Line("enum class CinemaCallBackId : std::uint8_t {").Line(ids).Line("};");
  h.Line("inline constexpr std::array<CinemaCallBackTableInfo, " + Num(kCallBackTables) + "> kCinemaCallBackTables = {{");
  h.Line(infos).Line("}};");
  h.Line("// Rows the cinema code writes on first use (all empty until then).");
  h.Line("inline constexpr std::array<CinemaCallBackFill, " + Num(static_cast<std::int64_t>(fills.rows.size())) +
         "> kCinemaCallBackFills = {{");
  h.Line(fillRows).Line("}};").Line();
  return true;
}

// Writes film_tbl, tying each film to a callback table through lengths; CallBacks must have filled
// that first.
bool Films(GenContext& ctx, const Tsv& t, const std::map<std::string, std::int64_t>& lengths, HeaderWriter& h) {
  bool ok = ctx.ExpectCount(t, "film rows", t.rows.size(), kFilms);
  std::vector<std::vector<std::int64_t>> v;
  // The order here fixes r[0] to r[9] below: r[6] is film_size, r[8] CallBackTblSize, r[9]
  // ColorType. FileName and pTbl are text and are read from t directly. The call stands left of &&
  // so that it runs even after a wrong row count.
  ok = IntColumns(ctx, t, {"film", "top_addr", "x", "y", "film_num", "comp_type", "film_size", "Speed", "CallBackTblSize",
                           "ColorType"}, 0, 0xFFFF, v) && ok;
  if (!ok) return false;
  h.Line("// Indexed by film number.");
  h.Line("inline constexpr std::array<FILM_TBL, " + Num(kFilms) + "> film_tbl = {{");
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    const auto& r = v[i];
    if (r[0] != static_cast<std::int64_t>(i)) ctx.RowError(t, i, "film must be the row index"), ok = false;
    if (r[9] > 1) ctx.RowError(t, i, "ColorType is 0 or 1"), ok = false;
    const std::string& p = t.At(i, "pTbl");
    std::int64_t size = 0;
    if (p != "none") {
      auto it = lengths.find(p);
      if (it == lengths.end()) { ctx.RowError(t, i, "pTbl names no callback table: " + p); ok = false; continue; }
      size = it->second;
    }
    // With pTbl none the size must be 0; with a table of length 4 it must be 4.
    if (r[8] != size) ctx.RowError(t, i, "CallBackTblSize must be the length of its callback table"), ok = false;
    h.Line("    {" + Num(r[1]) + ", " + Num(r[2]) + ", " + Num(r[3]) + ", " + Num(r[4]) + ", " + Num(r[5]) + ", " +
           Hex32(static_cast<std::uint32_t>(r[6])) + ", " + Quote(t.At(i, "FileName")) + ", " + Num(r[7]) + ", " + Num(r[8]) +
           ", " + (p == "none" ? std::string("std::nullopt") : "CinemaCallBackId::" + p) + ", " + Num(r[9]) + "},  // " +
           Num(r[0]));
  }
  h.Line("}};").Line();
  return ok;
}

bool Splits(GenContext& ctx, const Tsv& t, HeaderWriter& h) {
  // movies.tsv comes from the movies family, which runs earlier. Without it the count stays 0 and
  // the film_no_new test rejects every row.
  const Tsv* movies = ctx.Table("movies.tsv");
  std::int64_t cinemaMovies = 0;
  if (movies) for (std::size_t i = 0; i < movies->rows.size(); ++i) cinemaMovies += movies->At(i, "table") == "movie_tbl_cinema";
  bool ok = ctx.ExpectCount(t, "split films", t.rows.size(), kSplitFilms);
  std::vector<std::vector<std::int64_t>> v;
  ok = IntColumns(ctx, t, {"index", "film_no", "frame_top", "film_no_new"}, 0, 0x7FFF, v) && ok;
  if (!ok) return false;
  h.Line("// Searched first match: (film, start frame) -> movie file.");
  h.Line("inline constexpr std::array<Cinema_SplitFilm, " + Num(kSplitFilms) + "> Cinema_TopFrameList = {{");
  for (std::size_t i = 0; i < v.size(); ++i) {
    const auto& r = v[i];
    if (r[0] != static_cast<std::int64_t>(i)) ctx.RowError(t, i, "index must be the row index"), ok = false;
    if (r[1] >= static_cast<std::int64_t>(kFilms)) ctx.RowError(t, i, "film_no is a film"), ok = false;
    // Numbers below kFilms belong to film_tbl; with 40 cinema movies, 17 to 39 pass.
    if (r[3] < static_cast<std::int64_t>(kFilms) || r[3] >= cinemaMovies) {
      ctx.RowError(t, i, "film_no_new must be a separate file of movie_tbl_cinema"), ok = false;
    }
    h.Line("    {" + Num(r[1]) + ", " + Num(r[2]) + ", " + Num(r[3]) + "},");
  }
  h.Line("}};").Line();
  return ok;
}

}  // namespace

void GenerateEngineCinema(GenContext& ctx) {
  auto callbacks = ReadTsv(ctx, "cinema_callbacks.tsv", {"table", "length", "filled_by"});
  auto fills = ReadTsv(ctx, "cinema_callback_fills.tsv", {"table", "index", "FreamNo", "func"});
  auto films = ReadTsv(ctx, "films.tsv", {"film", "top_addr", "x", "y", "film_num", "comp_type", "film_size", "FileName",
                                          "Speed", "CallBackTblSize", "pTbl", "ColorType"});
  auto splits = ReadTsv(ctx, "split_films.tsv", {"index", "film_no", "frame_top", "film_no_new"});
  // All four reads are tried before this test, so one failure does not hide the next.
  if (!callbacks || !fills || !films || !splits) return;
  HeaderWriter h({"cinema_values.tsv", "cinema_callbacks.tsv", "cinema_callback_fills.tsv", "films.tsv", "split_films.tsv"},
                 {"<array>", "<cstdint>", "<optional>", "<string_view>", "\"tables/engine/engine_records.h\""});
  // cinema_values.tsv is read inside ValueLists, which accepts exactly this one list of ten
  // values.
  const std::vector<ValueListShape> lists = {
      {"VMX_IframeToKeyFrame", "std::int32_t", 10, 0, 0x7FFFFFFF, "Movie position of key frame k."}};
  std::map<std::string, std::int64_t> lengths;
  // The order matters: CallBacks fills lengths before Films looks into it, and the calls append to
  // h in turn. The first failure ends the chain, and returning here drops the half-written header
  // instead of handing it to Output.
  if (!ValueLists(ctx, "cinema_values.tsv", lists, h) || !CallBacks(ctx, *callbacks, *fills, lengths, h) ||
      !Films(ctx, *films, lengths, h) || !Splits(ctx, *splits, h)) {
    return;
  }
  ctx.Output("engine_cinema_data.h", h.Finish());
}

}  // namespace kx::tablegen
