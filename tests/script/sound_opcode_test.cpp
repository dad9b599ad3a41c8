// The music and sound-effect opcodes on small scripts: which service call each makes for each
// music status, and that numbers naming nothing are dropped with a log line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/script/opcode_fixture.h"

namespace kxtest {
namespace {

using Calls = std::vector<std::string>;
// Apart from STOPPED each status is a single bit. STOPPED is zero, so a mask cannot find it and it
// has to be compared for equality.
constexpr std::uint32_t STOPPED = 0, PLAYING = 1, FADEIN = 2, FADEOUT = 4, PAUSING = 32, PAUSED = 64, PAUSE_END = 128;

// The opcode first asks whether the tune is the one in bgm_now. Another tune is requested, while
// for the same one the status decides: stopped requests it, pausing or paused continues it, and
// playing or fading in leaves it alone.
TEST_F(OpcodeTest, MusicFadeInDecidesOnTheTunePlayingAndItsStatus) {
  struct Case {
    const char* name;
    std::uint8_t now;
    std::uint32_t status;
    std::uint16_t tune;
    Calls calls;
  };
  // 255 stands for whatever bgm_now holds, so with 7 there the paused row continues and the
  // stopped row requests tune 7. 254 makes no call even when the music is stopped. The 20 is the
  // opcode's third word and is passed on in both kinds of call.
  const std::vector<Case> cases{
      {"OtherTuneIsRequested", 3, PLAYING, 7, {"request 7 20 256"}},
      {"SameTuneStoppedIsRequested", 7, STOPPED, 7, {"request 7 20 256"}},
      {"SameTunePlayingChangesNothing", 7, PLAYING, 7, {}},
      {"SameTuneFadingInChangesNothing", 7, FADEIN, 7, {}},
      {"SameTunePausingContinues", 7, PAUSING, 7, {"continue 20"}},
      {"SameTunePausedContinues", 7, PAUSED, 7, {"continue 20"}},
      {"TuneNowActsOnThePlayingOne", 7, PAUSED, 255, {"continue 20"}},
      {"TuneNowStoppedIsRequestedAgain", 7, STOPPED, 255, {"request 7 20 256"}},
      {"TuneNothingDoesNothing", 7, STOPPED, 254, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One engine serves all the rows, so calls of the row before would otherwise be counted here.
    e->calls.clear();
    e->Gwk.bgm_now = c.now;
    e->status = c.status;
    EXPECT_EQ(Run({0x05, c.tune, 20}), 0u);
    EXPECT_EQ(e->calls, c.calls);
    EXPECT_EQ(Stepped(), 3);
  }
}

TEST_F(OpcodeTest, MusicFadeInOfATuneThatDoesNotExistIsDroppedAndLogged) {
  ErrorCount errors;
  // Tune 3 differs from 96, so the opcode is on the path that would request a new tune; the number
  // check has to stop it there.
  e->Gwk.bgm_now = 3;
  EXPECT_EQ(Run({0x05, 96, 20}), 0u);
  EXPECT_TRUE(e->calls.empty());
  EXPECT_EQ(errors.count, 1);
  EXPECT_EQ(Stepped(), 3);
}

TEST_F(OpcodeTest, MusicFadeOutPauseAndContinueFollowTheStatus) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> words;
    std::uint32_t status;
    Calls calls;
  };
  // For 0x22 a time of 0 stops the music whatever the pause state: the paused row gives "stop",
  // though the same status with 30 gives nothing. For 0x23 the word is a switch, 1 to continue and
  // 0 to pause, and both calls go out with time 0. A pause is sent again while one is under way,
  // but not once it is complete.
  const std::vector<Case> cases{
      {"FadeOutPlayingPauses", {0x22, 30}, PLAYING, {"pause 30"}},
      {"FadeOutResumingPauses", {0x22, 30}, PAUSE_END, {"pause 30"}},
      {"FadeOutPausedDoesNothing", {0x22, 30}, PAUSED, {}},
      {"FadeOutStoppedDoesNothing", {0x22, 30}, STOPPED, {}},
      {"ZeroTimeStopsAtOnce", {0x22, 0}, PAUSED, {"stop"}},
      {"ContinuePausedContinues", {0x23, 1}, PAUSED, {"continue 0"}},
      {"ContinuePausingContinues", {0x23, 1}, PAUSING, {"continue 0"}},
      {"ContinueResumingContinues", {0x23, 1}, PAUSE_END, {"continue 0"}},
      {"ContinuePlayingDoesNothing", {0x23, 1}, PLAYING, {}},
      {"PausePlayingPauses", {0x23, 0}, PLAYING, {"pause 0"}},
      {"PausePausingPauses", {0x23, 0}, PAUSING, {"pause 0"}},
      {"PausePausedDoesNothing", {0x23, 0}, PAUSED, {}},
      {"PauseFadingOutDoesNothing", {0x23, 0}, FADEOUT, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    e->calls.clear();
    e->status = c.status;
    EXPECT_EQ(Run(c.words), 0u);
    EXPECT_EQ(e->calls, c.calls);
    EXPECT_EQ(Stepped(), 2);
  }
}

TEST_F(OpcodeTest, MusicVolumeHalvesTheWordAndKeepsItUnlessSaved) {
  struct Case {
    const char* name;
    std::uint16_t vol;
    std::uint32_t status;
    std::uint8_t saveFlag;
    Calls calls;
    std::int16_t kept;
  };
  // The word is halved and capped at 127: 200 gives 100, while 256 would give 128 and becomes 127.
  // With the save flag set the service still gets the new volume but bgm_vol stays at 50. When
  // stopped or paused, neither changes.
  const std::vector<Case> cases{
      {"AboveFullGivesFull", 300, PLAYING, 0, {"volume 127 60"}, 127},
      {"FullGivesFull", 256, FADEIN, 0, {"volume 127 60"}, 127},
      {"TwoHundredGivesOneHundred", 200, PLAYING, 0, {"volume 100 60"}, 100},
      {"ResumingIsTurned", 200, PAUSE_END, 0, {"volume 100 60"}, 100},
      {"SavedFlagKeepsTheOldValue", 200, PLAYING, 1, {"volume 100 60"}, 50},
      {"StoppedDoesNothing", 200, STOPPED, 0, {}, 50},
      {"PausedDoesNothing", 200, PAUSED, 0, {}, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    e->calls.clear();
    e->status = c.status;
    // 50 is the result of no row that writes, so an untouched value can be recognised.
    e->Gwk.bgm_vol = 50;
    e->Gwk.bgm_save_flag = c.saveFlag;
    EXPECT_EQ(Run({0x47, c.vol, 60}), 0u);
    EXPECT_EQ(e->calls, c.calls);
    EXPECT_EQ(e->Gwk.bgm_vol, c.kept);
    EXPECT_EQ(Stepped(), 3);
  }
}

TEST_F(OpcodeTest, SoundEffectsPlayStopAndDropNumbersThatDoNotExist) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> words;
    Calls calls;
    int errors;
  };
  // In 0x06 the last word is the mode, 1 to play and 0 to stop; another value makes no call and
  // logs nothing, because the number itself exists. In 0x77 the last word is the length of the
  // stop, so 45 is passed on where 0x06 passes 0.
  const std::vector<Case> cases{
      {"PlayOne", {0x06, 12, 1}, {"se 12"}, 0},
      {"StopOne", {0x06, 12, 0}, {"se stop 12 0"}, 0},
      {"OtherModeDoesNothing", {0x06, 12, 2}, {}, 0},
      {"PlayUnknownIsLogged", {0x06, 207, 1}, {}, 1},
      {"StopOverFrames", {0x77, 12, 45}, {"se stop 12 45"}, 0},
      {"StopUnknownIsLogged", {0x77, 0xffff, 45}, {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each row, so the count covers that row's single run.
    ErrorCount errors;
    e->calls.clear();
    EXPECT_EQ(Run(c.words), 0u);
    EXPECT_EQ(e->calls, c.calls);
    EXPECT_EQ(errors.count, c.errors);
    // Both opcodes take three words, and a dropped number moves the cursor just as far.
    EXPECT_EQ(Stepped(), 3);
  }
}

}  // namespace
}  // namespace kxtest
