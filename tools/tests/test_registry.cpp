/*
 * Finds test classes and methods by walking base links, and invokes methods so that failures leave
 * wrapped. The module list is kept per host and filled with the harness's own module on first read
 * unless one was set before.
 */
#include "tools/tests/test_registry.h"

#include <exception>

#include "platform/host.h"
#include "tools/tests/script_test_module.h"
#include "tools/tests/test_failure.h"

namespace kx::harness {

bool TestClass::Is(const TestClass& other) const {
  for (const TestClass* c = this; c != nullptr; c = c->base)
    if (c == &other) return true;
  return false;
}

const TestMethod* TestClass::FindMethod(const std::string& methodName) const {
  // Searches from the derived class up, so a method there hides one of the same name in a base.
  for (const TestClass* c = this; c != nullptr; c = c->base)
    if (c->methods != nullptr)
      for (const TestMethod& m : *c->methods)
        if (m.name == methodName) return &m;
  return nullptr;
}

namespace {

struct ModuleList {
  // Tells a list deliberately set to empty from one not yet filled.
  bool set = false;
  std::vector<const TestModule*> modules;
};

}  // namespace

const std::vector<const TestModule*>& TestModules() {
  ModuleList& l = plat::Host::Instance().Local<ModuleList>();
  if (!l.set) {
    l.modules = {&HarnessTestModule()};
    l.set = true;
  }
  return l.modules;
}

void SetTestModules(std::vector<const TestModule*> modules) {
  ModuleList& l = plat::Host::Instance().Local<ModuleList>();
  l.modules = std::move(modules);
  l.set = true;
}

std::vector<const TestClass*> FindClasses(const TestClass& root) {
  std::vector<const TestClass*> found;
  for (const TestModule* m : TestModules())
    for (const TestClass* c : m->classes)
      if (c != &root && c->Is(root) && !c->abstract) found.push_back(c);
  return found;
}

void InvokePlain(const TestMethod& method, TestObject& target) {
  try {
    method.plain(target);
  } catch (...) {
    throw InvocationFailure(std::current_exception());
  }
}

plat::Routine InvokeRoutine(const TestMethod& method, TestObject& target) {
  try {
    // Wraps failures in creating the routine; those raised while it is stepped are wrapped by
    // TestTask.
    return method.coroutine(target);
  } catch (...) {
    throw InvocationFailure(std::current_exception());
  }
}

}  // namespace kx::harness
