// The generator refuses data that would shift or break ids. Each case damages one copy of
// the real data files and expects the generator to stop with a message naming the fault.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/table_data_damage.h"

namespace {

using kxtest::Damage;
using kxtest::Lines;
using kxtest::SetField;

// Each parameter holds a case name, the data file to damage, the edit, and a piece of the message
// expected back. The edits mix two ways of counting: SetField takes line numbers from 1, while
// l[...] and l.begin() count from 0 with the header at 0. So erasing l.begin() + 502 removes data
// row 501, and swapping l[101] with l[102] exchanges data rows 100 and 101. The swap leaves the
// row count right, so it takes the index check to notice it. In the same way l.size() passed to
// SetField means the last line.
class TablegenRejects : public testing::TestWithParam<Damage> {};

// Runs once per case in the list below. An edit should break one rule, or another check may answer
// first with a different message. That is why the two cases about names differing in case change
// the constant along with the name: a constant that does not fit its name is refused with a
// message of its own. Limits are tested just past the edge: 1224 sequences have the ids 0 to 1223,
// so an object naming 1224 is one too far, and a speed of 200 exceeds 127, the largest signed
// 8-bit value. A new data row changes the counts quoted in the messages.
TEST_P(TablegenRejects, DamagedData) { kxtest::ExpectGeneratorRefuses(KX_TABLES_SOURCE, GetParam()); }

// Line numbers count the header as line 1, so data row n is line n + 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, TablegenRejects,
    testing::Values(
        Damage{"dropped_sequence_row", "cell_sequences.tsv", [](Lines& l) { l.erase(l.begin() + 502); },
               "sequence rows: 1223, expected 1224"},
        Damage{"shifted_sequence_row", "cell_sequences.tsv", [](Lines& l) { std::swap(l[101], l[102]); },
               "seq_id must be the row index"},
        Damage{"sequence_naming_missing_parts", "cell_sequences.tsv", [](Lines& l) { SetField(l, 1225, 3, "611"); },
               "parts_id a row of the parts table"},
        Damage{"animation_number_gap", "cell_sequences.tsv", [](Lines& l) { SetField(l, 4, 2, "3"); },
               "seq_no must follow the row before"},
        Damage{"repeated_pair", "cell_sequences.tsv", [](Lines& l) { SetField(l, 4, 2, "0"); },
               "pair repeats"},
        Damage{"key_on_two_parts", "cell_parts.tsv", [](Lines& l) { SetField(l, 4, 2, "_PL0100"); },
               "key used by a second parts id"},
        Damage{"key_repeated_in_other_case", "cell_keys.tsv",
               [](Lines& l) { SetField(l, 3, 1, "ETC0000"); SetField(l, 3, 0, "CKEY2D_CEL_ETC0000"); },
               "repeats (ignoring case)"},
        Damage{"dropped_object_row", "cell_objects.tsv", [](Lines& l) { l.pop_back(); },
               "object rows: 318, expected 319"},
        Damage{"object_on_unknown_proxy", "cell_objects.tsv", [](Lines& l) { SetField(l, 10, 6, "GX_9"); },
               "proxy must name a cell proxy identifier"},
        Damage{"object_row_with_alive_bit", "cell_objects.tsv", [](Lines& l) { SetField(l, 10, 11, "0x10000000"); },
               "never holds BE_ALIVE"},
        Damage{"object_sequence_past_table", "cell_objects.tsv", [](Lines& l) { SetField(l, 10, 4, "1224"); },
               "not a row of the sequence table"},
        Damage{"proxy_value_repeats", "cell_proxies.tsv", [](Lines& l) { SetField(l, 3, 2, "0"); },
               "value repeats"},
        Damage{"dropped_bgd_key", "bgd_keys.tsv", [](Lines& l) { l.pop_back(); }, "BGD keys: 400, expected 401"},
        Damage{"frame03_put_in_chr_list", "chr_keys.tsv", [](Lines& l) { SetField(l, 2, 2, "1"); },
               "keys in CKEY2D_CHR_LIST: 111, expected 110"},
        Damage{"ending_name_tag_upper_cased", "scn_keys.tsv", [](Lines& l) { SetField(l, 72, 0, "CKEY2D_SCN_END_NAME0A"); },
               "tags are upper case but for the ending names"},
        Damage{"bgd_key_upper_cased", "bgd_keys.tsv", [](Lines& l) { SetField(l, 2, 1, "BG_SYS00"); },
               "key names are lower case"},
        Damage{"bg_number_on_a_screen_key", "bg_numbers.tsv", [](Lines& l) { SetField(l, 5, 1, "bg_kinko01"); },
               "not a BGD key: 'bg_kinko01'"},
        Damage{"upcut_speed_past_8_bits", "upcut.tsv", [](Lines& l) { SetField(l, 2, 2, "200"); }, "signed 8-bit"},
        Damage{"upcut_speed_with_two_minus_signs", "upcut.tsv", [](Lines& l) { SetField(l, 2, 2, "--5"); },
               "signed 8-bit"},
        Damage{"upcut_speed_with_a_sign_after_0x", "upcut.tsv", [](Lines& l) { SetField(l, 2, 2, "0x-5"); },
               "signed 8-bit"},
        Damage{"sprite_id_on_unknown_key", "sprite_ids.tsv", [](Lines& l) { SetField(l, 2, 1, "btn00"); },
               "not a sprite key: 'btn00'"},
        Damage{"texture_rows_shifted", "texture3d_paths.tsv", [](Lines& l) { l.erase(l.begin() + 5); },
               "key must be the row index"},
        Damage{"texture_names_differ_only_in_case", "texture3d_paths.tsv",
               [](Lines& l) { SetField(l, 4, 2, "3D/00_Common/SAI_101"); SetField(l, 4, 1, "CKEY3D_TEX_SAI_101"); },
               "constant repeats: CKEY3D_TEX_SAI_101"},
        Damage{"texture_constant_not_its_name", "texture3d_paths.tsv", [](Lines& l) { SetField(l, 2, 1, "CKEY3D_TEX_SAI"); },
               "should be CKEY3D_TEX______"},
        Damage{"model_path_too_deep", "model3d_paths.tsv",
               [](Lines& l) { SetField(l, 2, 2, "3D/a/b/c/d/itm0000"); }, "path must be 3D/"},
        Damage{"movie_name_with_directory", "movies.tsv", [](Lines& l) { SetField(l, 2, 2, "Movies/opdemo00.mp4"); },
               "end in .mp4"},
        Damage{"vx_other_names_unknown_movie", "movies.tsv", [](Lines& l) { SetField(l, l.size(), 2, "extra.mp4"); },
               "not in movie_tbl_vx: extra.mp4"},
        Damage{"cinema_movie_dropped", "movies.tsv", [](Lines& l) { l.erase(l.begin() + 10); },
               "number must count up from 0"}),
    kxtest::DamageName);

}  // namespace
