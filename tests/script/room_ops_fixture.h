/*
 * Gives opcode tests an engine whose film, movie, demo and point cursor hand-overs end in a text
 * log or a preset answer instead of real work. The engine installs the film links on itself;
 * commands passed through them append a line to its calls, and queries read fields that a test may
 * change between steps. The fixture builds this engine and keeps it under two pointers, one for
 * the shared helpers and one that also reaches the added fields. Tests compare the log as text, so
 * wording and number order are part of the contract.
 */
#pragma once
// The opcode fixture over an engine that also traces what the room, pointing, cinema, movie
// and demo opcodes hand over to, and answers the film and movie queries as a test sets them.
#include <string>
#include <vector>

#include "tests/script/opcode_fixture.h"

namespace kxtest {

// The film and movie hand-overs, traced into the engine's calls and answered from its fields.
class RoomOpsEngine;
// Holds no state of its own: it keeps a reference to the engine, which therefore has to outlive
// it.
class TracingFilms : public kx::engine::FilmLinks {
 public:
  explicit TracingFilms(RoomOpsEngine& e) : e_(e) {}
  void Cinema_init(std::uint16_t set_type, std::uint16_t film_no, std::uint16_t st) override;
  void Cinema_set_status(std::uint16_t st) override;
  void Cinema_set_frame_top(std::int32_t f) override;
  void Cinema_set_frame_end(std::int32_t f) override;
  std::uint32_t Cinema_check_end() override;
  std::uint32_t Cinema_check_trans_end() override;
  void KX_VxMovieStart(std::uint16_t id) override;
  void KX_VxMovieTerminate() override;
  void KX_VxMoviePreset(std::uint16_t pl, std::uint16_t seq, std::uint16_t bg) override;
  void VXM_PauseMovie() override;
  void VXM_ContMovie() override;
  void VXM_JumpToKeyFrame(std::uint32_t iframe) override;
  bool Vx_IsWait() override;
  std::uint32_t VXM_GetVideoFrame() override;
  std::uint8_t VxCtrlStat() const override;
  void OpDemoMain(kx::engine::MESSAGE_WK& w) override;

 private:
  RoomOpsEngine& e_;
};

class RoomOpsEngine : public TracingEngine {
 public:
  // Passing *this from the constructor body works because the base and the fields below are
  // already set up by then, and TracingFilms only stores the reference.
  RoomOpsEngine() { SetFilmLinks(std::make_unique<TracingFilms>(*this)); }
  void ReleaseExplPoint() override { calls.push_back("release point cursor"); }

  // With these defaults no film runs, the transfer is finished and no seek is pending. A test that
  // wants an opcode to wait has to change one of them.
  bool filmRunning = false, filmTransferred = true, seeking = false;
  std::uint32_t videoFrame = 0;
  std::uint8_t vxStat = 0;
};

// The bodies stand below RoomOpsEngine because they need its complete type, and are inline because
// several test files may include this header.
inline void TracingFilms::Cinema_init(std::uint16_t set_type, std::uint16_t film_no, std::uint16_t st) {
  auto& calls = e_.calls;
    calls.push_back("cinema init " + std::to_string(set_type) + " " + std::to_string(film_no) + " " +
                    std::to_string(st));
  }
inline void TracingFilms::Cinema_set_status(std::uint16_t st) { e_.calls.push_back("cinema status " + std::to_string(st)); }
inline void TracingFilms::Cinema_set_frame_top(std::int32_t f) { e_.calls.push_back("cinema top " + std::to_string(f)); }
inline void TracingFilms::Cinema_set_frame_end(std::int32_t f) { e_.calls.push_back("cinema end " + std::to_string(f)); }
// Answers 1 while the film is running and 0 when it is not.
inline std::uint32_t TracingFilms::Cinema_check_end() { return e_.filmRunning ? 1 : 0; }
inline std::uint32_t TracingFilms::Cinema_check_trans_end() { return e_.filmTransferred ? 1 : 0; }
inline void TracingFilms::KX_VxMovieStart(std::uint16_t id) { e_.calls.push_back("vx start " + std::to_string(id)); }
inline void TracingFilms::KX_VxMovieTerminate() { e_.calls.push_back("vx terminate"); }
inline void TracingFilms::KX_VxMoviePreset(std::uint16_t pl, std::uint16_t seq, std::uint16_t bg) {
  e_.calls.push_back("vx preset " + std::to_string(pl) + " " + std::to_string(seq) + " " + std::to_string(bg));
}
inline void TracingFilms::VXM_PauseMovie() { e_.calls.push_back("vx pause"); }
inline void TracingFilms::VXM_ContMovie() { e_.calls.push_back("vx continue"); }
inline void TracingFilms::VXM_JumpToKeyFrame(std::uint32_t iframe) { e_.calls.push_back("vx jump " + std::to_string(iframe)); }
inline bool TracingFilms::Vx_IsWait() { return e_.seeking; }
inline std::uint32_t TracingFilms::VXM_GetVideoFrame() { return e_.videoFrame; }
inline std::uint8_t TracingFilms::VxCtrlStat() const { return e_.vxStat; }
// Logs the demo and cut numbers as they stand at the call, so a later change to w does not alter
// the line.
inline void TracingFilms::OpDemoMain(kx::engine::MESSAGE_WK& w) {
  e_.calls.push_back("opening demo " + std::to_string(w.opdemo_no) + " cut " + std::to_string(w.op_rno_0));
}

class RoomOpsTest : public OpcodeTest {
 protected:
  // Goes straight to ScriptTest::SetUp and passes over OpcodeTest's, since the engine is built
  // here.
  void SetUp() override {
    ScriptTest::SetUp();
    auto t = std::make_unique<RoomOpsEngine>();
    t->MessageConstruction();
    t->Gwk.Mess_move_flag = 1;
    // Both raw pointers are taken before the move, as t is null afterwards. They stay valid as
    // long as k owns the engine.
    r = t.get();
    e = t.get();
    k = std::move(t);
  }

  RoomOpsEngine* r = nullptr;
};

}  // namespace kxtest
