// The windowed game (kx_game, not the headless host) on a virtual X display, played by real mouse
// events: the test reads where the game stands from its --trace lines (the buttons it shows, its
// routine, room and message) and clicks in the window only when the game waits for that click,
// so a slow machine changes how long it takes, not what happens. It starts from a fresh data
// folder at the terms of use and goes through the title and the episode select into the stand-in
// episode: the hall, the side room's coat examined by a drag and a tap, two moves to the office,
// the manager's talk and the save; then the trial: its testimony, the cross-examination's second
// statement, the court record's first entry presented against it, the verdict, the save and the
// title again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/screen_layout.h"
#include "subwindow/sw_obj_info.h"
#include "tables/generated/engine_subwindow_data.h"
#include "tests/support/child_process.h"
#include "tests/support/frame_host.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace kxtest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// One line of the trace: "FRAME buttons NAME:X,Y ... | rno A/B/C room R scenario S message N/ST/W fade F/G".
struct Shown {
  unsigned long long frame = 0;
  std::map<std::string, std::pair<int, int>> buttons;
  std::map<std::string, std::vector<int>> engine;  // "rno" -> {A, B, C}
  std::string text;
  std::string body;  // the line without its frame

  static std::optional<Shown> Parse(const std::string& line) {
    Shown s;
    s.text = line;
    std::istringstream in(line);
    std::string word;
    if (!(in >> s.frame >> word) || word != "buttons") return std::nullopt;
    s.body = line.substr(line.find(' '));
    while (in >> word && word != "|") {
      const auto colon = word.rfind(':'), comma = word.rfind(',');
      if (colon == std::string::npos || comma == std::string::npos || comma < colon) return std::nullopt;
      s.buttons[word.substr(0, colon)] = {std::stoi(word.substr(colon + 1, comma - colon - 1)),
                                          std::stoi(word.substr(comma + 1))};
    }
    std::string key, values;
    while (in >> key >> values) {
      std::vector<int> v;
      std::istringstream parts(values);
      for (std::string p; std::getline(parts, p, '/');) v.push_back(std::stoi(p));
      s.engine[key] = v;
    }
    return s;
  }
  int Get(const std::string& key, std::size_t i = 0) const {
    auto it = engine.find(key);
    return it != engine.end() && i < it->second.size() ? it->second[i] : -1;
  }
  bool Has(const std::string& button) const { return buttons.count(button) != 0; }
};

constexpr int kTitle = 1, kTrial = 3, kInvestigation = 4, kQuestioning = 6, kJudgment = 9, kSave = 10;
constexpr int kInvestigationMain = 1, kTrialMain = 1, kQuestioningMain = 1;
constexpr int kPageWaits = 0x1, kStatementLoops = 0x8;
constexpr unsigned long long kSettleFrames = 15, kTapGap = 30;
constexpr int kHall = 3, kSideRoom = 6, kCorridor = 5, kOffice = 0;
// The sub-windows on top: the investigation menu at rest, the inspect window following the
// pointer, the move and talk windows' choosing steps.
constexpr int kMenuWindow = 5, kInspectWindow = 6, kMoveWindow = 7, kTalkWindow = 8;
constexpr int kMenuAtRest = 4, kInspectAtRest = 2, kMoveMain = 2, kTalkMain = 2;
constexpr int kInspectButton = 0, kMoveButton = 1, kTalkButton = 2;
constexpr int kCoat = 129, kWindowTopic = 145;
// The cross-examination's window and the court record's list at rest; the statement buttons'
// "next" area; the cross-examination's court record button.
constexpr int kQuestWindow = 4, kQuestMain = 4, kRecordWindow = 11, kRecordListMain = 2;
constexpr int kNextStatement = 1, kQuestRecordButton = 13;
constexpr int kSecondStatement = 130, kVerdict = 137;

template <class Rect>
std::pair<int, int> Middle(const Rect& r) {
  return {4 * r.x + 2 * r.w, 4 * r.y + 2 * r.h};
}

bool OnPath(const std::string& tool) { return RunTool("command -v " + tool + " >/dev/null").first == 0; }

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class WindowedGame : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("Xvfb") || !OnPath("xdotool"))
      GTEST_SKIP() << "no Xvfb or xdotool on the PATH (scripts/setup installs them): the windowed game is not played";
    // A display number of this process's own, away from the ones people pick by hand.
    for (int tries = 0; tries < 20 && xvfb_ <= 0; ++tries) {
      const int n = 200 + static_cast<int>((::getpid() + tries * 7) % 600);
      if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
        continue;
      display_ = ":" + std::to_string(n);
      xvfb_ = Spawn({"Xvfb", display_, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {}, dir_ / "xvfb.log");
      if (!WaitFor([&] { return fs::exists("/tmp/.X11-unix/X" + std::to_string(n)); }, 20s)) Stop(xvfb_);
    }
    if (xvfb_ <= 0) GTEST_SKIP() << "no virtual X server could start: the windowed game is not played";
    // Faster than real time (KX_UNPACED, see the README), one thread drawing where the GL is
    // software: the other tests run beside it.
    game_ = Spawn({KX_GAME, "--assets", BuiltPackDir().string(), "--data-dir", (dir_ / "data").string(), "--trace",
                   (dir_ / "trace").string()},
                  {"DISPLAY=" + display_, "KX_UNPACED=1", "LP_NUM_THREADS=1"}, dir_ / "game.log");
    ASSERT_GT(game_, 0) << "kx_game did not start";
    // The window's place on the display and its size, once it is mapped.
    std::string geometry;
    ASSERT_TRUE(WaitFor([&] {
      auto [status, out] = RunTool("DISPLAY=" + display_ + " xdotool search --onlyvisible --name Korvex getwindowgeometry --shell");
      geometry = out;
      return status == 0 && out.find("WIDTH=") != std::string::npos;
    }, 180s)) << "no window: " << ReadAll(dir_ / "game.log") << Whereabouts(geometry);
    std::istringstream in(geometry);
    for (std::string line; std::getline(in, line);) {
      const auto eq = line.find('=');
      if (eq == std::string::npos) continue;
      const std::string k = line.substr(0, eq);
      const int v = std::atoi(line.c_str() + eq + 1);
      if (k == "X") x_ = v;
      if (k == "Y") y_ = v;
      if (k == "WIDTH") w_ = v;
      if (k == "HEIGHT") h_ = v;
    }
  }
  // Why no window came: whether the game still runs and where its threads wait, the search's
  // last answer and the X server's log, for a failure seen only on loaded machines.
  std::string Whereabouts(const std::string& search) {
    std::ostringstream why;
    why << "\nlast search: " << search << "\nX server log: " << ReadAll(dir_ / "xvfb.log");
    int status = 0;
    const pid_t done = ::waitpid(game_, &status, WNOHANG);
    if (done == game_) {
      why << "\nthe game ended: " << (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                                          : "exit " + std::to_string(WEXITSTATUS(status)));
      game_ = -1;
    } else if (OnPath("gdb")) {
      why << "\nthe game runs; its threads:\n"
          << RunTool("timeout 60 gdb -p " + std::to_string(game_) + " -batch -ex 'thread apply all bt 12' 2>&1 | grep -E '^(Thread|#)'").second;
    }
    return why.str();
  }
  void TearDown() override {
    Stop(game_);
    Stop(xvfb_);
  }

  // The last line of the trace.
  std::optional<Shown> Now() {
    std::ifstream in(dir_ / "trace");
    std::string line, last;
    while (std::getline(in, line))
      if (!line.empty()) last = line;
    return last.empty() ? std::nullopt : Shown::Parse(last);
  }
  // Waits until the game shows what pred asks for, then until the same is shown kSettleFrames
  // later by the game's frames (the trace writes it again), so that nothing still moves in.
  ::testing::AssertionResult Until(const std::function<bool(const Shown&)>& pred, const std::string& what,
                                   std::chrono::seconds limit = 180s) {
    std::optional<Shown> first;
    const bool ok = WaitFor([&] {
      auto s = Now();
      if (!s || !pred(*s)) {
        first.reset();
        return false;
      }
      if (!first || first->body != s->body) first = s;
      return s->frame >= first->frame + kSettleFrames;
    }, limit);
    if (ok) {
      shown_ = *Now();
      return ::testing::AssertionSuccess();
    }
    auto s = Now();
    return ::testing::AssertionFailure() << "the game did not come to " << what << "; it shows: "
                                         << (s ? s->text : "nothing") << "\n" << ReadAll(dir_ / "game.log");
  }
  // A real click of the mouse at a point of the lower screen (1024 x 768 units).
  void Click(int x, int y) { Mouse(x, y, "mousedown 1 sleep 0.03 mouseup 1"); }
  // The pointer moved to the point, then `then`. Not "mousemove --sync": it waits for a motion
  // that never comes when the pointer is there already.
  void Mouse(int x, int y, const std::string& then) {
    const plat::ScreenLayout l = plat::ScreenLayout::Fit(w_, h_);
    const int px = x_ + static_cast<int>(l.lower.x + x * l.lower.width / plat::kScreenUnitsW);
    const int py = y_ + static_cast<int>(l.lower.y + y * l.lower.height / plat::kScreenUnitsH);
    const auto [status, out] = RunTool("DISPLAY=" + display_ + " xdotool mousemove " + std::to_string(px) + " " +
                                       std::to_string(py) + " sleep 0.05 " + then);
    ASSERT_EQ(status, 0) << out;
  }
  // The investigation waits for the menu: no fade, the message window shut, the menu's buttons in.
  static bool MenuAtRest(const Shown& s) {
    return s.Get("rno") == kInvestigation && s.Get("rno", 1) == kInvestigationMain && s.Get("fade") == 0 &&
           s.Get("fade", 1) == 0 && s.Get("message", 2) == 1 && s.Get("window") == kMenuWindow &&
           s.Get("window", 1) == kMenuAtRest && s.Get("window", 2) == 0;
  }
  static bool PageWaits(const Shown& s) { return (s.Get("message", 1) & kPageWaits) != 0; }
  static bool StatementWaits(const Shown& s, int no) {
    return s.Get("rno") == kQuestioning && s.Get("rno", 1) == kQuestioningMain &&
           (s.Get("message", 1) & kStatementLoops) != 0 && s.Get("message") == no;
  }
  // "next" at each page until the game shows what pred asks for. The click waits until the
  // page has gone (without settling: the next page may wait soon after).
  void NextUntil(const std::function<bool(const Shown&)>& pred, const std::string& what, int pages = 24) {
    const auto [nx, ny] = Middle(kx::tables::NextButtonTPRect);
    for (int i = 0; i < pages; ++i) {
      ASSERT_TRUE(Until([&](const Shown& s) { return pred(s) || PageWaits(s); }, what));
      if (pred(shown_)) return;
      Click(nx, ny);
      WaitFor([&] {
        auto s = Now();
        return s && !PageWaits(*s);
      }, 10s);
    }
    ASSERT_TRUE(Until(pred, what, 5s)) << "after " << pages << " pages";
  }
  static bool WindowAt(const Shown& s, int window, int step) {
    return s.Get("window") == window && s.Get("window", 1) == step && s.Get("window", 2) == 0;
  }
  // The move window's plate n of count; the room is entered.
  void MoveTo(int n, int count, int room) {
    ASSERT_TRUE(Until(MenuAtRest, "the menu"));
    ClickRect(kx::tables::sw_tantei_tp_tbl[kMoveButton]);
    ASSERT_TRUE(Until([](const Shown& s) { return WindowAt(s, kMoveWindow, kMoveMain); }, "the move window"));
    ClickRect(kx::tables::sw_move_tp_tbl[static_cast<std::size_t>(4 * (count - 1) + n)]);
    ASSERT_TRUE(Until([&](const Shown& s) { return s.Get("room") == room && (MenuAtRest(s) || PageWaits(s)); },
                      "room " + std::to_string(room)));
  }
  // Once the game has run a frame more than when called (the trace writes a line at least
  // every kSettleFrames frames).
  void AfterAFrame() {
    const unsigned long long from = Now()->frame;
    ASSERT_TRUE(WaitFor([&] { return Now()->frame > from + kSettleFrames; }, 30s)) << "the game's frames stopped";
  }
  // The button held down at a point, then let go where it is.
  void Press(int x, int y) { Mouse(x, y, "mousedown 1"); }
  void Release() {
    const auto [status, out] = RunTool("DISPLAY=" + display_ + " xdotool mouseup 1");
    ASSERT_EQ(status, 0) << out;
  }
  template <class Rect>
  void ClickRect(const Rect& r) {
    const auto [x, y] = Middle(r);
    Click(x, y);
  }
  // A click on a shown button, made again while the game has not taken it: a button still in
  // its screen's fade or slide is not pressed. A button goes once it is taken unless `taken`
  // says what shows it was.
  void ClickButton(const std::string& name, std::function<bool(const Shown&)> taken = nullptr) {
    if (!taken) taken = [&](const Shown& s) { return !s.Has(name); };
    for (int i = 0; i < 5; ++i) {
      ASSERT_TRUE(shown_.Has(name)) << name << " is not shown: " << shown_.text;
      const auto [x, y] = shown_.buttons.at(name);
      const unsigned long long before = Now()->frame;
      Click(x, y);
      if (WaitFor([&] { return SeenSince(before, taken); }, 5s)) return;
      ASSERT_TRUE(Until([&](const Shown& s) { return s.Has(name); }, name + " again"));
    }
    FAIL() << name << " clicked five times and not taken: " << shown_.text;
  }
  // A line of the trace after frame `after` shows what pred asks for.
  bool SeenSince(unsigned long long after, const std::function<bool(const Shown&)>& pred) {
    std::ifstream in(dir_ / "trace");
    for (std::string line; std::getline(in, line);)
      if (auto s = Shown::Parse(line); s && s->frame > after && pred(*s)) return true;
    return false;
  }

  TempDir dir_;
  std::string display_;
  pid_t xvfb_ = -1, game_ = -1;
  int x_ = 0, y_ = 0, w_ = 0, h_ = 0;
  Shown shown_;
};

TEST_F(WindowedGame, FromTheTermsOfUseByMouseToTheVerdict) {
  ASSERT_TRUE(Until([](const Shown& s) { return s.Has("BtnClose"); }, "the terms of use"));
  ClickButton("BtnClose");
  ASSERT_TRUE(Until([](const Shown& s) { return s.Get("rno") == kTitle && s.Get("rno", 1) == 5; }, "the title's tap"));
  // The title takes its tap only once its own wait is over, which the trace does not show: the
  // tap, away from where the menu's buttons come, is made again until the menu comes.
  const auto menu = [](const Shown& s) { return s.Has("EpisodeSelectButton"); };
  Click(80, 720);
  for (int i = 0; i < 6 && !Until(menu, "the title's menu", 20s); ++i) Click(80, 720);
  ASSERT_TRUE(Until(menu, "the title's menu"));
  ClickButton("EpisodeSelectButton");
  ASSERT_TRUE(Until([](const Shown& s) { return s.Has("StartEpisodeButton") && s.Has("RightButton"); }, "the episode select"));
  // The arrows go while the selector slides.
  ClickButton("RightButton");
  ASSERT_TRUE(Until([](const Shown& s) { return s.Has("LefttButton") && s.Has("RightButton"); }, "the second episode"));
  ClickButton("RightButton");
  ASSERT_TRUE(Until([](const Shown& s) { return s.Has("LefttButton") && s.Has("StartEpisodeButton"); }, "the third episode"));
  ClickButton("StartEpisodeButton");

  // The investigation's first page waits; "next" (the lower screen's middle) leads into the hall.
  ASSERT_TRUE(Until([](const Shown& s) {
    return s.Get("rno") == kInvestigation && s.Get("scenario") == 2 && PageWaits(s);
  }, "the investigation's first page"));
  Click(512, 480);
  ASSERT_TRUE(Until([](const Shown& s) { return s.Get("room") == kHall && MenuAtRest(s); }, "the hall"));

  // The scroll arrow at the right edge: the far end's page leads into the side room.
  Click(990, 384);
  ASSERT_TRUE(Until(PageWaits, "the hall's far end"));
  Click(512, 480);
  ASSERT_TRUE(Until([](const Shown& s) { return s.Get("room") == kSideRoom && MenuAtRest(s); }, "the side room"));

  // Examine: the pointer dragged to the coat, let go, then a tap on it.
  ClickRect(kx::tables::sw_tantei_tp_tbl[kInspectButton]);
  ASSERT_TRUE(Until([](const Shown& s) { return WindowAt(s, kInspectWindow, kInspectAtRest) && s.Get("fade") == 0; },
                    "the inspect window"));
  Press(4 * 64 + 2, 4 * 32 + 2);
  ASSERT_TRUE(Until([](const Shown& s) { return s.Get("finger") == 64 && s.Get("finger", 1) == 32; },
                    "the pointer on the coat"));
  Release();
  // A tap counts only some frames after a release.
  ASSERT_TRUE(Until([](const Shown& s) { return s.Get("finger") == 64; }, "the released pointer"));
  const unsigned long long released = shown_.frame;
  ASSERT_TRUE(WaitFor([&] { return Now()->frame > released + kTapGap; }, 30s));
  Click(4 * 64 + 2, 4 * 32 + 2);
  ASSERT_TRUE(Until([](const Shown& s) { return PageWaits(s) && s.Get("message") == kCoat; }, "the coat's page"));
  Click(512, 480);
  ASSERT_TRUE(Until([](const Shown& s) { return WindowAt(s, kInspectWindow, kInspectAtRest) && !PageWaits(s); },
                    "the inspect window again"));
  Click(72, 712);  // back

  // The side room's one way out, the corridor's pages, then its first way, the office.
  MoveTo(0, 1, kCorridor);
  for (int i = 0; i < 8; ++i) {
    ASSERT_TRUE(Until([](const Shown& s) { return MenuAtRest(s) || PageWaits(s); }, "the corridor"));
    if (MenuAtRest(shown_)) break;
    Click(512, 480);
  }
  MoveTo(0, 3, kOffice);

  // Talk: the window's topic ends the investigation at the save screen.
  ASSERT_TRUE(Until(MenuAtRest, "the office's menu"));
  ClickRect(kx::tables::sw_tantei_tp_tbl[kTalkButton]);
  ASSERT_TRUE(Until([](const Shown& s) { return WindowAt(s, kTalkWindow, kTalkMain); }, "the talk window"));
  ClickRect(kx::tables::sw_talk_tp_tbl[4 * 2 + 1]);  // three topics, the second
  ASSERT_TRUE(Until([](const Shown& s) { return PageWaits(s) && s.Get("message") == kWindowTopic; }, "the topic's page"));
  Click(512, 480);
  ASSERT_TRUE(Until([](const Shown& s) { return s.Get("rno") == kSave && s.Has("SaveYesButton"); }, "the save screen"));
  EXPECT_EQ(shown_.Get("scenario"), 3);

  // The save; the trial opens.
  ClickButton("SaveYesButton");
  ASSERT_TRUE(Until([](const Shown& s) { return s.Get("rno") == kTrial && s.Get("rno", 1) == kTrialMain; }, "the trial"));

  // Through the testimony to the cross-examination's second statement.
  NextUntil([](const Shown& s) { return StatementWaits(s, kSecondStatement - 1); }, "the first statement");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Until([](const Shown& s) { return WindowAt(s, kQuestWindow, kQuestMain); }, "the statement buttons"));
  ClickRect(kx::tables::quest_touch_tbl[kNextStatement]);
  ASSERT_TRUE(Until([](const Shown& s) { return StatementWaits(s, kSecondStatement) && WindowAt(s, kQuestWindow, kQuestMain); },
                    "the second statement"));

  // The court record opened by its button; its first entry chosen by a touch that slides off
  // before it lifts (so that no detail opens), then presented.
  ClickRect(kx::subwindow::sw_obj_info_tbl[kQuestRecordButton].rect);
  ASSERT_TRUE(Until([](const Shown& s) { return WindowAt(s, kRecordWindow, kRecordListMain); }, "the court record"));
  const auto [ex, ey] = Middle(kx::tables::cur_rect_tbl[0]);
  // Each step waits for the game's frames, not the clock: a busy machine's frame could
  // otherwise take the slide and the lift together, and the lift would land on the entry.
  Press(ex, ey);
  AfterAFrame();
  Mouse(512, 740, "");
  AfterAFrame();
  Release();
  ASSERT_TRUE(Until([](const Shown& s) { return WindowAt(s, kRecordWindow, kRecordListMain); }, "the entry chosen"));
  ClickRect(kx::subwindow::sw_obj_info_tbl[kx::subwindow::SW_OBJ_BTN0E].rect);

  // The objection, the added evidence and the last page; the verdict is delivered.
  NextUntil([](const Shown& s) { return s.Get("message") == kVerdict; }, "the verdict's page");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Until([](const Shown& s) { return s.Get("rno") == kJudgment; }, "the verdict"));

  // The episode's end: its save over the investigation's, then the title.
  NextUntil([](const Shown& s) { return s.Get("rno") == kSave && s.Has("SaveYesButton"); }, "the episode's save");
  if (HasFatalFailure()) return;
  EXPECT_EQ(shown_.Get("scenario"), 4);
  ClickButton("SaveYesButton", [](const Shown& s) { return s.Has("OverWriteYesButton") || !s.Has("SaveYesButton"); });
  ASSERT_TRUE(Until([](const Shown& s) { return s.Has("OverWriteYesButton"); }, "the overwrite's question"));
  ClickButton("OverWriteYesButton");
  ASSERT_TRUE(Until([](const Shown& s) { return s.Get("rno") == kTitle && s.Get("rno", 1) >= 4 && s.Get("fade") == 0; },
                    "the title"));
}

}  // namespace
}  // namespace kxtest
