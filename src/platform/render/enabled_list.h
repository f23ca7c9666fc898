// The enabled components of one kind in the current world (cameras, lights,
// renderers, particle effects), in the order they were enabled. The renderer
// walks these lists instead of searching the scenes every frame.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/world.h"

namespace platform {

template <class T>
class EnabledList {
 public:
  static const std::vector<T*>& Items() { return Get().items; }
  static void Add(T* item) { Get().items.push_back(item); }
  static void Remove(T* item) {
    World* world = World::CurrentOrNull();
    if (!world) return;
    auto& items = world->Statics<Holder>().items;
    items.erase(std::remove(items.begin(), items.end(), item), items.end());
  }

 private:
  struct Holder {
    std::vector<T*> items;
  };
  static Holder& Get() { return World::Current().Statics<Holder>(); }
};

}  // namespace platform
