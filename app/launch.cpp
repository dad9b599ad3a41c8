#include "app/launch.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "app/app_core.h"
#include "app/app_quit.h"
#include "app/boot_scenes.h"
#include "app/dialog_manager.h"
#include "app/dialog_templates.h"
#include "app/screens/option_template.h"
#include "app/screens/screen_templates.h"
#include "app/screens/title_template.h"
#include "app/prepare_controller.h"
#include "app/run_trace.h"
#include "app/scene_name.h"
#include "app/screen_navigator.h"
#include "app/sys_alert.h"
#include "app/framework/korvex_ui_manager.h"
#include "app/framework/tln_scene_assets.h"
#include "app/framework/tln_ui_manager.h"
#include "display/sound/sound_control.h"
#include "platform/asset_pack.h"
#include "platform/data_dir.h"
#include "platform/image.h"
#include "platform/input_record.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/render/gl_display.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_camera.h"
#include "platform/ui/widget.h"

namespace kx {
namespace {

bool ParseNumber(const char* s, unsigned long long& out) {
  const char* end = s + std::strlen(s);
  auto r = std::from_chars(s, end, out);
  return r.ec == std::errc() && r.ptr == end;
}

// The object the boot scene's creator instantiates: the core, which makes the engine renderers.
std::unique_ptr<plat::Node> BuildCoreTemplate() {
  auto root = std::make_unique<plat::Node>("AppCore");
  root->AddComponent<AppCore>();
  return root;
}

// A UI camera over the whole device screen, in front of the screens' pictures.
plat::Node* CreateUIRoot(plat::Scene& scene, const char* name) {
  plat::Node* root = scene.CreateRoot(name);
  root->AddComponent<plat::ui::UICamera>()->depth = 10;
  return root;
}

void BuildPrepareScene(plat::Scene& scene) {
  plat::Node* ui = CreateUIRoot(scene, "PrepareUI");
  plat::Node* n = ui->CreateChild("PrepareController");
  n->AddComponent<AndroidPermissionControl>();
  auto* c = n->AddComponent<PrepareController>();
  c->dialogTemplate = BuildDialogSingleTemplate();
  c->m_DialogParent = ui;
  SysAlert::SetTemplate(BuildDialogDoubleTemplate());
}

void BuildBootScene(plat::Scene& scene) {
  scene.CreateRoot("AppCoreCreator")->AddComponent<AppCoreCreator>();
  scene.CreateRoot("BootController")->AddComponent<BootController>();
}

// The shell's managers, loaded once beside the boot scene and kept across every change.
void BuildCommonAssetsScene(plat::Scene& scene) {
  auto& world = plat::Host::Instance().world();
  plat::Node* ui = CreateUIRoot(scene, "UIRoot");
  auto* camera = ui->GetComponent<plat::ui::UICamera>();
  ui->AddComponent<KorvexUIManager>()->UIRootCamera = camera;
  world.MarkPersistent(ui);
  plat::Node* managers = scene.CreateRoot("UIManager");
  managers->AddComponent<TlnUIManager>();
  world.MarkPersistent(managers);
  plat::Node* dialogs = scene.CreateRoot("DialogManager");
  auto* dm = dialogs->AddComponent<DialogManager>();
  dm->singleTemplate = BuildDialogSingleTemplate();
  dm->doubleTemplate = BuildDialogDoubleTemplate();
  world.MarkPersistent(dialogs);
  // The engine's sound requests expect the sound object whenever they run.
  plat::Node* sound = scene.CreateRoot("SoundControl");
  sound->AddComponent<SoundControl>();
  world.MarkPersistent(sound);
  // Under the UI root, so its black panel draws in front of everything.
  ui->CreateChild("ScreenNavigator")->AddComponent<ScreenNavigator>();
  SysAlert::SetTemplate(dm->doubleTemplate);
}

// A scene's registry of one screen template, found by the key folder + "/" + name.
void AddScreenAsset(plat::Scene& scene, const char* folder, std::unique_ptr<plat::Node> screen) {
  auto* assets = scene.CreateRoot(std::string(folder) + "Assets")->AddComponent<TlnSceneAssets>();
  assets->DirectoryName = folder;
  const std::string name = screen->name();
  assets->Assets.push_back(std::make_shared<TemplateAsset>(name, std::shared_ptr<const plat::Node>(std::move(screen))));
}

void BuildTitleScene(plat::Scene& scene) { AddScreenAsset(scene, "Title", BuildScreenTitleTemplate()); }

void BuildOptionScene(plat::Scene& scene) { AddScreenAsset(scene, "Option", BuildScreenOptionTemplate()); }

// The trial's lower screen is the court window's, which draws its own save button.
void BuildSaibanScene(plat::Scene& scene) {
  plat::Node* ui = CreateUIRoot(scene, "SaibanUI");
  ui->GetComponent<plat::ui::UICamera>()->depth = 9;  // behind the windows opened over the UI root
}

// The longest a boot may take before a headless run gives up on it.
constexpr int kBootFrameLimit = 600;

// A headless run reads the screens only for its screenshots: the frames between are planned
// as when drawn, with their hooks, but only the frame a screenshot reads is drawn.
void DrawOnlyWhenRead(plat::Host& host, const LaunchOptions& opt) {
  if (!opt.headless || opt.drawEveryFrame) return;
  if (auto* gl = dynamic_cast<plat::render::GlDisplay*>(&host.display())) gl->DrawOnlyOnRead(true);
}

bool ErrorShown() {
  const AppCore* core = AppCore::SharedInstance();
  return core != nullptr && core->ErrorType() != AppErrorType::None;
}

}  // namespace

bool ParseLaunchOptions(int argc, char** argv, LaunchOptions& out, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        *error = std::string(name) + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--headless") {
      out.headless = true;
    } else if (a == "--frames") {
      const char* v = value("--frames");
      if (v == nullptr) return false;
      if (!ParseNumber(v, out.frames)) {
        *error = "--frames takes a whole number";
        return false;
      }
    } else if (a == "--screenshot") {
      const char* v = value("--screenshot");
      if (v == nullptr) return false;
      out.screenshot = v;
    } else if (a == "--assets") {
      const char* v = value("--assets");
      if (v == nullptr) return false;
      out.assetsDir = v;
    } else if (a == "--data-dir") {
      const char* v = value("--data-dir");
      if (v == nullptr) return false;
      out.dataDir = v;
    } else if (a == "--debug-menu") {
      out.debugMenu = true;
    } else if (a == "--seed") {
      const char* v = value("--seed");
      unsigned long long seed = 0;
      if (v == nullptr) return false;
      if (!ParseNumber(v, seed)) {
        *error = "--seed takes a whole number";
        return false;
      }
      out.seed = seed;
    } else if (a == "--trace") {
      const char* v = value("--trace");
      if (v == nullptr) return false;
      out.trace = v;
    } else if (a == "--record" || a == "--replay") {
      const char* v = value(a.c_str());
      if (v == nullptr) return false;
      (a == "--record" ? out.record : out.replay) = v;
    } else if (a == "--screenshot-at") {
      const char* v = value("--screenshot-at");
      if (v == nullptr) return false;
      const char* colon = std::strchr(v, ':');
      unsigned long long frame = 0;
      if (colon == nullptr || colon[1] == '\0' || !ParseNumber(std::string(v, colon).c_str(), frame) || frame == 0) {
        *error = "--screenshot-at takes FRAMES:FILE.png";
        return false;
      }
      out.screenshotsAt.emplace_back(frame, colon + 1);
    } else {
      *error = "unknown option " + a;
      return false;
    }
  }
  if (out.help) return true;
  if (!out.replay.empty() && !out.headless) {
    *error = "--replay needs --headless";
    return false;
  }
  if (!out.replay.empty() && !out.record.empty()) {
    *error = "--record and --replay exclude each other";
    return false;
  }
  if (!out.screenshotsAt.empty() && out.replay.empty()) {
    *error = "--screenshot-at needs --replay";
    return false;
  }
  if (out.headless && out.frames == 0 && out.replay.empty()) {
    *error = "--headless needs --frames N";
    return false;
  }
  return true;
}

plat::HostConfig MakeHostConfig(const LaunchOptions& opt) {
  plat::HostConfig c;
  c.headless = opt.headless;
  // A test tool: KX_UNPACED=1 runs a window on the simulated clock too, unpaced, so a test
  // plays it faster than real time.
  const char* unpaced = std::getenv("KX_UNPACED");
  c.simulatedClock = opt.headless || (unpaced != nullptr && std::strcmp(unpaced, "1") == 0);
  c.dataDir = plat::ResolveDataDir(opt.dataDir);
  c.assetsDir = opt.assetsDir;
  c.seed = opt.seed;
  c.gl = true;
  return c;
}

void InstallGame(plat::Host& host) {
  auto& world = host.world();
  world.RegisterTemplate("AppCore", [] { return BuildCoreTemplate(); });
  RegisterDialogTemplates(world);
  RegisterScreenTemplates(world);
  const auto empty = [](plat::Scene&) {};
  world.RegisterScene(SceneIndex(SceneName::Prepare), "Prepare", BuildPrepareScene);
  world.RegisterScene(SceneIndex(SceneName::Boot), "boot", BuildBootScene);
  world.RegisterScene(SceneIndex(SceneName::Reboot), "reboot", [](plat::Scene& scene) {
    scene.CreateRoot("RebootController")->AddComponent<RebootController>();
  });
  world.RegisterScene(SceneIndex(SceneName::Empty), "Empty", empty);
  world.RegisterScene(SceneIndex(SceneName::Title), "Title", BuildTitleScene);
  world.RegisterScene(SceneIndex(SceneName::Option), "Option", BuildOptionScene);
  world.RegisterScene(SceneIndex(SceneName::Saiban), "Saiban", BuildSaibanScene);
  world.RegisterScene(SceneIndex(SceneName::Tantei), "Tantei", empty);
  world.RegisterScene(SceneIndex(SceneName::CommonAssets), "CommonAssets", BuildCommonAssetsScene);
  world.RegisterScene(SceneIndex(SceneName::_debug), "_debug", empty);
  world.LoadScene(SceneIndex(SceneName::Prepare), plat::LoadMode::Single);
}

// The status a counted run ends with: a signal or an error dialog is told apart from a run
// that played its frames.
static int EndStatus(plat::Host& host, const LaunchOptions& opt) {
  if (host.quitSignal() != 0) {
    std::fprintf(stderr, "kx_game: ended by signal %d\n", host.quitSignal());
    return 128 + host.quitSignal();
  }
  // Scripts running the game tell a run that ended on an error dialog by its status.
  if (opt.frames > 0 && !host.quitRequested() && ErrorShown()) {
    std::fprintf(stderr, "kx_game: the run ended on the %s error dialog\n",
                 AppErrorTypeName(AppCore::SharedInstance()->ErrorType()));
    return 1;
  }
  return ApplicationExitStatus();
}

// One game a data folder: a second start on a folder in use says so and quits, so the two
// never write over each other's saves.
static std::optional<plat::DataDirLock> TakeDataDir(const plat::HostConfig& c) {
  std::string why;
  auto lock = plat::DataDirLock::Take(c.dataDir, &why);
  if (!lock) std::fprintf(stderr, "kx_game: %s; quitting\n", why.c_str());
  return lock;
}

int RunGame(const LaunchOptions& opt) {
  // The host runs on without a pack it cannot open; a mistyped folder must stop the game
  // instead of starting it empty.
  if (!opt.assetsDir.empty()) {
    std::string error;
    if (!plat::AssetPack::Open(opt.assetsDir, &error)) throw std::runtime_error(error);
  }
  if (!opt.replay.empty()) return RunReplay(opt);
  const plat::HostConfig config = MakeHostConfig(opt);
  const auto lock = TakeDataDir(config);
  if (!lock) return 1;
  plat::Host host(config);
  DrawOnlyWhenRead(host, opt);
  host.Local<RunSettings>().debugMenu = opt.debugMenu;
  InstallGame(host);
  if (!opt.trace.empty()) StartRunTrace(host, opt.trace);
  std::optional<plat::InputRecorder> recorder;
  if (!opt.record.empty()) recorder.emplace(host);
  // A counted run counts the game's frames: the boot's come first. A boot stopped behind an
  // error dialog is counted on, so the run ends on the dialog.
  if (opt.frames > 0) {
    int boot = 0;
    while (!host.quitRequested() && !AppCore::IsReady() && !ErrorShown() && boot < kBootFrameLimit) {
      host.RunFrame();
      ++boot;
    }
    if (!host.quitRequested() && !AppCore::IsReady() && !ErrorShown()) {
      std::fprintf(stderr, "kx_game: the game did not finish booting in %d frames\n", kBootFrameLimit);
      return 1;
    }
  }
  const unsigned long long logicalBefore = AppCore::SharedInstance() ? AppCore::SharedInstance()->LogicalFrameCount() : 0;
  const unsigned long long displayedBefore = host.time().frameCount;
  host.Run(opt.frames);
  const unsigned long long logical =
      (AppCore::SharedInstance() ? AppCore::SharedInstance()->LogicalFrameCount() : 0) - logicalBefore;
  std::printf("%llu displayed frames, %llu logical frames\n", host.time().frameCount - displayedBefore, logical);
  if (!opt.screenshot.empty()) {
    plat::WritePng(opt.screenshot, host.Screenshot());
    std::printf("wrote %s\n", opt.screenshot.c_str());
  }
  if (recorder) {
    const plat::InputRecording recording = recorder->Finish();
    plat::WriteFileAtomic(opt.record, plat::FormatRecording(recording));
    std::printf("recorded %zu events in %llu frames to %s\n", recording.events.size(), recording.endFrame,
                opt.record.c_str());
  }
  return EndStatus(host, opt);
}

int RunReplay(const LaunchOptions& opt) {
  plat::InputRecording recording;
  std::string error;
  if (!plat::ReadRecording(opt.replay, recording, &error)) throw std::runtime_error(error);
  for (const auto& [frame, file] : opt.screenshotsAt)
    if (frame > recording.endFrame)
      throw std::runtime_error("--screenshot-at " + std::to_string(frame) + " is past the recording's end (frame " +
                               std::to_string(recording.endFrame) + ")");
  LaunchOptions played = opt;
  played.seed = recording.seed;
  const plat::HostConfig config = MakeHostConfig(played);
  const auto lock = TakeDataDir(config);
  if (!lock) return 1;
  plat::Host host(config);
  DrawOnlyWhenRead(host, played);
  InstallGame(host);
  size_t next = 0;
  plat::SetInputFilter(host, [&](unsigned long long frame, std::vector<plat::InputEvent>& events) {
    // Only the recording's input: a headless host has no other.
    events.clear();
    for (; next < recording.events.size() && recording.events[next].frame == frame; ++next)
      events.push_back(recording.events[next].event);
  });
  while (!host.quitRequested() && host.time().frameCount < recording.endFrame) {
    host.RunFrame();
    for (const auto& [frame, file] : opt.screenshotsAt)
      if (frame == host.time().frameCount) {
        plat::WritePng(file, host.Screenshot());
        std::printf("wrote %s\n", file.c_str());
      }
  }
  std::printf("replayed %zu events in %llu frames\n", next, host.time().frameCount);
  if (host.quitSignal() != 0) {
    std::fprintf(stderr, "kx_game: ended by signal %d\n", host.quitSignal());
    return 128 + host.quitSignal();
  }
  return ApplicationExitStatus();
}

}  // namespace kx
