/*
 * Holds the current world's panels as handles in the order they registered, so lookups by type
 * give the earliest match and destroyed panels drop out without leaving dangling pointers.
 */
#include "platform/ui/panels.h"

#include <algorithm>
#include <string>

#include "platform/scene/world.h"

namespace platform::ui {
namespace {

// Fetched through the world's Statics, so the list belongs to whichever world is current at the
// call.
struct PanelRegistry {
  std::vector<Handle<Panel>> panels;
};

PanelRegistry& Registry() { return World::Current().Statics<PanelRegistry>(); }

}  // namespace

std::vector<Panel*> Panels::All() {
  std::vector<Panel*> all;
  for (const auto& handle : Registry().panels) {
    if (Panel* p = handle.Get()) all.push_back(p);
  }
  return all;
}

void Panels::Register(Panel& panel) {
  auto& panels = Registry().panels;
  // Registering the same panel twice keeps its first entry and therefore its place in the order.
  if (std::find(panels.begin(), panels.end(), Handle<Panel>(&panel)) == panels.end()) panels.emplace_back(&panel);
}

void Panels::Unregister(Panel& panel) {
  auto& panels = Registry().panels;
  // Destroyed panels test absent and go with them.
  panels.erase(
      std::remove_if(panels.begin(), panels.end(), [&](const Handle<Panel>& h) { return !h || h.Get() == &panel; }),
      panels.end());
}

void Panels::WarnMissing(const char* typeName, const char* action) {
  Log::Warning(std::string("no panel of type ") + typeName + " is registered to " + action);
}

}  // namespace platform::ui
