#pragma once
// The opcode fixture over an engine that also traces what the room, pointing, cinema, movie
// and demo opcodes hand over to, and answers the film and movie queries as a test sets them.
#include <string>
#include <vector>

#include "tests/script/opcode_fixture.h"

namespace kxtest {

class RoomOpsEngine : public TracingEngine {
 public:
  void Cinema_init(std::uint16_t set_type, std::uint16_t film_no, std::uint16_t st) override {
    calls.push_back("cinema init " + std::to_string(set_type) + " " + std::to_string(film_no) + " " +
                    std::to_string(st));
  }
  void Cinema_set_status(std::uint16_t st) override { calls.push_back("cinema status " + std::to_string(st)); }
  void Cinema_set_frame_top(std::int32_t f) override { calls.push_back("cinema top " + std::to_string(f)); }
  void Cinema_set_frame_end(std::int32_t f) override { calls.push_back("cinema end " + std::to_string(f)); }
  std::uint32_t Cinema_check_end() override { return filmRunning ? 1 : 0; }
  std::uint32_t Cinema_check_trans_end() override { return filmTransferred ? 1 : 0; }
  void KX_VxMovieStart(std::uint16_t id) override { calls.push_back("vx start " + std::to_string(id)); }
  void KX_VxMovieTerminate() override { calls.push_back("vx terminate"); }
  void KX_VxMoviePreset(std::uint16_t pl, std::uint16_t seq, std::uint16_t bg) override {
    calls.push_back("vx preset " + std::to_string(pl) + " " + std::to_string(seq) + " " + std::to_string(bg));
  }
  void VXM_PauseMovie() override { calls.push_back("vx pause"); }
  void VXM_ContMovie() override { calls.push_back("vx continue"); }
  void VXM_JumpToKeyFrame(std::uint32_t iframe) override { calls.push_back("vx jump " + std::to_string(iframe)); }
  bool Vx_IsWait() override { return seeking; }
  std::uint32_t VXM_GetVideoFrame() override { return videoFrame; }
  std::uint8_t VxCtrlStat() const override { return vxStat; }
  void OpDemoMain(MESSAGE_WK& w) override {
    calls.push_back("opening demo " + std::to_string(w.opdemo_no) + " cut " + std::to_string(w.op_rno_0));
  }
  void ReleaseExplPoint() override { calls.push_back("release point cursor"); }

  bool filmRunning = false, filmTransferred = true, seeking = false;
  std::uint32_t videoFrame = 0;
  std::uint8_t vxStat = 0;
};

class RoomOpsTest : public OpcodeTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    auto t = std::make_unique<RoomOpsEngine>();
    t->MessageConstruction();
    t->Gwk.Mess_move_flag = 1;
    r = t.get();
    e = t.get();
    k = std::move(t);
  }

  RoomOpsEngine* r = nullptr;
};

}  // namespace kxtest
