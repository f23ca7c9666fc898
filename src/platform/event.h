// Multicast events: handlers run synchronously in subscription order; the
// same handler subscribed twice runs twice; Unsubscribe with the same
// (object, member) pair removes its most recent subscription.
//
// An event is not copied with the object that holds it: a copy starts with
// no handlers, so a copied template never calls its original's listeners.
//
// Costs: a crowd of listeners comes and goes during play, so subscribing is
// amortised O(1), unsubscribing O(log n), and a call copies nothing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

template <class... Args>
class Event {
 public:
  using Function = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }

  // `member` may belong to a base class of the object's class.
  template <class C, class B, class = std::enable_if_t<std::is_base_of_v<B, C>>>
  void Subscribe(C* object, void (B::*member)(Args...)) {
    B* target = object;
    MemberKey key = Key(target, member);
    Handler& h = Add([target, member](Args... args) { (target->*member)(args...); }, false);
    auto [top, fresh] = latestByKey_.try_emplace(key, h.serial);
    if (!fresh) {
      h.previousSameKey = top->second;
      top->second = h.serial;
    }
  }
  template <class C, class B, class = std::enable_if_t<std::is_base_of_v<B, C>>>
  void Unsubscribe(C* object, void (B::*member)(Args...)) {
    B* target = object;
    auto top = latestByKey_.find(Key(target, member));
    if (top == latestByKey_.end()) return;
    Handler* h = Find(top->second);
    if (h->previousSameKey != 0) {
      top->second = h->previousSameKey;
    } else {
      latestByKey_.erase(top);
    }
    Remove(*h);
  }

  // A free-standing handler; the returned token removes it.
  int Subscribe(Function function) { return static_cast<int>(Add(std::move(function), true).serial); }
  void Unsubscribe(int token) {
    if (token <= 0) return;
    Handler* h = Find(static_cast<std::uint32_t>(token));
    if (h && h->freeStanding && !h->removed) Remove(*h);
  }

  // Handlers added or removed while the event runs take effect on its next run.
  void Invoke(Args... args) const {
    if (handlers_.empty()) return;
    std::size_t end = handlers_.size();
    std::uint64_t run = ++runs_;
    // Indices stay put while any run is going on: removal only marks.
    struct Running {
      const Event& event;
      explicit Running(const Event& e) : event(e) { ++event.running_; }
      ~Running() {
        if (--event.running_ == 0) event.Compact();
      }
    } running(*this);
    for (std::size_t i = 0; i < end; ++i) {
      Handler& h = *handlers_[i];
      if (h.removed && h.removedDuringRun < run) continue;
      h.function(args...);
    }
  }
  void operator()(Args... args) const { Invoke(args...); }

  std::size_t Count() const { return live_; }
  void Clear() {
    // Marked first and compacted once: Remove may compact the very list
    // this loop walks.
    for (auto& h : handlers_) {
      if (h->removed) continue;
      h->removed = true;
      h->removedDuringRun = runs_;
      --live_;
      ++dead_;
    }
    latestByKey_.clear();
    if (running_ == 0) Compact();
  }

 private:
  struct MemberKey {
    const void* object = nullptr;
    unsigned char member[32] = {};
    bool operator==(const MemberKey& o) const {
      return object == o.object && std::memcmp(member, o.member, sizeof member) == 0;
    }
  };
  struct KeyHash {
    std::size_t operator()(const MemberKey& k) const {
      std::size_t h = std::hash<const void*>()(k.object);
      for (unsigned char byte : k.member) h = h * 131 + byte;
      return h;
    }
  };
  struct Handler {
    Function function;
    std::uint32_t serial = 0;           // order of subscription; a free handler's token
    std::uint32_t previousSameKey = 0;  // the same (object, member) subscribed before this one
    bool freeStanding = false;
    bool removed = false;
    std::uint64_t removedDuringRun = 0;  // the latest run begun when it was removed
  };

  template <class C, class M>
  static MemberKey Key(C* object, M member) {
    static_assert(sizeof(M) <= sizeof(MemberKey::member), "member pointer too large");
    MemberKey key;
    key.object = object;
    std::memcpy(key.member, &member, sizeof(M));
    return key;
  }

  Handler& Add(Function function, bool freeStanding) {
    auto h = std::make_unique<Handler>();
    h->function = std::move(function);
    h->serial = nextSerial_++;
    h->freeStanding = freeStanding;
    handlers_.push_back(std::move(h));
    ++live_;
    return *handlers_.back();
  }

  // Serials grow along the list, so a binary search finds one.
  Handler* Find(std::uint32_t serial) const {
    auto it = std::lower_bound(handlers_.begin(), handlers_.end(), serial,
                               [](const std::unique_ptr<Handler>& h, std::uint32_t s) { return h->serial < s; });
    return it != handlers_.end() && (*it)->serial == serial ? it->get() : nullptr;
  }

  void Remove(Handler& h) {
    h.removed = true;
    h.removedDuringRun = runs_;
    --live_;
    ++dead_;
    if (running_ == 0) Compact();
  }

  // Drops removed handlers once they are a good part of the list.
  void Compact() const {
    if (dead_ == 0 || dead_ * 2 < handlers_.size()) return;
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [](const std::unique_ptr<Handler>& h) { return h->removed; }),
                    handlers_.end());
    dead_ = 0;
  }

  mutable std::vector<std::unique_ptr<Handler>> handlers_;
  std::unordered_map<MemberKey, std::uint32_t, KeyHash> latestByKey_;
  std::size_t live_ = 0;
  mutable std::size_t dead_ = 0;
  std::uint32_t nextSerial_ = 1;
  mutable std::uint64_t runs_ = 0;
  mutable int running_ = 0;
};

}  // namespace platform
