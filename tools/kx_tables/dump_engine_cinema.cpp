// Cinema and movie tables, with the live callback rows and the fast-message counter.
#include "tables/engine/engine_state.h"
#include "tools/kx_tables/dump_engine_helpers.h"

namespace kx::tools {

namespace {

// The table id is a template argument, so the callbacks need no capture and each instantiation
// reads its own table.
template <tables::CinemaCallBackId Id>
DumpTable CallBackDump() {
  // The name is looked up when the dump list is built, but the size and the rows are read on each
  // call. A dump taken before the cinema fills the table therefore has no rows.
  return {tables::CallBackTableInfo(Id).name, "frame callback rows (live state; empty until the cinema fills them)",
          [] { return tables::CinemaCallBacks(Id).size(); },
          [](std::size_t i) {
            // A callable has no printable value, so the func column only tells whether one is set.
            const auto& r = tables::CinemaCallBacks(Id)[i];
            return Row{{"row", i}, {"FreamNo", r.FreamNo}, {"func", static_cast<bool>(r.func)}};
          }};
}

}  // namespace

// The live callback tables come before cinema_callback_fills, whose rows can be matched to them by
// table name and index.
std::vector<DumpTable> EngineCinemaDumpTables() {
  using namespace kx::tables;
  using Id = CinemaCallBackId;
  return {
      ValueDump<VMX_IframeToKeyFrame>("VMX_IframeToKeyFrame", "movie position of key frame k"),
      CallBackDump<Id::Op1Mov00>(),
      CallBackDump<Id::Op1Mov07>(),
      CallBackDump<Id::Op1Mov09>(),
      CallBackDump<Id::Op1Mov12>(),
      CallBackDump<Id::Op1Mov13>(),
      CallBackDump<Id::Op1Mov23>(),
      CallBackDump<Id::Op1Mov00_m>(),
      CallBackDump<Id::Op1Mov00_r>(),
      CallBackDump<Id::Op1Mov00_r2>(),
      {"cinema_callback_fills", "rows the cinema code writes into the callback tables",
       [] { return kCinemaCallBackFills.size(); },
       [](std::size_t i) {
         // The table id is turned into the same name that CallBackDump uses, and index is the row
         // within that table.
         const auto& f = kCinemaCallBackFills[i];
         return Row{{"row", i}, {"table", CallBackTableInfo(f.table).name}, {"index", f.index}, {"FreamNo", f.FreamNo},
                    {"func", f.func}};
       }},
      {"film_tbl", "film rows by film number", [] { return film_tbl.size(); },
       [](std::size_t i) {
         // pTbl holds the id of a callback table or nothing. A film without one gives a JSON null,
         // while CallBackTblSize is shown as stored and is not taken from the table's live size.
         const auto& r = film_tbl[i];
         return Row{{"row", i},
                    {"top_addr", r.top_addr},
                    {"x", r.x},
                    {"y", r.y},
                    {"film_num", r.film_num},
                    {"comp_type", r.comp_type},
                    {"film_size", r.film_size},
                    {"FileName", r.FileName},
                    {"Speed", r.Speed},
                    {"CallBackTblSize", r.CallBackTblSize},
                    {"pTbl", r.pTbl ? nlohmann::ordered_json(CallBackTableInfo(*r.pTbl).name) : nlohmann::ordered_json(nullptr)},
                    {"ColorType", r.ColorType}};
       }},
      {"Cinema_TopFrameList", "split films: (film, start frame) -> movie file, first match",
       [] { return Cinema_TopFrameList.size(); },
       [](std::size_t i) {
         // The first matching row wins, so the row number is also the priority and the rows must
         // not be sorted.
         const auto& r = Cinema_TopFrameList[i];
         return Row{{"row", i}, {"film_no", r.film_no}, {"frame_top", r.frame_top}, {"film_no_new", r.film_no_new}};
       }},
      {"tp_fast_mes_timer", "hold counter of the fast-message touch (live state)", [] { return std::size_t{1}; },
       [](std::size_t i) { return Row{{"row", i}, {"value", EngineTables().tp_fast_mes_timer}}; }},
  };
}

}  // namespace kx::tools
