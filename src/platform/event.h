// Multicast events: handlers run synchronously in subscription order; the
// same handler subscribed twice runs twice; Unsubscribe with the same
// (object, member) pair removes its most recent subscription.
//
// An event is not copied with the object that holds it: a copy starts with
// no handlers, so a copied template never calls its original's listeners.
#pragma once

#include <cstring>
#include <functional>
#include <type_traits>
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
    handlers_.push_back({[target, member](Args... args) { (target->*member)(args...); }, Key(target, member), 0});
  }
  template <class C, class B, class = std::enable_if_t<std::is_base_of_v<B, C>>>
  void Unsubscribe(C* object, void (B::*member)(Args...)) {
    B* target = object;
    RemoveLast(Key(target, member));
  }

  // A free-standing handler; the returned token removes it.
  int Subscribe(Function function) {
    int token = nextToken_++;
    handlers_.push_back({std::move(function), {}, token});
    return token;
  }
  void Unsubscribe(int token) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if (it->token == token) {
        handlers_.erase(std::next(it).base());
        return;
      }
    }
  }

  // Handlers added or removed while the event runs take effect on its next run.
  void Invoke(Args... args) const {
    if (handlers_.empty()) return;
    auto snapshot = handlers_;
    for (auto& h : snapshot) h.function(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

  std::size_t Count() const { return handlers_.size(); }
  void Clear() { handlers_.clear(); }

 private:
  struct MemberKey {
    const void* object = nullptr;
    unsigned char member[32] = {};
    bool operator==(const MemberKey& o) const {
      return object == o.object && std::memcmp(member, o.member, sizeof member) == 0;
    }
  };
  struct Handler {
    Function function;
    MemberKey key;
    int token = 0;
  };

  template <class C, class M>
  static MemberKey Key(C* object, M member) {
    static_assert(sizeof(M) <= sizeof(MemberKey::member), "member pointer too large");
    MemberKey key;
    key.object = object;
    std::memcpy(key.member, &member, sizeof(M));
    return key;
  }
  void RemoveLast(const MemberKey& key) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if (it->token == 0 && it->key == key) {
        handlers_.erase(std::next(it).base());
        return;
      }
    }
  }

  std::vector<Handler> handlers_;
  int nextToken_ = 1;
};

}  // namespace platform
