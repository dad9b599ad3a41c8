/*
 * Checks that debug messages reach the engine log at the right level, that a failed assertion
 * throws or goes to a handler, and that logged exceptions are passed on. The switch and the
 * handlers are static and shared by the tests, so each test that changes them puts them back
 * before it ends.
 */
#include "app/framework/tln_debug.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TellunTln::TlnDebug;

// Collects log lines for one scope and keeps them off stderr by raising its level to Exception.
// The listener holds a pointer to this object, so the destructor has to remove it.
struct Captured {
  std::vector<std::pair<plat::LogLevel, std::string>> lines;
  int id;
  Captured() {
    plat::SetStderrLevel(plat::LogLevel::Exception);
    id = plat::AddLogListener([this](std::string_view t, std::string_view, plat::LogLevel l) {
      lines.emplace_back(l, std::string(t));
    });
  }
  ~Captured() {
    plat::RemoveLogListener(id);
    plat::SetStderrLevel(plat::LogLevel::Warning);
  }
};

TEST(TlnDebug, ThreeLevelsReachTheEngineLog) {
  Captured c;
  TlnDebug::Log("a");
  TlnDebug::LogWarning("b");
  TlnDebug::LogError("c");
  ASSERT_EQ(c.lines.size(), 3u);
  EXPECT_EQ(c.lines[0], std::make_pair(plat::LogLevel::Info, std::string("a")));
  EXPECT_EQ(c.lines[1], std::make_pair(plat::LogLevel::Warning, std::string("b")));
  EXPECT_EQ(c.lines[2], std::make_pair(plat::LogLevel::Error, std::string("c")));
}

TEST(TlnDebug, AssertActsOnlyWhenEnabledAndCarriesThePrefix) {
  TlnDebug::IsEnable = false;
  EXPECT_NO_THROW(TlnDebug::Assert(false, "quiet"));
  TlnDebug::IsEnable = true;
  EXPECT_NO_THROW(TlnDebug::Assert(true, "fine"));
  // A try block is used so that the message, with its prefix, can be checked as well as the throw.
  try {
    TlnDebug::Assert(false, "broken");
    FAIL() << "expected a failure";
  } catch (const TellunTln::AssertFailure& e) {
    EXPECT_STREQ(e.what(), "ASSERT!! : broken");
  }
  auto saved = TlnDebug::DidAssertEvent;
  std::string got;
  // With a handler set, a failed assertion does not throw, and the handler gets the bare text
  // without the prefix.
  TlnDebug::DidAssertEvent = [&](const std::string& t) { got = t; };
  TlnDebug::Assert(false, "handled");
  EXPECT_EQ(got, "handled");
  TlnDebug::DidAssertEvent = nullptr;
  EXPECT_THROW(TlnDebug::Assert(false, "unset"), TellunTln::AssertFailure);
  // The lambda set above refers to a local string, so no handler from this test may remain after
  // it returns.
  TlnDebug::DidAssertEvent = saved;
  TlnDebug::IsEnable = false;
}

TEST(TlnDebug, ListenerPassesOnlyExceptionsToTheHandler) {
  Captured c;
  std::vector<std::string> seen;
  TlnDebug::DidUncatchedExceptionEvent = [&](const std::string& m, const std::string&) { seen.push_back(m); };
  // Turned on before Init and kept on while both lines are logged.
  TlnDebug::IsEnable = true;
  TlnDebug::Init();
  plat::Log(plat::LogLevel::Error, "plain error");
  plat::Log(plat::LogLevel::Exception, "escaped");
  TlnDebug::IsEnable = false;
  TlnDebug::DidUncatchedExceptionEvent = nullptr;
  EXPECT_EQ(seen, (std::vector<std::string>{"escaped"}));
}

}  // namespace
