// The script player on small fixtures: a page and a choice answered as told, the frame cap and
// the errors that stop a play, one seed's run twice alike; and the events channel the
// interpreter reports to, silent while nobody listens.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "app/framework/tln_debug.h"
#include "platform/host.h"
#include "platform/log.h"
#include "script/glyph_codes.h"
#include "tests/script/interp_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/script_play.h"
#include "tools/tests/script_player.h"

namespace kxtest {
namespace {

using kx::harness::PlayEnd;
using TellunTln::TlnDebug;
using TellunTln::TlnTraceChannel;

// A page, then a choice of two answers, each with a page of its own.
constexpr const char* kChoiceScene = R"(block trial 0 0

message ask
  SPEAKER 2
  SPEED 0
  "Do you object?"
  PAGE_WAIT
  "Choose."
  CHOICE_OPEN
  CHOICE2 &yes &no
  END

message yes
  "Objection!"
  PAGE_WAIT
  END

message no
  "No objection."
  PAGE_WAIT
  END
)";

// Writes the source to a scratch file and plays it. The directory lives until the play has
// returned, and the file is named scene.mes, which is the name that assembly errors quote.
Played Play(const std::string& source, std::vector<std::string> args = {}) {
  TempDir dir;
  const auto file = dir / "scene.mes";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the player opens the file.
  std::ofstream(file) << source;
  return PlayScriptFile(file.string(), std::move(args));
}

// One way to answer the choice scene. Empty choices mean that the option is left out altogether,
// which tests the default answer.
struct ChoiceCase {
  const char* name;
  const char* choices;
  const char* answer;
  const char* page;
};
// GoogleTest finds this by its name and prints the case by it; without it a failure would show the
// struct's raw bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class ScriptPlayerChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ScriptPlayerChoice, PrintsThePageAndPlaysTheAnswerToItsEnd) {
  const ChoiceCase& c = GetParam();
  const Played p = Play(kChoiceScene, *c.choices ? std::vector<std::string>{"--choices", c.choices}
                                                 : std::vector<std::string>{});
  ASSERT_EQ(p.code, static_cast<int>(PlayEnd::MessageEnd)) << testing::PrintToString(p.errors);
  // Messages are numbered from 128 in the order they stand in the block, so ask is 128, yes is 129
  // and no is 130. These are the numbers in the choice event and in the answer's.
  const std::vector<std::string> expected{
      "sub-window request 5",  // the court window, as the trial's opening asks for it
      "start trial 0 0 message 128",
      "plate SPEAKER 0x0002",
      R"(page "Do you object?")",
      "wait PAGE_WAIT",
      "next",
      R"(page "Choose.")",
      "wait CHOICE_OPEN",
      "next",
      "sub-window request 7",
      "choice CHOICE2 129 130",
      // the stand-in choice plates have no pictures
      R"(error panel 99: texture "select1" is not loaded)",
      R"(error panel 100: texture "select2" is not loaded)",
      "sub-window request 8",  // the choice window takes the answer under the cursor
      c.answer,
      std::string(R"(page ")") + c.page + "\"",
      "wait PAGE_WAIT",
      "next",
  };
  const auto& events = p.events;
  // One more than the list, for the end event that is checked separately. Without this check the
  // range below could run past the end of the events.
  ASSERT_GE(events.size(), expected.size() + 1) << testing::PrintToString(events);
  // Just the beginning is compared, so events between the last key press and the end are left
  // open.
  EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + static_cast<long>(expected.size())), expected)
      << testing::PrintToString(events);
  // The message number is left out because it depends on the answer taken.
  EXPECT_TRUE(events.back().starts_with("end END message ")) << events.back();
}

// Answers count from 0: with no option the first one is taken and leads to message 129, while 1
// takes the second and leads to 130.
INSTANTIATE_TEST_SUITE_P(Answers, ScriptPlayerChoice,
                         ::testing::Values(ChoiceCase{"FirstUnlessTold", "", "answer 0 message 129", "Objection!"},
                                           ChoiceCase{"AsTold", "1", "answer 1 message 130", "No objection."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptPlayer, EndsAtTheFrameCapWhereTheScriptWaitsForEver) {
  // B is never pressed: the key wait holds the script.
  const Played p = Play("block trial 0 0\nmessage\n  \"Hold.\"\n  KEY_WAIT 0x0002\n  END\n", {"--frames", "30"});
  EXPECT_EQ(p.code, static_cast<int>(PlayEnd::FrameCap));
  ASSERT_FALSE(p.lines.empty());
  // The first 30 is the frame number that starts each printed line, the second belongs to the
  // event and is the cap given.
  EXPECT_EQ(p.lines.back(), "30 frame cap 30");
}

// A play that must fail, with a piece of text that has to turn up in what it said.
struct FailureCase {
  const char* name;
  std::string source;
  std::vector<std::string> args;
  const char* said;  // in the errors or the last line
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ScriptPlayerFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ScriptPlayerFailure, StopsWithExitCodeTwoAndSaysWhy) {
  const FailureCase& c = GetParam();
  const Played p = Play(c.source, c.args);
  // Refused options would leave the status at -1, so this also shows that the arguments were
  // accepted and the failure came from the play itself.
  EXPECT_EQ(p.code, static_cast<int>(PlayEnd::Fatal));
  // Some failures are reported as errors and others as the last event of the transcript, so both
  // are joined before the search.
  std::string said;
  for (const auto& e : p.errors) said += e + "\n";
  if (!p.lines.empty()) said += p.lines.back();
  EXPECT_NE(said.find(c.said), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptPlayerFailure,
    ::testing::Values(FailureCase{"AssemblyError", "block trial 0 0\nmessage\n  NO_SUCH_OPCODE 1\n", {}, "scene.mes:3:"},
                      FailureCase{"UnknownMessage", kChoiceScene, {"--message", "nowhere"}, "no message nowhere"},
                      FailureCase{"AnswerPastTheChoice", kChoiceScene, {"--choices", "2"},
                                  "fatal answer 2 is not one of the 2 answers"},
                      FailureCase{"NoMessageAtAll", "blocks 113\n", {}, "holds no message"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptPlayer, OneSeedGivesOneTranscript) {
  const Played a = Play(kChoiceScene, {"--seed", "7"});
  const Played b = Play(kChoiceScene, {"--seed", "7"});
  ASSERT_EQ(a.code, 0);
  // The full lines are compared, frame numbers included, so the two runs must agree in timing as
  // well as in events.
  EXPECT_EQ(a.lines, b.lines);
}

TEST(ScriptPlayer, IsACaseTheRunnerNeverFinds) {
  plat::Host host(plat::HostConfig{});  // the modules searched are the host's
  const auto& player = kx::harness::TestClassOf<kx::harness::ScriptPlayer>();
  EXPECT_TRUE(player.Is(kx::harness::TestClassOf<kx::harness::ScriptTestCase>()));
  // The player counts as a script test case by its type but lists no test methods, so there is
  // nothing in it for a runner to call.
  EXPECT_TRUE(player.methods->empty());
  for (const auto* c : kx::harness::FindClasses(kx::harness::TestClassOf<kx::harness::ScriptTestCase>()))
    EXPECT_NE(c->name, "ScriptPlayer");
}

TEST(ScriptPlayerOptions, RefusesWhatItDoesNotTake) {
  const std::vector<std::vector<std::string>> refused{
      {},                                         // no script
      {"--script"},                               // no file
      {"--script", "a.mes", "--frames", "0"},     // no frames
      {"--script", "a.mes", "--frames", "ten"},   // not a number
      {"--script", "a.mes", "--choices", "0,3"},  // no fourth answer
      {"--script", "a.mes", "--choices", "0,,1"}, // an empty answer
      {"--script", "a.mes", "--speed", "2"},      // no such option
  };
  for (const auto& args : refused) {
    kx::harness::ScriptPlayOptions o;
    std::string error;
    EXPECT_FALSE(kx::harness::ParseScriptPlayOptions(args, o, &error)) << testing::PrintToString(args);
    EXPECT_FALSE(error.empty());
  }
  // With no value behind it, the unknown option must still be reported as unknown and not as
  // lacking its value.
  std::string error;
  kx::harness::ScriptPlayOptions unknown;
  EXPECT_FALSE(kx::harness::ParseScriptPlayOptions({"--script", "a.mes", "--speed"}, unknown, &error));
  EXPECT_EQ(error, "unknown option --speed");
  kx::harness::ScriptPlayOptions o;
  // The error pointer may be null, here where the options are accepted.
  ASSERT_TRUE(kx::harness::ParseScriptPlayOptions(
      {"--script", "a.mes", "--message", "m", "--choices", "0,2", "--frames", "90", "--seed", "3"}, o, nullptr));
  EXPECT_EQ(o.message, "m");
  EXPECT_EQ(o.choices, (std::vector<int>{0, 2}));
  EXPECT_EQ(o.frames, 90u);
  EXPECT_EQ(o.seed, 3u);
}

// The events of a script run on the bare engine.
class ScriptEvents : public ScriptTest {
 protected:
  // The listener is global to the channel and may hold references to a test's locals, so it is
  // cleared after each test, even one that stopped at a failed assertion.
  void TearDown() override { TlnDebug::SetTraceListener(TlnTraceChannel::Events, nullptr); }
  // The lookup's result is dereferenced without a check, so this takes just characters that have a
  // glyph code.
  static std::uint16_t Glyph(char32_t c) { return G(*kx::script::GlyphCode(c)); }
  // A page, a hand-over to the films, a flag, on to the next message, its end.
  void RunScene() {
    // The first list is message 128, the second message 129. Two words can be followed into the
    // expected events: 0x8001 is printed as 32769 in the film's arguments, and 0x8005 appears as
    // flag 5 set to 1.
    LoadScenario({{0x0b, 0, Glyph(U'H'), Glyph(U'i'), 0x02, 0x75, 0, 1, 12, 0x8001, 0x10, 0x8005, 0x20, 129, 0x0d},
                  {0x15}});
    k->Gwk.Rno_0 = Korvex::RNO0_SAIBAN;  // the trial part takes the page's key
    k->Message_set(128);
    Frames(2);
    // The key counts as newly pressed for one frame and is then cleared by hand; left set, it
    // would count as a new press in the frames that follow.
    k->Joy.trg = Korvex::PAD_BUTTON_A;
    Frame();
    k->Joy.trg = 0;
    Frames(2);
  }
};

TEST_F(ScriptEvents, TellThePageItsWaitTheHandOverTheFlagTheJumpAndTheEnd) {
  std::vector<std::string> lines;
  TlnDebug::SetTraceListener(TlnTraceChannel::Events, [&](const std::string& l) { lines.push_back(l); });
  RunScene();
  // The whole list is compared, so an extra or repeated event fails the test as well as a missing
  // one.
  EXPECT_EQ(lines, (std::vector<std::string>{"start message 128", R"(page "Hi")", "wait PAGE_WAIT", "next",
                                             "hand-over film CINEMA 0 1 12 32769",
                                             "flag 0 5 = 1", "jump message 129", "end END message 129"}));
}

TEST_F(ScriptEvents, AreSilentWhileNobodyListens) {
  // The channel must be off at the start, or the silence checked below would mean nothing.
  EXPECT_FALSE(TlnDebug::IsTraceOn(TlnTraceChannel::Events));
  int logged = 0;
  const int id = plat::AddLogListener([&](std::string_view text, std::string_view, plat::LogLevel) {
    logged += text.starts_with("[events]") ? 1 : 0;
  });
  RunScene();
  plat::RemoveLogListener(id);
  EXPECT_EQ(logged, 0);
  // A listener that does nothing still turns the channel on, and setting null turns it off: the
  // state follows the presence of a listener.
  TlnDebug::SetTraceListener(TlnTraceChannel::Events, [](const std::string&) {});
  EXPECT_TRUE(TlnDebug::IsTraceOn(TlnTraceChannel::Events));
  TlnDebug::SetTraceListener(TlnTraceChannel::Events, nullptr);
  EXPECT_FALSE(TlnDebug::IsTraceOn(TlnTraceChannel::Events));
}

}  // namespace
}  // namespace kxtest
