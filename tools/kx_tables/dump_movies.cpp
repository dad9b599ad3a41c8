// Movie name tables.
#include "tables/display/movie_tables.h"
#include "tools/kx_tables/dump_table.h"

namespace kx::tools {

// Each row is numbered by the movie number itself. The first two tables look up the path with that
// same number and dereference the result untested, so every name in them must have a path; the
// third prints names only.
std::vector<DumpTable> MovieDumpTables() {
  using namespace kx::tables;
  return {
      {"movie_tbl_cinema", "cinema movie number -> file name", [] { return movie_tbl_cinema.size(); },
       [](std::size_t i) { return Row{{"row", i}, {"name", movie_tbl_cinema[i]}, {"path", *CinemaMoviePath(i)}}; }},
      {"movie_tbl_vx", "frame-timed movie number -> file name", [] { return movie_tbl_vx.size(); },
       [](std::size_t i) { return Row{{"row", i}, {"name", movie_tbl_vx[i]}, {"path", *VxMoviePath(i)}}; }},
      {"movie_tbl_vx_other", "five names of movie_tbl_vx again (no operation reads it)",
       [] { return movie_tbl_vx_other.size(); },
       [](std::size_t i) { return Row{{"row", i}, {"name", movie_tbl_vx_other[i]}}; }},
  };
}

}  // namespace kx::tools
