/*
 * Plays a film on one of the engine's two screens: it turns film frames into movie time, opens the
 * movie, fires sound call-backs as frames pass and puts the screen registers back at the end.
 * Cinema_init and Cinema_set_status mostly queue their work in the engine's Cinema_init_delay_, so
 * a caller can still set the frame range after asking for a start. Each Cinema_main call then runs
 * one handler chosen by the state bits of Cinema.status, while the other bits are flags such as
 * loop. The film record, the movie and the open part's number live in the Korvex object, not here.
 */
#include "cinema/cinema_film.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/korvex.h"
#include "platform/log.h"
#include "tables/engine/engine_state.h"

namespace kx::cinema {

namespace {

using kx::tables::CinemaCallBackId;
using Nitro = kx::nitro::KorvexSystemLayer;
using KBg = kx::nitro::KorvexBg;

constexpr std::uint16_t kSaigen04 = 14;  // the film with still pictures held on one frame
// A part number, compared with Cinema_film_no_open and not with Cinema.film_no as the constant
// above is.
constexpr std::uint16_t kOpdemoFirstPart = 17;
// Control presets of the touch screen's BG3: the film's, a 256-colour film's, and the rest one.
constexpr int kCntFilmBg3 = 37, kCntFilmBg3_256 = 28, kCntBg3Rest = 27;

// RunCallBacks calls this only on frames that have a row in the call-back table, so a new case
// here stays silent until a row with the same FreamNo exists.
void Op1_CUT05_Func(Korvex& k, std::uint32_t frame) {
  switch (frame) {
    case 2: k.Se_play(72); break;
    case 18: k.BgmRequest(11, 0, 256); break;
    case 75:
    case 108:
    case 115: k.Se_play(56); break;
    default: break;
  }
}
// Ignores the frame: the table rows that name this function decide alone when the sound plays.
void Op1_CUT05_Func_r(Korvex& k, std::uint32_t) { k.Se_play(56); }
void Op1_CUT12_Func(Korvex& k, std::uint32_t frame) {
  if (frame == 1) k.Se_play(57);
}
void Op1_CUT13_Func(Korvex& k, std::uint32_t frame) {
  if (frame == 42) k.Se_play(57);
}
void Op1_CUT23_Func(Korvex& k, std::uint32_t frame) {
  if (frame == 240) k.Se_play(70);
}

using CallBack = void (*)(Korvex&, std::uint32_t);
// Gives null for an unknown name, and WriteCallBacks then leaves that row as it was.
CallBack CallBackNamed(std::string_view name) {
  if (name == "Op1_CUT05_Func" || name == "Op1_CUT05_Func_m") return Op1_CUT05_Func;
  if (name == "Op1_CUT05_Func_r") return Op1_CUT05_Func_r;
  if (name == "Op1_CUT12_Func") return Op1_CUT12_Func;
  if (name == "Op1_CUT13_Func") return Op1_CUT13_Func;
  if (name == "Op1_CUT23_Func") return Op1_CUT23_Func;
  return nullptr;
}

// The engine whose film runs its call-backs; the tables outlive any one engine, so their rows
// hold no engine of their own.
thread_local Korvex* tCallBackEngine = nullptr;

// The state number without the flag bits; 0 means the status holds flags only, or nothing.
std::uint16_t StateOf(std::uint16_t status) { return status & CinemaFilm::CINEMA_ST_JMP_MASK; }

}  // namespace

// Indexed directly by the state number in Cinema_main, so the order must follow the CINEMA_ST_
// state values. Slot 0 is reached when a status has flags but no state.
const std::array<CinemaFilm::Handler, 7> CinemaFilm::kStateTbl = {
    &CinemaFilm::cinema_dummy, &CinemaFilm::cinema_play,     &CinemaFilm::cinema_end, &CinemaFilm::cinema_stop,
    &CinemaFilm::cinema_reverse, &CinemaFilm::cinema_end_stop, &CinemaFilm::cinema_wait,
};

CinemaFilm::CinemaFilm(Korvex& k) : k_(k) {
  open_ = [this](std::uint32_t movieNo, int transType, bool wait) {
    return wait ? k_.Vram_trans_set_movie_wait(movieNo, transType) : k_.Vram_trans_set_movie_cinema(movieNo, transType);
  };
}

// --- time base and frame numbers -------------------------------------------------------------

int CinemaFilm::Cinema_Frame2MSecond(int frame, std::int16_t speed) {
  // Films run on a base of 30 frames a second, each frame held speed + 1 times: frame 30 is 1000
  // ms at speed 0 and 2000 ms at speed 1. The product is taken in 64 bits so it cannot overflow
  // before the clamp.
  const std::int64_t ms = static_cast<std::int64_t>(frame) * (speed + 1) * 1000 / 30;
  // Only a damaged record's speed reaches past the movie's int milliseconds.
  return static_cast<int>(std::clamp<std::int64_t>(ms, INT32_MIN, INT32_MAX));
}

// The inverse of Cinema_Frame2MSecond, rounding towards zero both ways, so a round trip can lose a
// frame: frame 1 at speed 0 becomes 33 ms, and 33 * 30 / 1000 gives 0. A speed of -1 would make
// the divisor zero and yields frame 0 instead.
int CinemaFilm::Cinema_MScecond2Frame(int ms, std::int16_t speed) {
  const std::int64_t div = static_cast<std::int64_t>(speed) * 1000 + 1000;
  return div == 0 ? 0 : static_cast<int>(static_cast<std::int64_t>(ms) * 30 / div);
}

// Replaces a few requested frames with others for two particular films. None of the results is
// itself a frame that gets replaced, so passing a frame through twice is harmless; Cinema_init_
// relies on this when it sets an already adjusted end again.
std::int16_t CinemaFilm::Cinema_GetFixFrame(std::uint16_t film_no, std::uint16_t film_no_open, std::int16_t frame) {
  if (film_no_open == kOpdemoFirstPart) {
    if (frame == 74) return 121;
    if (frame == 87) return 128;
  } else if (film_no == 13) {
    if (frame == 87) return 81;
    if (frame == 113) return 107;
    if (frame == 139) return 120;
  }
  return frame;
}

void CinemaFilm::Cinema_set_frame_top(std::int16_t frame) {
  auto& c = k_.Cinema;
  if (frame == -1) frame = 0;
  // Already at the start: no seek is requested and frame_top keeps its value.
  if (frame == 0 && c.frame_now == 0) return;
  frame = Cinema_GetFixFrame(c.film_no, k_.Cinema_film_no_open, frame);
  c.frame_top = frame;
  c.frame_now = frame;
  // Only noted here; cinema_play does the seek in its first step, once the movie is ready.
  m_SeekRequest = true;
}

void CinemaFilm::Cinema_set_frame_end(std::int16_t frame) {
  k_.Cinema.frame_end = Cinema_GetFixFrame(k_.Cinema.film_no, k_.Cinema_film_no_open, frame);
}

void CinemaFilm::Cinema_set_frame(std::uint16_t frame) {
  auto& c = k_.Cinema;
  c.frame_set = frame > c.frame_end ? c.frame_end : static_cast<std::int16_t>(frame);
}

void CinemaFilm::Cinema_Seek(int frame, std::int16_t speed) {
  if (k_.m_MovieTexture) k_.m_MovieTexture->SeekTo(Cinema_Frame2MSecond(frame, speed));
}

// --- call-backs ------------------------------------------------------------------------------

void CinemaFilm::FillCallBacks(CinemaCallBackId id) {
  auto rows = kx::tables::CinemaCallBacks(id);
  // The tables are shared and outlive an engine, so a first row that already has its function
  // means an earlier call did the filling.
  if (rows.empty() || rows[0].func) return;
  WriteCallBacks(id);
}

void CinemaFilm::WriteCallBacks(CinemaCallBackId id) {
  auto rows = kx::tables::CinemaCallBacks(id);
  for (const auto& fill : kx::tables::kCinemaCallBackFills) {
    if (fill.table != id || fill.index >= rows.size()) continue;
    CallBack f = CallBackNamed(fill.func);
    if (f == nullptr) continue;
    rows[fill.index].FreamNo = fill.FreamNo;
    // Captures the plain function and no engine; the engine is looked up when the row runs, so a
    // row never points at one that is gone.
    rows[fill.index].func = [f](std::uint32_t frame) {
      if (tCallBackEngine) f(*tCallBackEngine, frame);
    };
  }
}

// The table's position is cast to its id, so kCinemaCallBackTables must stay in the order of
// CinemaCallBackId.
void CinemaFilm::Cinema_init_func() {
  for (std::size_t t = 0; t < kx::tables::kCinemaCallBackTables.size(); ++t) {
    if (kx::tables::kCinemaCallBackTables[t].filledBy == "Cinema_init_func")
      FillCallBacks(static_cast<CinemaCallBackId>(t));
  }
}

// Runs the rows whose frame lies after the first bound and up to and including the second, both
// counted from the open part's first frame. With partTop 70, a row at frame 75 counts as 5: it
// runs for the step 3 to 5 and not again for 5 to 7. Skipped frames therefore lose no call-back,
// and none runs twice during forward play.
void CinemaFilm::RunCallBacks(int after, int upTo, int partTop) {
  std::optional<std::span<kx::tables::CINEMA_CALL_BACK_TBL>> rows;
  const std::uint16_t open = k_.Cinema_film_no_open;
  if (open == 17 || open == 18) rows = kx::tables::CinemaCallBacks(CinemaCallBackId::Op1Mov00_r);
  else if (open == 19 || open == 20) rows = kx::tables::CinemaCallBacks(CinemaCallBackId::Op1Mov00_r2);
  else if (k_.Cinema.film_no < kx::tables::film_tbl.size()) rows = kx::tables::FilmCallBacks(k_.Cinema.film_no);
  if (!rows) return;
  struct Scope {
    Korvex* before;
    ~Scope() { tCallBackEngine = before; }
  } scope{tCallBackEngine};
  // Set for the length of the loop only; the scope puts the former engine back on leaving, which
  // also covers a call-back that throws or starts another run.
  tCallBackEngine = &k_;
  for (const auto& row : *rows) {
    if (!row.func) continue;
    const auto d = static_cast<std::int64_t>(row.FreamNo) - partTop;
    // The function gets the film's own frame number, not the one counted from the part.
    if (after < d && d <= upTo) row.func(row.FreamNo);
  }
}

// --- starts ----------------------------------------------------------------------------------

void CinemaFilm::CloseMovie() {
  if (!k_.m_MovieTexture) return;
  k_.m_MovieTexture->Close();
  k_.m_MovieTexture.reset();
  k_.IsMovieClose = true;
}

// There are three ways through: an end request is queued as a status and leaves the movie open for
// now, a wait start happens at once, and any other start closes the old movie now and queues the
// new one.
void CinemaFilm::Cinema_init(std::uint16_t set_type, std::uint16_t film_no, std::uint16_t status) {
  Cinema_init_func();
  if (StateOf(status) == CINEMA_ST_END) {
    Cinema_set_status(status);
    return;
  }
  m_SeekRequest = false;
  CloseMovie();
  if (StateOf(status) == CINEMA_ST_WAIT) {
    Cinema_initwait(set_type, film_no);
    return;
  }
  auto& c = k_.Cinema;
  c.Clear();
  c.set_type = set_type;
  c.film_no = film_no;
  c.sw = 0;
  c.freame_cnt = 0;
  // Replaces whatever was still queued. Until it runs, Cinema_check_end reports the film as busy
  // because this function is set.
  k_.Cinema_init_delay_ = [this, set_type, film_no, status] { Cinema_init_(set_type, film_no, status); };
}

// The screen of the set type, and the movie opened on it; a start that gets no movie ends the
// film at once, so nothing waits on it.
void CinemaFilm::SetUpScreen(bool wait) {
  auto& c = k_.Cinema;
  auto& reg = k_.Reg;
  const kx::tables::FILM_TBL* row = kx::tables::FilmRow(c.film_no);
  if (row == nullptr) {
    c.status = CINEMA_ST_OFF;
    return;
  }
  // A waiting start opens the movie by film number; a normal one opens the part that Cinema_init_
  // chose from the start frame.
  const std::uint16_t movieNo = wait ? c.film_no : k_.Cinema_film_no_open;
  if (c.set_type == 1) {
    c.win_type = 1;
    if (row->ColorType == 1) {
      reg.DISPCNT2 &= static_cast<std::uint16_t>(~0x300u);
      k_.Bg.Bgcnt_set(kCntFilmBg3_256);
    } else {
      reg.DISPCNT2 &= static_cast<std::uint16_t>(~0x700u);
      k_.Bg.Bgcnt_set(kCntFilmBg3);
    }
    reg.DISPCNT2 &= static_cast<std::uint16_t>(~0x1000u);
    k_.m_MovieTexture = open_(movieNo, Nitro::VTD_GX_LOADBG3SCR, wait);
    reg.DISPCNT2 &= static_cast<std::uint16_t>(~0x400u);
    reg.BG3VOFS2 = row->x;
    reg.BG3HOFS2 = row->y;
    c.bg_no = 3;
    c.plt = 0;
  } else {
    c.win_type = 0;
    c.bg_no = 2;
    k_.Bg.Bgcnt_set(KBg::CNT_BG2_7);
    c.plt = 3;
    k_.Bgwk[0].Bg_trans_flag |= Nitro::BG2_TRANS_ON;
    reg.DISPCNT |= 0x400;
    reg.BG2VOFS = row->x;
    reg.BG2HOFS = row->y;
    k_.m_MovieTexture =
        open_(movieNo, row->ColorType != 0 ? Nitro::VTD_GXS_LOADBG3SCR : Nitro::VTD_GXS_LOADBG2SCR, wait);
  }
  if (!k_.m_MovieTexture) {
    c.status = CINEMA_ST_OFF;
    k_.Cinema_film_no_open = NO_FILM_OPEN;
    return;
  }
  if (!wait) k_.m_MovieTexture->isAutoPause(false);
}

// Clear wipes the frame range too, so a caller that wants to keep it must save it first, as
// Cinema_init_ does.
void CinemaFilm::Begin(std::uint16_t set_type, std::uint16_t film_no, std::uint16_t status) {
  auto& c = k_.Cinema;
  c.Clear();
  k_.Quake_off();
  c.set_type = set_type;
  c.film_no = film_no;
  const kx::tables::FILM_TBL* row = kx::tables::FilmRow(film_no);
  c.frame_add = row ? static_cast<std::int16_t>(row->Speed) : 0;
  std::fill(k_.work_cinema_buff.begin(), k_.work_cinema_buff.end(), std::uint8_t{0});
  c.status = status;
  c.frame_top = 0;
  // Zero or less means the end is not known yet; cinema_play and cinema_wait then take it from the
  // movie's duration.
  c.frame_end = -1;
}

void CinemaFilm::Cinema_init_(std::uint16_t set_type, std::uint16_t film_no, std::uint16_t status) {
  auto& c = k_.Cinema;
  // These may have been set between Cinema_init and this delayed run, and Begin resets them.
  const std::int16_t top = c.frame_top, end = c.frame_end;
  Begin(set_type, film_no, status);
  // Must come before Cinema_set_frame_end, whose frame replacement depends on the open part: with
  // part 17 open, an end of 74 becomes 121.
  k_.Cinema_film_no_open = kx::tables::Cinema_GetFilmNo(film_no, top);
  c.frame_top = top;
  Cinema_set_frame_end(end);
  SetUpScreen(false);
  m_FirstTransEnd = false;
}

void CinemaFilm::Cinema_initwait(std::uint16_t set_type, std::uint16_t film_no) {
  Cinema_init_func();
  // Takes effect on a direct call only; coming from Cinema_init, the movie is already closed.
  if (k_.m_MovieTexture) k_.Cinema_film_no_open = NO_FILM_OPEN;
  CloseMovie();
  Begin(set_type, film_no, CINEMA_ST_WAIT);
  SetUpScreen(true);
  m_FirstTransEnd = false;
}

// --- status ----------------------------------------------------------------------------------

void CinemaFilm::Cinema_set_status(std::uint16_t status) {
  // A stop is turned into a request flag, so the film keeps its present state until cinema_play
  // takes the request at the end of a pass.
  if (status == CINEMA_ST_STOP) status = CINEMA_ST_ONE_STOP;
  // Chained behind the work already queued, so a start followed by a status change in the same
  // frame runs in that order.
  auto before = std::move(k_.Cinema_init_delay_);
  k_.Cinema_init_delay_ = [this, before = std::move(before), status] {
    if (before) before();
    Cinema_set_status_(status);
  };
}

void CinemaFilm::Cinema_set_status_(std::uint16_t status) {
  auto& c = k_.Cinema;
  // A film whose start got no movie stays off: nothing would ever run or end it.
  if (c.status == 0 && !k_.m_MovieTexture) return;
  // A status with a state replaces the old state and restarts its steps; one with flags only is
  // added to the running state.
  if (StateOf(status) != 0) {
    c.step0 = 0;
    c.status &= CINEMA_ST_BIT_MASK;
  }
  c.status |= status;
}

// Keeps the flags and, unlike Cinema_set_status_, leaves step0 alone.
void CinemaFilm::SetState(std::uint16_t state) {
  auto& c = k_.Cinema;
  c.status = static_cast<std::uint16_t>((c.status & CINEMA_ST_BIT_MASK) | state);
}

void CinemaFilm::TakeStopRequest() {
  auto& c = k_.Cinema;
  if (!(c.status & CINEMA_ST_ONE_STOP)) return;
  c.status &= static_cast<std::uint16_t>(~CINEMA_ST_ONE_STOP);
  SetState(CINEMA_ST_STOP);
}

std::uint16_t CinemaFilm::Cinema_get_status() const { return k_.Cinema.status; }

// Drops the current state and keeps the flags, but only if the argument itself has no state part;
// otherwise nothing changes.
void CinemaFilm::Cinema_clear_status(std::uint16_t status) {
  if (StateOf(status) == 0) k_.Cinema.status &= CINEMA_ST_BIT_MASK;
}

// Despite the name, 1 means the film is still queued or running and 0 that it is over. A film held
// on its last frame counts as over, as does a reversed one whose movie has reached its end.
std::uint32_t CinemaFilm::Cinema_check_end() const {
  const auto& c = k_.Cinema;
  if (!k_.Cinema_init_delay_ && c.status == 0) return 0;
  const std::uint16_t state = StateOf(c.status);
  if (state == CINEMA_ST_ESTOP) return 0;
  if (state == CINEMA_ST_REVERSE && k_.m_MovieTexture && k_.m_MovieTexture->isEnd()) return 0;
  return 1;
}

bool CinemaFilm::Cinema_check_trans_end() const { return k_.m_MovieTexture && k_.m_MovieTexture->isTransFirstEnd(); }

std::shared_ptr<plat::render::Texture> CinemaFilm::Cinema_GetTexture() const {
  return k_.m_MovieTexture ? k_.m_MovieTexture->GetVideoTexture() : nullptr;
}

void CinemaFilm::Cinema_IsDelayDestroyTexture(bool flag) {
  if (k_.m_MovieTexture) k_.m_MovieTexture->isDelayDestroyTexture(flag);
}

// Puts the movie's picture on the background. The two marks serve different readers:
// m_FirstTransEnd keeps cinema_play from doing this again, and the movie's own flag answers
// Cinema_check_trans_end.
void CinemaFilm::Cinema_trans() {
  if (!k_.m_MovieTexture) return;
  if (auto* d = k_.GetBGDrawer(Nitro::VTD_GXS_LOADBG2SCR)) k_.Vram_trans_set_movie(k_.m_MovieTexture->GetVideoTexture(), *d);
  m_FirstTransEnd = true;
  k_.m_MovieTexture->isTransFirstEnd(true);
}

// --- the frame -------------------------------------------------------------------------------

void CinemaFilm::Cinema_main() {
  auto& c = k_.Cinema;
  if (c.status == 0) {
    if (k_.m_MovieTexture) k_.Cinema_film_no_open = NO_FILM_OPEN;
    CloseMovie();
    return;
  }
  // The film keeps its state untouched while the save screen is up.
  if (k_.Gwk.Rno_0 == Korvex::RNO0_SAVE) return;
  // The handlers use the movie without checking it, so they depend on this test.
  if (!k_.m_MovieTexture || !k_.m_MovieTexture->isReady()) return;
  const std::uint16_t state = StateOf(c.status);
  if (state >= kStateTbl.size()) {
    plat::LogError("cinema: no state " + std::to_string(state));
    return;
  }
  (this->*kStateTbl[state])();
}

// Film 14's still pictures, held on one frame in front of the film; true when one was shown.
bool CinemaFilm::ShowStill() {
  // Applies only when a seek was asked for and the range is a single frame. Frames 164 and 309 lay
  // a picture over the film, 163 and 308 take it away, and any other frame plays as usual.
  auto& c = k_.Cinema;
  if (!m_SeekRequest || c.film_no != kSaigen04 || c.frame_top != c.frame_end) return false;
  const char* picture = nullptr;
  switch (c.frame_top) {
    case 163:
    case 308: break;
    case 164: picture = "saigen04_164"; break;
    case 309: picture = "saigen04_309"; break;
    default: return false;
  }
  if (kx::nitro::NitroGraphic2D* up = k_.G2S(); up && up->BGExtra) {
    if (picture) up->BGExtra->SetTextureExtra(Nitro::LoadBGBgd(picture), *up->BG[2]);
    else up->BGExtra->Reset();
  }
  m_SeekRequest = false;
  c.sw = 2;
  SetState(CINEMA_ST_ESTOP);
  return true;
}

// Step 0 waits for the first picture, seeks and fixes the end; step 1 follows the position until
// the end is reached. Film frames are counted over the whole film but the movie holds one part, so
// the part's first frame is subtracted: if the part began at 100, a top of 130 would be frame 30
// of the movie, or 1000 ms at speed 0.
void CinemaFilm::cinema_play() {
  auto& c = k_.Cinema;
  IMovieTexture& m = *k_.m_MovieTexture;
  const int a = kx::tables::Cinema_GetFrameTop(k_.Cinema_film_no_open);
  m.loop((c.status & CINEMA_ST_LOOP) != 0);

  if (c.step0 == 0) {
    if (m.isSeeking()) return;
    if (!m_FirstTransEnd) {
      // No picture yet: the movie has to run before it delivers one, so step 0 is tried again on
      // the next call.
      if (!m.GetVideoTexture()) {
        m.Play();
        return;
      }
      Cinema_trans();
    }
    if (ShowStill()) return;
    m.ResetPauseEnd();
    if (m.isEnd()) {
      c.step0 = 1;
    } else {
      m.Play();
      if (m_SeekRequest) {
        c.frame_now = static_cast<float>(Cinema_MScecond2Frame(m.GetSeekPosition(), c.frame_add));
        // No seek is needed when the range starts at the part's first frame or the movie already
        // stands on the wanted one.
        if (a != c.frame_top && c.frame_now != static_cast<float>(c.frame_top - a)) Cinema_Seek(c.frame_top - a, c.frame_add);
        m_SeekRequest = false;
      }
      c.step0 = 1;
      if (c.frame_end <= 0) c.frame_end = static_cast<std::int16_t>(Cinema_MScecond2Frame(m.GetDuration(), c.frame_add));
      else m.ScheduledPauseTime(Cinema_Frame2MSecond(c.frame_end - a, c.frame_add));
    }
  }

  const bool atEnd = m.isEnd();
  if (m.isSeeking()) {
    if (!atEnd) {
      // A stop request is honoured even while a seek is under way.
      TakeStopRequest();
      return;
    }
  } else {
    const int before = static_cast<int>(std::ceil(c.frame_now));
    c.frame_now = static_cast<float>(Cinema_MScecond2Frame(m.GetSeekPosition(), c.frame_add));
    const int now = static_cast<int>(std::ceil(c.frame_now));
    // Only forward movement fires call-backs; the jump back after a loop fires none.
    if (before < now) RunCallBacks(before, now, a);
    const bool pastEnd = c.frame_end > 0 && c.frame_now >= static_cast<float>(c.frame_end - a);
    if (!pastEnd && !atEnd) {
      TakeStopRequest();
      return;
    }
  }

  // Looping wins over the end-stop flag: the state stays at play and the code below is not
  // reached.
  if (c.status & CINEMA_ST_LOOP) {
    m.Play();
    // From the part's own first frame, as the first pass seeks.
    Cinema_Seek(c.frame_top - a, c.frame_add);
    return;
  }
  c.sw = 2;
  // With the end-stop flag the film is held where it is; otherwise cinema_end clears up on the
  // next Cinema_main call.
  SetState((c.status & CINEMA_ST_END_STOP) ? CINEMA_ST_ESTOP : CINEMA_ST_END);
}

void CinemaFilm::cinema_end() {
  auto& reg = k_.Reg;
  if (k_.Cinema.set_type == 1) {
    reg.BG3VOFS2 = 0;
    reg.BG3HOFS2 = 0;
    k_.Bg.Bgcnt_set(kCntBg3Rest);
    reg.DISPCNT2 |= 0x100 | 0x1000;
  } else {
    k_.Bg.Bgcnt_set(KBg::CNT_BG2);
    reg.DISPCNT &= static_cast<std::uint16_t>(~0x400u);
    reg.BG2VOFS = 0;
    reg.BG2HOFS = 8;
  }
  // The screen is restored first because the branch above still needs set_type from this record.
  k_.Cinema.Clear();
  CloseMovie();
  k_.Cinema_film_no_open = NO_FILM_OPEN;
  k_.IsMovieClose = true;
}

void CinemaFilm::cinema_stop() {
  k_.m_MovieTexture->Pause();
  // A request left over here would stop the film again as soon as it was set back to playing.
  k_.Cinema.status &= static_cast<std::uint16_t>(~CINEMA_ST_ONE_STOP);
}

void CinemaFilm::cinema_end_stop() {
  k_.Cinema.sw = 2;
  if (!k_.m_MovieTexture->isEnd()) k_.m_MovieTexture->Pause();
}

// Prepares a film without playing it: it takes the length once seeking is done, waits for a
// picture, then goes to the stop state until another status is set.
void CinemaFilm::cinema_wait() {
  auto& c = k_.Cinema;
  IMovieTexture& m = *k_.m_MovieTexture;
  if (c.step0 == 0) {
    if (m.isSeeking()) return;
    c.step0 = 1;
    if (c.frame_end <= 0) c.frame_end = static_cast<std::int16_t>(Cinema_MScecond2Frame(m.GetDuration(), c.frame_add));
    return;
  }
  if (!m.GetVideoTexture()) return;
  c.status &= static_cast<std::uint16_t>(~CINEMA_ST_ONE_STOP);
  SetState(CINEMA_ST_STOP);
}

}  // namespace kx::cinema
