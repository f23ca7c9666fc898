// The enabled components of one kind in the current world (cameras, lights,
// renderers, particle effects), in the order they were enabled. The renderer
// walks these lists instead of searching the scenes every frame.
//
// Crowds enable and disable renderers by the hundred per frame, so removal
// only notes the item; the list drops what was noted when it is next read.
#pragma once

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "platform/scene/world.h"

namespace platform {

template <class T>
class EnabledList {
 public:
  static const std::vector<T*>& Items() {
    Holder& h = Get();
    h.Compact();
    return h.items;
  }
  static void Add(T* item) {
    Holder& h = Get();
    // Back in the same frame: the old place goes first, the item joins at the end.
    if (h.removed.count(item)) h.Compact();
    h.items.push_back(item);
  }
  static void Remove(T* item) {
    World* world = World::CurrentOrNull();
    if (!world) return;
    world->Statics<Holder>().removed.insert(item);
  }

 private:
  struct Holder {
    std::vector<T*> items;
    std::unordered_set<const T*> removed;
    void Compact() {
      if (removed.empty()) return;
      items.erase(std::remove_if(items.begin(), items.end(), [this](T* item) { return removed.count(item) != 0; }),
                  items.end());
      removed.clear();
    }
  };
  static Holder& Get() { return World::Current().Statics<Holder>(); }
};

}  // namespace platform
