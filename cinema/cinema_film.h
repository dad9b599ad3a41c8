#pragma once
// Cinema films: a movie clip on one background layer of either screen, counted in film frames
// of (speed + 1)/30 s, started, trimmed, stopped and waited for by the script and the demos.
// The state lives in the engine's CINEMA_WK (saved) and the open movie in m_MovieTexture.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "display/movie/movie_texture.h"
#include "tables/engine/cinema_tables.h"

class Korvex;

namespace kx::cinema {

class CinemaFilm {
 public:
  static constexpr std::uint16_t CINEMA_ST_OFF = 0, CINEMA_ST_PLAY = 1, CINEMA_ST_END = 2, CINEMA_ST_STOP = 3,
                                 CINEMA_ST_REVERSE = 4, CINEMA_ST_ESTOP = 5, CINEMA_ST_WAIT = 6;
  static constexpr std::uint16_t CINEMA_ST_JMP_MASK = 0x000F, CINEMA_ST_BIT_MASK = 0xFFF0;
  static constexpr std::uint16_t CINEMA_ST_ONE_STOP = 0x2000, CINEMA_ST_END_STOP = 0x4000, CINEMA_ST_LOOP = 0x8000;
  static constexpr std::uint16_t NO_FILM_OPEN = 0xFFFF;

  // Opens movie movieNo on the drawer of a transfer type; wait: loaded paused at its head.
  using Opener = std::function<std::unique_ptr<IMovieTexture>(std::uint32_t movieNo, int transType, bool wait)>;

  explicit CinemaFilm(Korvex& k);
  // Tests put a fake movie in the place of the display layer's.
  void SetOpener(Opener open) { open_ = std::move(open); }

  void Cinema_init(std::uint16_t set_type, std::uint16_t film_no, std::uint16_t status);
  void Cinema_initwait(std::uint16_t set_type, std::uint16_t film_no);
  void Cinema_init_(std::uint16_t set_type, std::uint16_t film_no, std::uint16_t status);
  void Cinema_set_status(std::uint16_t status);
  void Cinema_set_status_(std::uint16_t status);
  void Cinema_main();
  std::uint32_t Cinema_check_end() const;
  bool Cinema_check_trans_end() const;
  void Cinema_set_frame_top(std::int16_t frame);
  void Cinema_set_frame_end(std::int16_t frame);
  void Cinema_set_frame(std::uint16_t frame);
  std::uint16_t Cinema_get_status() const;
  void Cinema_clear_status(std::uint16_t status);
  std::shared_ptr<plat::render::Texture> Cinema_GetTexture() const;
  void Cinema_IsDelayDestroyTexture(bool flag);
  void Cinema_trans();
  void Cinema_Seek(int frame, std::int16_t speed);
  // Fills the call-back tables the cinema owns, each only while its first row is empty.
  static void Cinema_init_func();
  // Fills one call-back table with its rows' handlers while its first row is empty.
  static void FillCallBacks(kx::tables::CinemaCallBackId id);
  // Writes its rows whatever they hold (the opening demo's fade rewrites film 0's every frame).
  static void WriteCallBacks(kx::tables::CinemaCallBackId id);

  static int Cinema_Frame2MSecond(int frame, std::int16_t speed);
  static int Cinema_MScecond2Frame(int ms, std::int16_t speed);
  static std::int16_t Cinema_GetFixFrame(std::uint16_t film_no, std::uint16_t film_no_open, std::int16_t frame);

  bool m_SeekRequest = false;    // a new frame_top must be sought
  bool m_FirstTransEnd = false;  // the first picture went to the drawer

 private:
  using Handler = void (CinemaFilm::*)();
  // Selected by the state bits of status.
  static const std::array<Handler, 7> kStateTbl;

  void cinema_dummy() {}
  void cinema_play();
  void cinema_end();
  void cinema_stop();
  void cinema_reverse() {}
  void cinema_end_stop();
  void cinema_wait();

  void CloseMovie();
  // The record cleared for a new film of the set type, at the film row's speed.
  void Begin(std::uint16_t set_type, std::uint16_t film_no, std::uint16_t status);
  void SetUpScreen(bool wait);
  void SetState(std::uint16_t state);
  // A pending stop request turns the film into a stopped one.
  void TakeStopRequest();
  bool ShowStill();
  void RunCallBacks(int after, int upTo, int partTop);

  Korvex& k_;
  Opener open_;
};

}  // namespace kx::cinema
