// The court pan's record between the benches, set up by the script's pan command and the trial
// part; the court camera steps it each frame while its status is not 0.
#include <string>

#include "engine/korvex.h"
#include "platform/log.h"

void Korvex::ObjMovieInit(std::uint16_t movie, std::uint16_t mode, std::uint16_t next, std::uint16_t address) {
  Movie.next_char = next;
  Movie.mov_no = static_cast<std::uint8_t>(movie * 2 + (mode & 1));
  Movie.next_addr = address;
  if (Movie.mov_no >= plpos_tbl.size()) {
    // The camera reads no start position for it; the speaker keeps the last one.
    plat::LogError("court pan " + std::to_string(Movie.mov_no) + " has no start position");
    return;
  }
  Movie.pl_posX = plpos_tbl[Movie.mov_no];
}

void Korvex::Movie_play_init(std::uint16_t first, std::uint16_t last, std::uint16_t status) {
  Movie.bg3No.reset();
  Movie.rno0 = 0;
  Movie.status = status;
  Movie.frame_now = static_cast<std::int16_t>(first);
  Movie.frame_max = static_cast<std::int16_t>(last);
  Movie.bg2No = 0;
  Bgwk[0].Bg256_scroll_flag = 0;
  Quake_off();
}
