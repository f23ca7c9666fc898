// Multicast events: handlers run synchronously in subscription order; the
// same handler subscribed twice runs twice; Unsubscribe with the same
// (object, member) pair removes its most recent subscription.
//
// Connect adds a handler owned by the Subscription it returns: the handler
// goes when the handle is reset or destroyed, and only then (Unsubscribe
// never takes it). A handle outliving its event does nothing, so a listener
// need not know whether the event's owner is gone.
//
// An event is not copied with the object that holds it: a copy starts with
// no handlers, so a copied template never calls its original's listeners.
// Moving an event copies it: the source keeps its handlers and the handles
// to them.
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

namespace detail {
// What a handle reaches its event through. The event owns it; handles hold
// it weakly, so they see the event's end.
struct EventLink {
  virtual void Disconnect(std::uint32_t serial) = 0;
  virtual bool Holds(std::uint32_t serial) const = 0;

 protected:
  ~EventLink() = default;
};
}  // namespace detail

// Owns one handler on one event; see Event::Connect.
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  Subscription(Subscription&& other) noexcept
      : link_(std::move(other.link_)), serial_(std::exchange(other.serial_, 0)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      link_ = std::move(other.link_);
      serial_ = std::exchange(other.serial_, 0);
    }
    return *this;
  }
  ~Subscription() { Reset(); }

  // Removes the handler, if its event still exists; the handle is empty after.
  void Reset() {
    std::weak_ptr<detail::EventLink> link = std::move(link_);
    link_.reset();
    std::uint32_t serial = std::exchange(serial_, 0);
    if (std::shared_ptr<detail::EventLink> event = link.lock()) event->Disconnect(serial);
  }
  // Whether the handler is on a living event (not reset, not cleared away).
  bool Connected() const {
    std::shared_ptr<detail::EventLink> event = link_.lock();
    return event && event->Holds(serial_);
  }

 private:
  Subscription(std::weak_ptr<detail::EventLink> link, std::uint32_t serial) : link_(std::move(link)), serial_(serial) {}

  std::weak_ptr<detail::EventLink> link_;
  std::uint32_t serial_ = 0;

  template <class...>
  friend class Event;
};

// Several subscriptions that end together: a component fills it when it is
// enabled and clears it when it is disabled. A copy holds none, so a
// component copied from a template starts unsubscribed.
class Subscriptions {
 public:
  Subscriptions() = default;
  // Braces keep their order: `subscriptions = {a.Connect(...), b.Connect(...)}`
  // subscribes a before b.
  template <class... S, class = std::enable_if_t<(sizeof...(S) > 0 && (std::is_same_v<S, Subscription> && ...))>>
  Subscriptions(S&&... each) {  // NOLINT: implicit, for the braces above
    items_.reserve(sizeof...(S));
    (items_.push_back(std::move(each)), ...);
  }
  Subscriptions(const Subscriptions&) {}
  Subscriptions& operator=(const Subscriptions&) = delete;
  Subscriptions(Subscriptions&& other) noexcept : items_(std::move(other.items_)) { other.items_.clear(); }
  // Ends the subscriptions held so far, then takes the other's.
  Subscriptions& operator=(Subscriptions&& other) noexcept {
    if (this != &other) {
      Clear();
      items_ = std::move(other.items_);
      other.items_.clear();
    }
    return *this;
  }
  ~Subscriptions() { Clear(); }

  void Add(Subscription subscription) { items_.push_back(std::move(subscription)); }
  // Ends every subscription held, in the order they were added.
  void Clear() {
    std::vector<Subscription> items = std::move(items_);
    items_.clear();
    for (Subscription& s : items) s.Reset();
  }
  bool Empty() const { return items_.empty(); }
  std::size_t Size() const { return items_.size(); }

 private:
  std::vector<Subscription> items_;
};

template <class... Args>
class Event {
 public:
  using Function = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }
  // Handles to this event see its end before its handlers go.
  ~Event() { link_.reset(); }

  // `member` may belong to a base class of the object's class.
  template <class C, class B, class = std::enable_if_t<std::is_base_of_v<B, C>>>
  void Subscribe(C* object, void (B::*member)(Args...)) {
    B* target = object;
    MemberKey key = Key(target, member);
    Handler& h = Add([target, member](Args... args) { (target->*member)(args...); }, Kind::ByKey);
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
  int Subscribe(Function function) { return static_cast<int>(Add(std::move(function), Kind::ByToken).serial); }
  void Unsubscribe(int token) {
    if (token <= 0) return;
    Handler* h = Find(static_cast<std::uint32_t>(token));
    if (h && h->kind == Kind::ByToken && !h->removed) Remove(*h);
  }

  // A handler that stays until the returned handle is reset or destroyed.
  template <class C, class B, class = std::enable_if_t<std::is_base_of_v<B, C>>>
  Subscription Connect(C* object, void (B::*member)(Args...)) {
    B* target = object;
    return Connect([target, member](Args... args) { (target->*member)(args...); });
  }
  Subscription Connect(Function function) {
    Handler& h = Add(std::move(function), Kind::ByHandle);
    if (!link_) link_ = std::make_shared<Link>(*this);
    return Subscription(link_, h.serial);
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
  // What may remove a handler besides Clear.
  enum class Kind : std::uint8_t {
    ByKey,     // Unsubscribe(object, member)
    ByToken,   // Unsubscribe(token)
    ByHandle,  // its Subscription
  };
  struct Handler {
    Function function;
    std::uint32_t serial = 0;           // order of subscription; a free handler's token
    std::uint32_t previousSameKey = 0;  // the same (object, member) subscribed before this one
    Kind kind = Kind::ByKey;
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

  struct Link final : detail::EventLink {
    explicit Link(Event& e) : event(e) {}
    void Disconnect(std::uint32_t serial) override {
      Handler* h = event.Find(serial);
      if (h && h->kind == Kind::ByHandle && !h->removed) event.Remove(*h);
    }
    bool Holds(std::uint32_t serial) const override {
      const Handler* h = event.Find(serial);
      return h && h->kind == Kind::ByHandle && !h->removed;
    }
    Event& event;
  };

  Handler& Add(Function function, Kind kind) {
    auto h = std::make_unique<Handler>();
    h->function = std::move(function);
    h->serial = nextSerial_++;
    h->kind = kind;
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

  // Drops removed handlers once they are a good part of the list. They are
  // freed only once the list is whole again: a handler's function may own a
  // handle to this very event, which then disconnects on its way out.
  void Compact() const {
    if (dead_ == 0 || dead_ * 2 < handlers_.size()) return;
    std::vector<std::unique_ptr<Handler>> dropped;
    dropped.reserve(dead_);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < handlers_.size(); ++i) {
      if (handlers_[i]->removed) {
        dropped.push_back(std::move(handlers_[i]));
      } else if (kept++ != i) {
        handlers_[kept - 1] = std::move(handlers_[i]);
      }
    }
    handlers_.resize(kept);
    dead_ = 0;
  }

  mutable std::vector<std::unique_ptr<Handler>> handlers_;
  std::unordered_map<MemberKey, std::uint32_t, KeyHash> latestByKey_;
  std::size_t live_ = 0;
  mutable std::size_t dead_ = 0;
  std::uint32_t nextSerial_ = 1;
  mutable std::uint64_t runs_ = 0;
  mutable int running_ = 0;
  std::shared_ptr<Link> link_;  // made by the first Connect
};

}  // namespace platform
