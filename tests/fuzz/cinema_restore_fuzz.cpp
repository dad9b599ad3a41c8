// Fuzz target: a film restored from an arbitrary CINEMA_WK record (every field, the part that
// was open and how its movie behaves), then 120 frames of the film with the script's requests
// (status, first and last frame, starts, the save screen) taken from the bytes that follow.
// Nothing may read outside a table, divide by zero, overflow or hang.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "cinema/cinema_links.h"
#include "cinema/install.h"
#include "engine/korvex.h"
#include "platform/log.h"
#include "tables/engine/engine_state.h"
#include "tests/cinema/fake_movie.h"
#include "tests/support/game_engine.h"

namespace {

struct Bytes {
  const std::uint8_t* p;
  std::size_t n;
  std::uint8_t u8() {
    if (n == 0) return 0;
    --n;
    return *p++;
  }
  std::uint16_t u16() { return static_cast<std::uint16_t>(u8() | (u8() << 8)); }
  std::uint32_t u32() { return u16() | (std::uint32_t{u16()} << 16); }
};

// One request of the script or the game routine in a frame, by its first byte.
void Request(Korvex& k, Bytes& b) {
  const std::uint8_t op = b.u8();
  const std::uint16_t a = b.u16(), c = b.u16();
  switch (op % 12) {
    case 0: k.Films().Cinema_set_status(a); break;
    case 1: k.Films().Cinema_set_frame_top(static_cast<std::int16_t>(a)); break;
    case 2: k.Films().Cinema_set_frame_end(static_cast<std::int16_t>(a)); break;
    case 3: k.Films().Cinema_init(a & 1, c % 20, a >> 1); break;
    case 4: k.Gwk.Rno_0 = static_cast<std::uint8_t>(a & 1 ? Korvex::RNO0_SAVE : 0); break;
    case 5: k.Films().Cinema_check_end(); break;
    default: break;  // most frames the film runs on its own
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    plat::SetStderrLevel(plat::LogLevel::Exception);
    return true;
  }();
  (void)quiet;
  Bytes b{data, size};
  kx::tables::ResetEngineTableState();
  const auto engine = kxtest::MakeEngine();
  Korvex& k = *engine;
  kx::cinema::Install(k);
  kxtest::FakeMovieShelf shelf;
  shelf.lengthMs = b.u16();
  const std::uint8_t how = b.u8();
  shelf.refuse = (how & 7) == 0;
  auto& film = static_cast<kx::cinema::CinemaLinks&>(k.Films()).film;
  film.SetOpener([&shelf, open = shelf.Opener(), how](std::uint32_t no, int type, bool wait) {
    auto m = open(no, type, wait);
    if (auto* f = static_cast<kxtest::FakeMovie*>(m.get())) {
      f->seekFrames = (how >> 3) & 3;
      f->readyIn = (how >> 5) & 3;
      f->picture = (how & 0x80) == 0;
    }
    return m;
  });

  auto& c = k.Cinema;
  c.set_type = b.u16();
  c.film_no = b.u16();
  c.bg_no = b.u8();
  c.sw = b.u8();
  c.step0 = b.u8();
  c.step1 = b.u8();
  c.plt = b.u8();
  c.win_type = b.u8();
  c.frame_add = static_cast<std::int16_t>(b.u16());
  c.frame_top = static_cast<std::int16_t>(b.u16());
  c.frame_end = static_cast<std::int16_t>(b.u16());
  const std::uint32_t now = b.u32();
  std::memcpy(&c.frame_now, &now, sizeof now);  // any float, NaN and infinities too
  c.frame_set = static_cast<std::int16_t>(b.u16());
  c.status = b.u16();
  c.freame_cnt = b.u32();
  k.Cinema_film_no_open = b.u16();
  k.Restore_Cinema();

  for (int frame = 0; frame < 120; ++frame) {
    Request(k, b);
    k.Cinema_main();
    k.Cinema_main_delay();
    if (auto* m = static_cast<kxtest::FakeMovie*>(k.m_MovieTexture.get())) m->Step(1000.0 / 30);
  }
  return 0;
}
