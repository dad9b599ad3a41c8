// Background, character-layer and screen keys, their lists, bg_tbl and UpcutDataTbl.
#include "tables/display/bg_table.h"
#include "tables/display/picture_keys.h"
#include "tools/kx_tables/dump_table.h"

namespace kx::tools {

namespace {

// Joins two parallel lists: fields[i] is the name of the constant whose text is keys[i], so both
// must have the same order and length. The kind has to be the package the keys belong to, since
// the path is looked up from the pair.
Row KeyRow(std::size_t i, std::span<const std::string_view> fields, std::span<const std::string_view> keys, int kind) {
  // The path is dereferenced without a test, so this helper is only for lists in which each key
  // has a path.
  return Row{{"row", i}, {"field", fields[i]}, {"key", keys[i]}, {"path", *kx::tables::PicturePath(kind, keys[i])}};
}

}  // namespace

std::vector<DumpTable> PictureKeyDumpTables() {
  using namespace kx::tables;
  // The three key tables go through KeyRow and show a path, while the viewer lists and bg_tbl
  // print the key alone. For bg_tbl this matters, because an empty key is a legal entry there and
  // is printed as an empty string.
  return {
      {"CKEY2D_BGD", "every BGD key field, in declaration order", [] { return BgdKeys().size(); },
       [](std::size_t i) { return KeyRow(i, BgdKeyFields(), BgdKeys(), PACKAGE_VPAC_2D_BGD); }},
      {"CKEY2D_BGD_LIST", "the background viewer's BGD list", [] { return CKEY2D_BGD_LIST.size(); },
       [](std::size_t i) { return Row{{"row", i}, {"key", CKEY2D_BGD_LIST[i]}}; }},
      {"CKEY2D_CHR", "every CHR key field, in declaration order", [] { return ChrKeys().size(); },
       [](std::size_t i) { return KeyRow(i, ChrKeyFields(), ChrKeys(), PACKAGE_VPAC_2D_CHR); }},
      {"CKEY2D_CHR_LIST", "the CHR list (no operation reads it)", [] { return CKEY2D_CHR_LIST.size(); },
       [](std::size_t i) { return Row{{"row", i}, {"key", CKEY2D_CHR_LIST[i]}}; }},
      {"CKEY2D_SCN", "every SCN key field, in declaration order", [] { return ScnKeys().size(); },
       [](std::size_t i) { return KeyRow(i, ScnKeyFields(), ScnKeys(), PACKAGE_VPAC_2D_SCN); }},
      {"CKEY2D_SCN_LIST", "the background viewer's SCN list", [] { return CKEY2D_SCN_LIST.size(); },
       [](std::size_t i) { return Row{{"row", i}, {"key", CKEY2D_SCN_LIST[i]}}; }},
      {"bg_tbl", "background number -> BGD key (empty: no background)", [] { return bg_tbl.size(); },
       [](std::size_t i) { return Row{{"row", i}, {"key", bg_tbl[i]}}; }},
      {"UpcutDataTbl", "up-cut face -> background and scroll speed", [] { return UpcutDataTbl.size(); },
       [](std::size_t i) {
         return Row{{"row", i}, {"bgid", UpcutDataTbl[i].bgid}, {"scroll_speed", UpcutDataTbl[i].scroll_speed}};
       }},
  };
}

}  // namespace kx::tools
