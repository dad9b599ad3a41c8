// The court pan's set-up. Stand-in until the pan's pictures are checked against the court
// camera: the record is left alone, so its status stays 0 and a cut-in passes at once.
#include "engine/korvex.h"

void Korvex::ObjMovieInit(std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t) {}

void Korvex::Movie_play_init(std::uint16_t, std::uint16_t, std::uint16_t) {}
