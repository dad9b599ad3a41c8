/*
 * Writes one text line that sums up the pressable buttons and, once the engine exists, its state
 * counters. StartRunTrace opens the file and hangs the component on a persistent node; from then
 * on each late frame builds the line afresh and compares it whole with the last one written.
 */
#include "app/run_trace.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/app_core.h"
#include "engine/korvex.h"
#include "platform/node.h"
#include "platform/ui/collider.h"
#include "platform/world.h"

namespace kx {
namespace {

void ShownButtons(const plat::Node* n, std::string& out) {
  // Returning here drops the whole subtree, so the children of an inactive node are not listed
  // either.
  if (n->IsDestroyed() || !n->ActiveInHierarchy()) return;
  // What a touch can press: the nodes with a collider.
  if (n->GetComponent<plat::ui::BoxCollider>() != nullptr) {
    const plat::Vec3 p = n->WorldPosition();
    // Shifts x by 512 and flips y to grow downwards, both rounded to whole numbers: a node at
    // (-12.3, -40) is listed as 500,40.
    out += " " + n->name() + ":" + std::to_string(std::lround(p.x + 512)) + "," + std::to_string(std::lround(-p.y));
  }
  for (const auto& c : n->children()) ShownButtons(c.get(), out);
}

class RunTrace : public plat::ComponentOf<RunTrace> {
 public:
  std::shared_ptr<std::FILE> file;

 protected:
  void OnLateFrame() override {
    plat::World& world = host().world();
    std::string line = "buttons";
    for (const auto& r : world.PersistentScene().roots()) ShownButtons(r.get(), line);
    for (const auto& scene : world.LoadedScenes())
      for (const auto& r : scene->roots()) ShownButtons(r.get(), line);
    const AppCore* core = AppCore::SharedInstance();
    if (const ::Korvex* k = core != nullptr ? core->Korvex() : nullptr) {
      const auto& g = k->Gwk;
      line += " | rno " + std::to_string(g.Rno_0) + "/" + std::to_string(g.Rno_1) + "/" + std::to_string(g.Rno_2) +
              " room " + std::to_string(g.Room) + " scenario " + std::to_string(g.Scenario) + " message " +
              std::to_string(k->Mess.now_no) + "/" + std::to_string(k->Mess.status) + "/" +
              std::to_string(k->Mess.mess_win_rno) + " fade " + std::to_string(g.Fade_status) + "/" +
              std::to_string(g.Fade_status2);
      const auto& top = k->SwWk.Rtn[k->SwWk.stack];
      line += " window " + std::to_string(top.Rno_0) + "/" + std::to_string(top.Rno_1) + "/" +
              std::to_string(k->Sub_window_busy() ? 1 : 0) + " finger " + std::to_string(k->Tantei.finger_pos_x) + "/" +
              std::to_string(k->Tantei.finger_pos_y);
    }
    // Written again after 15 frames unchanged, so a reader sees that it stays.
    const unsigned long long frame = host().time().frameCount;
    // A line written at frame 100 and unchanged is skipped for frames 101 to 114 and written again
    // at 115. The first line always goes out, since last_ starts empty and a built line never is.
    if (line == last_ && frame < lastFrame_ + kRepeatFrames) return;
    last_ = line;
    lastFrame_ = frame;
    std::fprintf(file.get(), "%llu %s\n", frame, line.c_str());
    // Flushed line by line, as a reader outside the process would otherwise wait for the buffer to
    // fill.
    std::fflush(file.get());
  }

 private:
  static constexpr unsigned long long kRepeatFrames = 15;
  std::string last_;
  unsigned long long lastFrame_ = 0;
};

}  // namespace

void StartRunTrace(plat::Host& host, const std::filesystem::path& file) {
  std::FILE* f = std::fopen(file.c_str(), "w");
  if (f == nullptr) throw std::runtime_error("cannot write the trace " + file.string());
  plat::Node* n = host.world().CreateNode("RunTrace");
  // The component holds the file through the shared pointer, whose deleter closes it when the last
  // owner goes.
  n->AddComponent<RunTrace>()->file = std::shared_ptr<std::FILE>(f, std::fclose);
  host.world().MarkPersistent(n);
}

}  // namespace kx
