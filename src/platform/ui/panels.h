// The registry of the panels of the current world, by type. Panels register
// themselves when they are created and leave when they are destroyed.
#pragma once

#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/log.h"
#include "platform/ui/panel.h"

namespace platform::ui {

class Panels {
 public:
  // The first registered panel that is a T (in the order they registered);
  // null when there is none.
  template <class T>
  static T* Get();
  // Opens (closes) the panel Get<T>() finds and returns it; logs a warning
  // and returns null when there is none.
  template <class T>
  static T* Open();
  template <class T>
  static T* Close();

  // Every registered panel, in the order they registered.
  static std::vector<Panel*> All();

  // For Panel.
  static void Register(Panel& panel);
  static void Unregister(Panel& panel);

 private:
  static void WarnMissing(const char* typeName, const char* action);
};

template <class T>
T* Panels::Get() {
  static_assert(std::is_base_of_v<Panel, T>, "panels derive from platform::ui::Panel");
  for (Panel* panel : All()) {
    if (auto* found = dynamic_cast<T*>(panel)) return found;
  }
  return nullptr;
}

template <class T>
T* Panels::Open() {
  T* panel = Get<T>();
  if (!panel) {
    WarnMissing(typeid(T).name(), "open");
    return nullptr;
  }
  panel->Open();
  return panel;
}

template <class T>
T* Panels::Close() {
  T* panel = Get<T>();
  if (!panel) {
    WarnMissing(typeid(T).name(), "close");
    return nullptr;
  }
  panel->Close();
  return panel;
}

}  // namespace platform::ui
