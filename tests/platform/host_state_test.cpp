// State kept for a run lives in its host: a host started after another, as the next test
// of a binary or a restarted game starts one, sees nothing the earlier host left.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "platform/gc.h"
#include "platform/host.h"
#include "platform/render/material.h"
#include "platform/render/shader.h"
#include "platform/template_data.h"
#include "tests/support/frame_host.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

kxtest::FrameHost::Options Bare() {
  kxtest::FrameHost::Options o;
  o.installGame = false;
  return o;
}

class Mark : public plat::ComponentOf<Mark> {};

TEST(HostState, CollectorsAndTheirCountBelongToOneHost) {
  int runs = 0;
  {
    kxtest::FrameHost first(Bare());
    plat::AddCollector([&] { ++runs; });
    plat::CollectGarbage();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(plat::CollectCount(), 1u);
  }
  kxtest::FrameHost second(Bare());
  EXPECT_EQ(plat::CollectCount(), 0u);
  plat::CollectGarbage();
  EXPECT_EQ(runs, 1);  // the first host's cache is gone with it
  EXPECT_EQ(plat::CollectCount(), 1u);
}

TEST(HostState, ComponentTypesBelongToTheHostThatRegisteredThem) {
  const std::string json = R"({"name":"Box","components":[{"type":"Mark"}]})";
  auto parse = [&](std::string* err) {
    return plat::ParseTemplate({reinterpret_cast<const uint8_t*>(json.data()), json.size()}, err);
  };
  std::string err;
  {
    kxtest::FrameHost first(Bare());
    plat::RegisterComponentType("Mark", [](const nlohmann::json&) { return std::make_unique<Mark>(); });
    auto tree = parse(&err);
    ASSERT_TRUE(tree) << err;
    EXPECT_NE(tree->GetComponent<Mark>(), nullptr);
  }
  kxtest::FrameHost second(Bare());
  EXPECT_FALSE(parse(&err));
  EXPECT_NE(err.find("unknown component type 'Mark'"), std::string::npos) << err;
}

// Faults met every frame are logged once per host, and again by the next host.
TEST(HostState, AFaultLoggedOnceIsLoggedAgainByTheNextHost) {
  struct Case {
    const char* name;
    std::function<void()> meet;
    std::string logged;
  };
  const Case cases[] = {
      {"unsupported blend factor",
       [] {
         plat::render::Material m(plat::render::FindShader("Custom/Texture Transparent"));
         m.SetFloat("_SrcBlend", 3);
         m.ResolveState();
       },
       "is no supported blend factor"},
      {"missing shader", [] { plat::render::FindShader("No/Such Shader"); }, "shader not found: \"No/Such Shader\""},
  };
  for (const Case& c : cases) {
    for (int run = 0; run < 2; ++run) {
      kxtest::FrameHost host(Bare());
      kxtest::ErrorLogCapture log;
      c.meet();
      c.meet();
      auto n = std::count_if(log.errors.begin(), log.errors.end(),
                             [&](const std::string& e) { return e.find(c.logged) != std::string::npos; });
      EXPECT_EQ(n, 1) << c.name << ", host " << run + 1;
    }
  }
}

// A run's local is one object for the host's life, whichever thread asks, and a later host
// has its own from zero however it comes: in the storage of the one before (at its address),
// elsewhere, or asked first on a thread that knew the one before.
TEST(HostState, ALocalIsTheHostsOwnAndGoneWithIt) {
  struct Tally {
    int n = 0;
  };
  struct Other {
    int n = 0;
  };
  enum Next { SameStorage, NewStorage, AskedOnTheOtherThreadFirst };
  kxtest::TempDir data;
  plat::HostConfig config;
  config.dataDir = data.path();
  auto onThread = [](const std::function<void()>& f) { std::thread(f).join(); };
  for (Next next : {SameStorage, NewStorage, AskedOnTheOtherThreadFirst}) {
    SCOPED_TRACE(static_cast<int>(next));
    std::optional<plat::Host> a(std::in_place, config), elsewhere;
    plat::Host* first = &*a;
    first->Local<Tally>().n = 7;
    EXPECT_EQ(first->Local<Tally>().n, 7);
    EXPECT_EQ(first->Local<Other>().n, 0);  // one local a type
    Tally* seenThere = nullptr;
    onThread([&] { seenThere = &first->Local<Tally>(); });
    EXPECT_EQ(seenThere, &first->Local<Tally>());
    a.reset();
    plat::Host& second = next == SameStorage ? a.emplace(config) : elsewhere.emplace(config);
    EXPECT_EQ(&second == first, next == SameStorage);
    int there = -1;
    if (next == AskedOnTheOtherThreadFirst) {
      onThread([&] { there = second.Local<Tally>().n; });
      EXPECT_EQ(there, 0);
    }
    EXPECT_EQ(second.Local<Tally>().n, 0);
    second.Local<Tally>().n = 3;
    onThread([&] { there = second.Local<Tally>().n; });
    EXPECT_EQ(there, 3);
  }
}

}  // namespace
