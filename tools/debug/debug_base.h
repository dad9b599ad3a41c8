#pragma once
// The common base of the debug menu's components: a cache of the components below its object,
// by class and by object name, filled for a class on its first lookup and refreshed only on
// request (UpdateScriptList).
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "platform/node.h"
#include "platform/weak.h"

namespace kx::tools {

// A name the class's map does not hold.
class DebugScriptNotFound : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

class DebugBase : public plat::Component {
 public:
  using ScriptList = std::map<std::string, plat::Weak<plat::Component>>;
  std::map<std::type_index, ScriptList> Scripts;

  // The T entered under name; none when that component is gone. Throws DebugScriptNotFound
  // for a name the map for T does not hold.
  template <class T>
  T* GetScript(const std::string& name) {
    auto it = Scripts.find(std::type_index(typeid(T)));
    if (it == Scripts.end()) {
      UpdateScriptList<T>();
      it = Scripts.find(std::type_index(typeid(T)));
    }
    auto found = it->second.find(name);
    if (found == it->second.end())
      throw DebugScriptNotFound(std::string("no ") + typeid(T).name() + " on an object named \"" + name + "\"");
    return dynamic_cast<T*>(found->second.Get());
  }

  template <class T>
  void UpdateScriptList() {
    Scripts[std::type_index(typeid(T))] =
        GetScriptList([](const plat::Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
  }

  // Every component of the class on this object and below it, inactive ones included, in
  // hierarchy order, under its object's name; a later one of the same name replaces the earlier.
  ScriptList GetScriptList(const std::function<bool(const plat::Component&)>& ofClass) const;

 protected:
  void OnDestroy() override;
};

template <class T>
class DebugBaseOf : public DebugBase {
 public:
  std::unique_ptr<plat::Component> Clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
};

}  // namespace kx::tools
