#pragma once
// Reflection over test cases: each class lists its marked methods in declaration order (the
// KX_TEST macro beside each method), a module lists its classes in declaration order, and a
// method is found by name and invoked so that the body's failure arrives wrapped in an
// InvocationFailure.
//
//   class MyCase : public ScriptTestCase {
//     KX_TEST_CLASS(MyCase, ScriptTestCase)
//    public:
//     void TestPlain();            KX_TEST(TestPlain)
//     plat::Routine TestFrames();  KX_TEST(TestFrames)
//   };
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/node.h"
#include "platform/routine.h"

namespace kx::harness {

struct TestClass;

// What every test case is, whatever its framework: a thing reflection can name.
class TestObject {
 public:
  virtual ~TestObject() = default;
  virtual const TestClass& KxClass() const = 0;
};

struct TestMethod {
  std::string name;
  bool routine = false;  // returns a routine (a test over frames) rather than nothing
  std::function<void(TestObject&)> plain;
  std::function<plat::Routine(TestObject&)> coroutine;
};

struct TestClass {
  std::string name;
  const TestClass* base = nullptr;
  bool abstract = false;
  const std::vector<TestMethod>* methods = nullptr;
  // A new instance on a node, for classes that are components; null for the others.
  std::function<TestObject*(plat::Node&)> attach;
  // A new free-standing instance, for classes that are not components.
  std::function<std::unique_ptr<TestObject>()> make;

  // The class itself or one derived from it.
  bool Is(const TestClass& other) const;
  const TestMethod* FindMethod(const std::string& methodName) const;
};

struct TestModule {
  std::string name;
  std::vector<const TestClass*> classes;  // in declaration order
};

// The modules that the harness searches on this host, in order: the harness's own unless
// SetTestModules named others.
const std::vector<const TestModule*>& TestModules();
void SetTestModules(std::vector<const TestModule*> modules);

// Invokes a plain method; any failure of the body leaves as an InvocationFailure.
void InvokePlain(const TestMethod& method, TestObject& target);
// Obtains a routine method's routine (its body runs when the routine is stepped).
plat::Routine InvokeRoutine(const TestMethod& method, TestObject& target);

template <class T>
const TestClass& TestClassOf();

namespace detail {

template <class T>
bool Mark(std::vector<TestMethod>& into, const char* name, void (T::*method)()) {
  TestMethod m;
  m.name = name;
  m.plain = [method](TestObject& o) { (dynamic_cast<T&>(o).*method)(); };
  into.push_back(std::move(m));
  return true;
}

template <class T>
bool Mark(std::vector<TestMethod>& into, const char* name, plat::Routine (T::*method)()) {
  TestMethod m;
  m.name = name;
  m.routine = true;
  m.coroutine = [method](TestObject& o) { return (dynamic_cast<T&>(o).*method)(); };
  into.push_back(std::move(m));
  return true;
}

template <class T>
TestClass Describe() {
  TestClass c;
  c.name = T::KxName;
  if constexpr (!std::is_void_v<typename T::KxBase>) c.base = &TestClassOf<typename T::KxBase>();
  c.abstract = std::is_abstract_v<T>;
  c.methods = &T::KxMethods();
  if constexpr (!std::is_abstract_v<T>) {
    if constexpr (std::is_base_of_v<plat::Component, T>)
      c.attach = [](plat::Node& n) -> TestObject* { return n.AddComponent<T>(); };
    else
      c.make = [] { return std::unique_ptr<TestObject>(std::make_unique<T>()); };
  }
  return c;
}

}  // namespace detail

template <class T>
const TestClass& TestClassOf() {
  static const TestClass c = detail::Describe<T>();
  return c;
}

// Every class FindClass over T would answer: T or derived from it, not T itself, not abstract.
std::vector<const TestClass*> FindClasses(const TestClass& root);

}  // namespace kx::harness

// Opens a test class: its reflection name, its base (void for a root) and its method list.
#define KX_TEST_CLASS(Class, Base)                                                          \
 public:                                                                                   \
  using KxSelf = Class;                                                                    \
  using KxBase = Base;                                                                     \
  static constexpr const char* KxName = #Class;                                            \
  static std::vector<::kx::harness::TestMethod>& KxMethods() {                             \
    static std::vector<::kx::harness::TestMethod> methods;                                 \
    return methods;                                                                        \
  }                                                                                        \
  const ::kx::harness::TestClass& KxClass() const override {                               \
    return ::kx::harness::TestClassOf<Class>();                                            \
  }                                                                                        \
                                                                                           \
 private:

// Marks the method just declared as a test method.
#define KX_TEST(Method) \
  static inline const bool kxMarked_##Method = ::kx::harness::detail::Mark<KxSelf>(KxSelf::KxMethods(), #Method, &KxSelf::Method);
