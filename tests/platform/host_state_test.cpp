// State kept for a run lives in its host: a host started after another, as the next test
// of a binary or a restarted game starts one, sees nothing the earlier host left.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "platform/gc.h"
#include "platform/host.h"
#include "platform/render/material.h"
#include "platform/render/shader.h"
#include "platform/template_data.h"
#include "tests/support/frame_host.h"
#include "tests/support/log_capture.h"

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

}  // namespace
