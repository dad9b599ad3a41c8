#include "tools/tests/script_player.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "app/app_core.h"
#include "app/framework/app_error.h"
#include "app/framework/client_define.h"
#include "app/framework/tln_debug.h"
#include "app/launch.h"
#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "platform/host.h"
#include "platform/screen_layout.h"
#include "script/opcode_info.h"
#include "script/script_events.h"
#include "script/toolchain/mes_assembler.h"
#include "scenario/court_record.h"
#include "scenario/trial_part.h"
#include "subwindow/sw_note_page.h"
#include "subwindow/sw_status.h"

namespace kx::harness {

namespace {

using TellunTln::TlnDebug;
using TellunTln::TlnTraceChannel;

constexpr int kBootFrameCap = 600;
// The touch buttons' bits, each injected as its key: A, L (press), R (court record), X (present).
constexpr std::uint32_t kTouchA = 1u << 0, kTouchL = 1u << 8, kTouchR = 1u << 9, kTouchX = 1u << 10;
// A script held this long by a part or a window the player does not drive has handed over.
constexpr unsigned long long kHandOverFrames = 120;
constexpr std::uint16_t kPageWait = 0x02, kChoiceOpen = 0x07, kPageWaitJump = 0x0a, kPageWaitStill = 0x2d,
                        kKeyWait = 0x04, kChoice2 = 0x08, kChoice3 = 0x09;

template <class T>
bool Number(const std::string& s, T& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && !s.empty();
}

// How a block's kind starts in a new game: the part's routine, the kind of message read and
// the numbers the read takes its block from.
struct BlockStart {
  std::uint8_t routine = Korvex::RNO0_SAIBAN;
  std::uint8_t messType = Korvex::MESS_TYPE_SYSTEM;
  std::uint8_t scenario = 0, room = 0, chapter = 1;
  int trialPage = 0;
  bool eventWindow = false;  // the lower screen's window (mini-games and summaries)
};

std::optional<BlockStart> StartOf(const std::string& blockName) {
  std::istringstream in(blockName);
  std::string kind;
  in >> kind;
  std::vector<int> n;
  for (int v; in >> v;) n.push_back(v);
  BlockStart s;
  auto byte = [](int v) { return static_cast<std::uint8_t>(v); };
  if (kind == "opening" && n.size() == 1) {
    s.messType = Korvex::MESS_TYPE_OPENING, s.scenario = byte(n[0]);
  } else if (kind == "trial" && n.size() == 2) {
    s.messType = Korvex::MESS_TYPE_HOUTEI, s.scenario = byte(n[0]), s.trialPage = n[1];
  } else if (kind == "investigation" && n.size() == 2) {
    s.routine = Korvex::RNO0_TANTEI, s.messType = Korvex::MESS_TYPE_TANTEI, s.room = byte(n[0]), s.scenario = byte(n[1]);
  } else if (kind == "minigame" && n.size() == 1) {
    s.routine = Korvex::RNO0_TANTEI, s.messType = byte(n[0]), s.eventWindow = true;
  } else if (kind == "summary" && n.size() == 1) {
    s.messType = Korvex::MESS_TYPE_DETAIL, s.chapter = byte(n[0]), s.eventWindow = true;
  } else if (kind == "gameover" && n.empty()) {
    s.messType = Korvex::MESS_TYPE_GAMEOVER;
  } else if (kind == "system" && n.empty()) {
    s.messType = Korvex::MESS_TYPE_SYSTEM;
  } else {
    return std::nullopt;
  }
  return s;
}

std::filesystem::path StandInPack() {
  if (const char* dir = std::getenv("KX_BINARY_DIR"); dir && *dir) return std::filesystem::path(dir) / "pack";
  return KX_STAND_IN_PACK;
}

// A data folder of the run's own, gone with it.
class RunDataDir {
 public:
  RunDataDir() {
    static int serial = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("kx-scriptplay-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    std::filesystem::create_directories(path_);
  }
  ~RunDataDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The game routines in which a block's own script runs: the trial's or the investigation's.
bool OwnRoutine(const BlockStart& start, int rno0) {
  if (rno0 == Korvex::RNO0_STATUS || rno0 == Korvex::RNO0_NOTE_ADD_DISP) return true;
  if (start.routine == Korvex::RNO0_TANTEI) return rno0 == Korvex::RNO0_TANTEI;
  return rno0 == Korvex::RNO0_SAIBAN || rno0 == Korvex::RNO0_TESTIMONY || rno0 == Korvex::RNO0_QUESTIONING;
}

// The touch-screen windows the player answers: the court and investigation windows, the choices,
// the cross-examination and the court record.
bool DrivenWindow(std::uint8_t w) {
  using namespace kx::engine;
  return w == SW_IDLE || w == SW_HOUTEI || w == SW_SELECT || w == SW_QUEST || w == SW_TANTEI || w == SW_KAIWA ||
         w == SW_STATUS || w == SW_BLANK;
}

}  // namespace

bool ParseScriptPlayOptions(const std::vector<std::string>& args, ScriptPlayOptions& out, std::string* error) {
  auto fail = [&](const std::string& e) {
    if (error) *error = e;
    return false;
  };
  auto action = [&](const std::string& item) {
    if (item == "press") return out.actions.push_back({TrialAction::Press}), true;
    if (item == "next-statement") return out.actions.push_back({TrialAction::NextStatement}), true;
    int entry = 0;
    if (item.starts_with("present ") && Number(item.substr(8), entry) && entry >= 0 && entry < 255)
      return out.actions.push_back({TrialAction::Present, entry}), true;
    return false;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--press" || a == "--next-statement") {
      action(a.substr(2));
      continue;
    }
    if (a != "--script" && a != "--message" && a != "--choices" && a != "--frames" && a != "--seed" &&
        a != "--present" && a != "--input")
      return fail(a.starts_with("-") ? "unknown option " + a : "unexpected " + a);
    if (i + 1 >= args.size()) return fail(a + " needs a value");
    const std::string& v = args[++i];
    if (a == "--script") {
      out.script = v;
    } else if (a == "--message") {
      out.message = v;
    } else if (a == "--choices") {
      out.choices.clear();
      std::stringstream list(v);
      for (std::string item; std::getline(list, item, ',');) {
        int c = 0;
        if (!Number(item, c) || c < 0 || c > 2) return fail("--choices takes answers 0, 1 or 2 separated by commas, not " + v);
        out.choices.push_back(c);
      }
    } else if (a == "--present") {
      if (!action("present " + v)) return fail("--present takes a court record entry (0 to 254), not " + v);
    } else if (a == "--input") {
      std::stringstream list(v);
      for (std::string item; std::getline(list, item, ',');) {
        while (item.starts_with(" ")) item.erase(0, 1);
        if (!action(item)) return fail("--input takes press, next-statement and present ENTRY separated by commas, not " + item);
      }
    } else if (a == "--frames") {
      if (!Number(v, out.frames) || out.frames == 0) return fail("--frames takes a positive number, not " + v);
    } else {
      if (!Number(v, out.seed)) return fail("--seed takes a number, not " + v);
    }
  }
  if (out.script.empty()) return fail("--script FILE.mes is needed");
  return true;
}

void ScriptPlayer::Prepare(ScriptPlayOptions options, std::vector<std::uint8_t> messageFile, std::uint32_t pacNum,
                           std::uint32_t block, std::uint32_t index, Print print, plat::Host* host) {
  host_ = host;
  options_ = std::move(options);
  file_ = std::move(messageFile);
  pacNum_ = pacNum, block_ = block, index_ = index;
  print_ = std::move(print);
}

void ScriptPlayer::Line(const std::string& text) const {
  if (print_) print_(std::to_string(frame_) + " " + text);
}

void ScriptPlayer::Finish(PlayEnd end, const std::string& line) {
  if (!line.empty()) Line(line);
  end_ = end;
}

bool ScriptPlayer::StartMessage() {
  Korvex& k = *AppCore::SharedInstance()->Korvex();
  const std::string name = kx::script::BlockName(block_, pacNum_).value_or("");
  const auto start = StartOf(name);
  if (!start) {
    Finish(PlayEnd::Fatal, "fatal block " + std::to_string(block_) + " is of no kind a game starts");
    return false;
  }
  k.StandInMessageFile(file_);
  k.Game_init();
  if (k.mesFileError != kx::script::MessageFileErrorKind::None) {
    Finish(PlayEnd::Fatal, "fatal the message file does not load");
    return false;
  }
  // As the title hands over: the master brightness back at 0 and the story screen's picture
  // and objects shown, black until the script's fade.
  k.Reg.BRIGHT = 0;
  k.Reg.BRIGHT2 = 0;
  k.Reg.DISPCNT = 0x11800;
  k.Gwk.Scenario = start->scenario;
  k.Gwk.Room = start->room;
  k.Gwk.now_chapter = start->chapter;
  // A trial page starts as the game starts it: the testimony routine's first step reads the
  // page (after the pages before it) and starts its first message, so a script that holds the
  // game holds here too. The investigation part stands as its opening leaves it, at its main
  // step with its scene asked for below; its first steps would set a message of their own.
  const bool trial = start->routine == Korvex::RNO0_SAIBAN && start->messType == Korvex::MESS_TYPE_HOUTEI;
  const bool court = start->routine == Korvex::RNO0_SAIBAN;
  const bool investigation = start->routine == Korvex::RNO0_TANTEI;
  const std::uint8_t routine = trial ? Korvex::RNO0_TESTIMONY : start->routine;
  Korvex::SET_RNO_0123(k.Gwk, routine, court && !trial ? 1 : investigation ? Korvex::RNO1_TANTEI_MAIN : 0, 0, 0);
  for (int page = 0; page < start->trialPage; ++page) k.Message_read(start->messType);
  if (!trial) k.Message_read(start->messType);
  const bool system = start->messType == Korvex::MESS_TYPE_SYSTEM;
  const auto& w = start->eventWindow ? k.Mess2 : k.Mess;
  const std::uint32_t read = trial ? k.get_hotei_mess_top(start->scenario) + start->trialPage : w.file_index;
  if (!system && read != block_) {
    Finish(PlayEnd::Fatal, "fatal " + name + " was read from block " + std::to_string(read) + ", not " +
                               std::to_string(block_));
    return false;
  }
  k.Message_active_win_set(start->eventWindow ? 1 : 0);
  k.Gwk.Mess_move_flag = 1;
  const std::uint32_t number = system ? index_ : kx::script::MESSAGE_OFFSET + index_;
  lastRoutine_ = k.Gwk.Rno_0;
  if (court) {
    // As the trial part's first step leaves them: the scenario's opening court record and a
    // full life gauge.
    kx::scenario::Status_init(k, k.Gwk, k.St);
    k.lifegauge_init();
    if (k.titleLinks.GoToSceneSaiban) k.titleLinks.GoToSceneSaiban(nullptr);
    k.Sub_window_req(kx::engine::SW_REQ_HOUTEI);
  }
  if (investigation && k.titleLinks.GoToSceneTantei) k.titleLinks.GoToSceneTantei(nullptr);
  // The testimony's first step, run now as the game's routine step runs it, starts the page's
  // first message; another is started over it.
  if (trial) k.game_proc_tbl[Korvex::RNO0_TESTIMONY](k.Gwk);
  if (!trial || number != kx::script::MESSAGE_OFFSET) k.Message_set(number);
  return true;
}

bool ScriptPlayer::TrialStep(Korvex& k) {
  namespace sub = kx::subwindow;
  if (presented_ && k.Gwk.Rno_0 == Korvex::RNO0_QUESTIONING && k.Gwk.Rno_1 == kx::scenario::QUESTIONING_TUKITUKERU)
    presented_ = false;  // the game has told the message the contradiction rules chose
  if (presenting_ >= 0) {
    // The court record's list at rest: the entry under the cursor, then its present button.
    const auto& top = k.SwWk.Top();
    if (k.Gwk.Rno_0 != Korvex::RNO0_STATUS || top.Rno_0 != kx::engine::SW_STATUS ||
        top.Rno_1 != sub::STATUS_LIST_RO1_MAIN || k.Sub_window_busy())
      return true;
    int at = -1;
    for (int i = 0; i < k.St.item_page_max; ++i)
      if (k.St.item_file[static_cast<std::size_t>(i)] == presenting_) at = i;
    if (at < 0) {
      std::string held;
      for (int i = 0; i < k.St.item_page_max; ++i)
        held += (i ? ", " : "") + std::to_string(k.St.item_file[static_cast<std::size_t>(i)]);
      Finish(PlayEnd::Fatal, "fatal entry " + std::to_string(presenting_) + " is not in the court record (" +
                                 (held.empty() ? std::string("empty") : "it holds " + held) + ")");
      return true;
    }
    k.SwWk.note.item_page = static_cast<std::uint8_t>(at / sub::NOTE_PAGE_ENTRIES);
    k.SwWk.note.item_cursor = static_cast<std::uint8_t>(at % sub::NOTE_PAGE_ENTRIES);
    k.St.page_now = static_cast<std::uint8_t>(at);
    k.TpTouchButton(kTouchX);
    presenting_ = -1;
    presented_ = true;
    return true;
  }
  if (nextAction_ >= options_.actions.size()) return false;
  // A statement waits for the player: the cross-examination's main step takes keys.
  const auto& m = k.Mess;
  if (k.Gwk.Rno_0 != Korvex::RNO0_QUESTIONING || k.Gwk.Rno_1 != kx::scenario::QUESTIONING_MAIN ||
      (m.status & Korvex::MES_ST_LOOP) == 0 || (m.status & 0x80180) != 0 || k.Gwk.Fade_status != 0 ||
      k.Sub_window_busy() || k.SwWk.Top().Rno_0 != kx::engine::SW_QUEST)
    return false;
  if (pressed_) {
    pressed_ = false;
    return true;
  }
  const TrialAction a = options_.actions[nextAction_++];
  switch (a.kind) {
    case TrialAction::Press: k.TpTouchButton(kTouchL); break;
    case TrialAction::NextStatement: k.TpTouchButton(kTouchA); break;
    case TrialAction::Present:
      k.TpTouchButton(kTouchR);
      presenting_ = a.entry;
      break;
  }
  pressed_ = true;
  messageEnded_ = false;  // the statement's end is the player's turn, not the play's end
  return true;
}

void ScriptPlayer::Step() {
  Korvex& k = *AppCore::SharedInstance()->Korvex();
  if (touchUp_ && host_) {
    host_->PushEvent({plat::InputEvent::Type::TouchUp, {plat::kScreenUnitsW / 2.0f, plat::kScreenUnitsH / 2.0f}});
    touchUp_ = false;
  }
  if (TrialStep(k)) return;

  if (k.Gwk.Rno_0 != lastRoutine_) {
    lastRoutine_ = k.Gwk.Rno_0;
    Line("hand-over routine " + std::to_string(lastRoutine_));
  }
  auto& w = k.Get_Active_Mess();
  if (!w.HasCode(0)) return;
  const std::uint16_t code = w.GetCode(0);
  const std::int64_t at = (std::int64_t{w.now_no} << 32) | static_cast<std::uint32_t>(w.index.num);
  const bool stayed = at == lastSeenAt_;  // the interpreter has been at this word for a frame
  if (!stayed) heldFrom_ = frame_;
  lastSeenAt_ = at;
  if ((code == kChoice2 || code == kChoice3) && (w.status & Korvex::MES_ST_SELECT) != 0 && !k.Sub_window_busy()) {
    // The choice window's part: the answer under the cursor, handed to the script.
    const int answers = code == kChoice2 ? 2 : 3;
    const int answer = nextChoice_ < options_.choices.size() ? options_.choices[nextChoice_] : 0;
    ++nextChoice_;
    if (answer >= answers) {
      Finish(PlayEnd::Fatal, "fatal answer " + std::to_string(answer) + " is not one of the " +
                                 std::to_string(answers) + " answers");
      return;
    }
    w.cursol = static_cast<std::uint8_t>(answer);
    // The choice window on top takes the answer under the cursor by its confirming request and
    // hands it to the script itself; without one the answer goes straight to the script.
    if (k.Sub_window_req(kx::engine::SW_REQ_SELECT_EXIT) == 0) k.SetSelectMessage(w);
    return;
  }
  const bool pageWait = (code == kPageWait || code == kChoiceOpen || code == kPageWaitJump || code == kPageWaitStill) &&
                        (w.status & Korvex::MES_ST_RT_WAIT) != 0;
  // A cursor that has just passed the page's last glyph stands on the key wait before the
  // interpreter runs it.
  const bool keyWait = code == kKeyWait && stayed && w.HasCode(1) && (w.GetCode(1) & Korvex::PAD_BUTTON_A) != 0;
  if (!pageWait && !keyWait) {
    pressed_ = false;
    return;
  }
  if (k.Gwk.Rno_0 == Korvex::RNO0_NOTE_ADD_DISP) {
    // The entry added to the court record is shown until the touch screen is touched.
    if (!pressed_ && host_) {
      constexpr plat::Vec2 centre{plat::kScreenUnitsW / 2.0f, plat::kScreenUnitsH / 2.0f};
      host_->PushEvent({plat::InputEvent::Type::TouchDown, centre});
      touchUp_ = true;
    }
    pressed_ = !pressed_;
    return;
  }
  // Down in one frame, up in the next: a held key is new only once.
  if (pressed_) {
    pressed_ = false;
    return;
  }
  k.TpTouchButton(kTouchA);  // as the next button presses A
  pressed_ = true;
}

bool ScriptPlayer::HandedOver() {
  Korvex& k = *AppCore::SharedInstance()->Korvex();
  const auto start = StartOf(kx::script::BlockName(block_, pacNum_).value_or(""));
  if (!start) return false;
  if (!OwnRoutine(*start, k.Gwk.Rno_0)) {
    Finish(PlayEnd::MessageEnd, "end hand-over routine " + std::to_string(k.Gwk.Rno_0));
    return true;
  }
  if (const std::uint8_t top = k.SwWk.Top().Rno_0; !DrivenWindow(top)) {
    Finish(PlayEnd::MessageEnd, "end hand-over window " + std::to_string(top));
    return true;
  }
  return false;
}

plat::Routine ScriptPlayer::Play() {
  for (int boot = 0; !AppCore::IsReady(); ++boot) {
    if (boot >= kBootFrameCap || (AppCore::SharedInstance() && AppCore::SharedInstance()->ErrorType() != AppErrorType::None)) {
      Finish(PlayEnd::Fatal, "fatal the game did not boot");
      co_return;
    }
    co_await plat::NextFrame();
  }
  TlnDebug::SetTraceListener(TlnTraceChannel::Events, [this](const std::string& line) {
    Line(line);
    if (line.starts_with(kx::script::kEventEnd)) messageEnded_ = true;
  });
  struct Unlisten {
    ~Unlisten() { TlnDebug::SetTraceListener(TlnTraceChannel::Events, nullptr); }
  } unlisten;
  if (!StartMessage()) co_return;
  for (;;) {
    co_await plat::NextFrame();
    ++frame_;
    // A statement's end waits for the player while the trial actions last.
    const bool trialTurn = nextAction_ < options_.actions.size() || presenting_ >= 0 || presented_;
    if (messageEnded_ && !trialTurn) {
      end_ = PlayEnd::MessageEnd;
      co_return;
    }
    if (const AppCore* core = AppCore::SharedInstance(); !core || core->ErrorType() != AppErrorType::None) {
      Finish(PlayEnd::Fatal, std::string("fatal ") + (core ? AppErrorTypeName(core->ErrorType()) : "the game is gone"));
      co_return;
    }
    if (frame_ >= options_.frames) {
      Finish(PlayEnd::FrameCap, "frame cap " + std::to_string(options_.frames));
      co_return;
    }
    Step();
    if (end_) co_return;
    if (frame_ - heldFrom_ >= kHandOverFrames && HandedOver()) co_return;
  }
}

int PlayScript(const ScriptPlayOptions& options, const ScriptPlayer::Print& out, const ScriptPlayer::Print& err) {
  std::ifstream in(options.script, std::ios::binary);
  if (!in) {
    err("kx_scripttest: cannot read " + options.script.string());
    return static_cast<int>(PlayEnd::Fatal);
  }
  std::stringstream text;
  text << in.rdbuf();
  kx::script::MesAssembler scene;  // the scene alone: its warnings and its messages
  kx::script::MesAssembler assembler;
  kx::script::MessageSet set;
  try {
    scene.AddSource(options.script.string(), text.str());
    assembler.AddSource(options.script.string(), text.str());
    // The game's own texts (the replies to a wrong present among them) come with the scene,
    // from the stand-in system script, unless the scene gives its own system block.
    bool system = false;
    std::istringstream lines(text.str());
    for (std::string line; std::getline(lines, line);) system |= line.starts_with("block system");
    if (std::ifstream own(KX_STAND_IN_SYSTEM_SCRIPT); !system && own) {
      std::stringstream sys;
      sys << own.rdbuf();
      assembler.AddSource(KX_STAND_IN_SYSTEM_SCRIPT, sys.str());
    }
    set = assembler.Build();
  } catch (const kx::script::AsmError& e) {
    err(e.what());
    return static_cast<int>(PlayEnd::Fatal);
  }
  for (const auto& w : scene.Warnings()) err(w);
  std::optional<kx::script::MessagePlace> place;
  if (options.message.empty()) {
    place = scene.FirstMessage();
    if (!place) err("kx_scripttest: " + options.script.string() + " holds no message");
  } else {
    const auto found = scene.MessagesNamed(options.message);
    if (found.size() == 1) place = found.front();
    else if (found.empty()) err("kx_scripttest: no message " + options.message + " in " + options.script.string());
    else err("kx_scripttest: message " + options.message + " is named in " + std::to_string(found.size()) + " blocks");
  }
  if (!place) return static_cast<int>(PlayEnd::Fatal);

  RunDataDir data;
  plat::HostConfig config;
  config.dataDir = data.path();
  config.assetsDir = StandInPack();
  config.seed = options.seed;
  std::optional<PlayEnd> end;
  {
    plat::Host host(config);
    host.prefs().SetInt(Korvex::CONVENTION_KEY, 1);  // the terms were accepted at an earlier start
    // Made before the game's first scene, so it stays in the persistent scene across the loads.
    auto* player = host.world().CreateNode("ScriptPlayer")->AddComponent<ScriptPlayer>();
    InstallGame(host);
    player->Prepare(options, kx::script::EncodeMessageFile(set, ClientDefine::KeyMessage()), set.pac_num, place->block,
                    place->index, out, &host);
    player->StartRoutine(player->Play(), "ScriptPlayer.Play");
    // The boot's frames come on top of the cap.
    const unsigned long long limit = options.frames + kBootFrameCap + 2;
    for (unsigned long long f = 0; f < limit && !player->End() && !host.quitRequested(); ++f) host.RunFrame();
    end = player->End();
  }
  if (!end) {
    err("kx_scripttest: the play did not end");
    return static_cast<int>(PlayEnd::Fatal);
  }
  return static_cast<int>(*end);
}

}  // namespace kx::harness
