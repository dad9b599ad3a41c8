#pragma once
// The plain test cases, run at once within one frame: classes derived from LogicTestCase
// whose marked methods return nothing.
#include <memory>
#include <vector>

#include "tools/tests/test_registry.h"
#include "tools/tests/test_result.h"

namespace kx::harness {

class LogicTestCase : public TestObject {
  KX_TEST_CLASS(LogicTestCase, void)
};

class LogicTestSuite {
 public:
  // The object only names its class: the suite runs each marked method on an instance of its own.
  void Add(const TestClass& testClass) { classes_.push_back(&testClass); }
  const std::shared_ptr<TestResultRecord>& Run(const std::shared_ptr<TestResultRecord>& result);

 private:
  std::vector<const TestClass*> classes_;
};

}  // namespace kx::harness
