#include "platform/event.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {
namespace {

// Listeners that write "<name>:<value>" into a shared list.
class Listener {
 public:
  Listener(std::string listenerName, std::vector<std::string>* heard) : name(std::move(listenerName)), out(heard) {}
  void OnValue(int value) { out->push_back(name + ":" + std::to_string(value)); }
  void OnOther(int value) { out->push_back(name + "/other:" + std::to_string(value)); }
  virtual void OnVirtual(int value) { out->push_back(name + "/virtual:" + std::to_string(value)); }
  virtual ~Listener() = default;

  std::string name;
  std::vector<std::string>* out;
};

using Heard = std::vector<std::string>;

TEST(Event, HandlersRunInSubscriptionOrderAndDuplicatesRunTwice) {
  Heard heard;
  Listener a("a", &heard), b("b", &heard);
  Event<int> e;
  e.Subscribe(&a, &Listener::OnValue);
  e.Subscribe([&](int v) { heard.push_back("free:" + std::to_string(v)); });
  e.Subscribe(&b, &Listener::OnValue);
  e.Subscribe(&a, &Listener::OnValue);
  e.Subscribe(&a, &Listener::OnVirtual);
  e(3);
  EXPECT_EQ(heard, (Heard{"a:3", "free:3", "b:3", "a:3", "a/virtual:3"}));
  EXPECT_EQ(e.Count(), 5u);
}

TEST(Event, RemovalByObjectAndMemberRemovesOneSubscription) {
  Heard heard;
  Listener a("a", &heard), b("b", &heard);
  Event<int> e;
  e.Subscribe(&a, &Listener::OnValue);
  e.Subscribe(&b, &Listener::OnValue);
  e.Subscribe(&a, &Listener::OnOther);
  e.Subscribe(&a, &Listener::OnValue);
  e.Subscribe(&a, &Listener::OnVirtual);

  e.Unsubscribe(&a, &Listener::OnValue);  // the latest of the two
  e(1);
  EXPECT_EQ(heard, (Heard{"a:1", "b:1", "a/other:1", "a/virtual:1"}));

  // The pair must match: another member of the same object, or the same
  // member of another object, stays.
  heard.clear();
  e.Unsubscribe(&a, &Listener::OnValue);
  e.Unsubscribe(&a, &Listener::OnVirtual);
  e(2);
  EXPECT_EQ(heard, (Heard{"b:2", "a/other:2"}));

  // Removing what is not there changes nothing.
  e.Unsubscribe(&a, &Listener::OnValue);
  Listener stranger("s", &heard);
  e.Unsubscribe(&stranger, &Listener::OnOther);
  EXPECT_EQ(e.Count(), 2u);
}

TEST(Event, TokenRemovesItsOwnHandlerOnly) {
  Heard heard;
  Listener a("a", &heard);
  Event<int> e;
  int first = e.Subscribe([&](int) { heard.push_back("first"); });
  e.Subscribe(&a, &Listener::OnValue);
  int second = e.Subscribe([&](int) { heard.push_back("second"); });
  EXPECT_NE(first, second);
  e.Unsubscribe(first);
  e.Unsubscribe(first);  // already gone
  e(0);
  EXPECT_EQ(heard, (Heard{"a:0", "second"}));
  // Removal by object and member never takes a free handler.
  e.Unsubscribe(&a, &Listener::OnValue);
  e.Unsubscribe(&a, &Listener::OnValue);
  heard.clear();
  e(0);
  EXPECT_EQ(heard, (Heard{"second"}));
}

TEST(Event, ChangesDuringACallTakeEffectFromTheNextCall) {
  Heard heard;
  Event<int> e;
  bool added = false;
  e.Subscribe([&](int v) {
    heard.push_back("adder:" + std::to_string(v));
    if (!added) {
      added = true;
      e.Subscribe([&](int w) { heard.push_back("late:" + std::to_string(w)); });
    }
  });
  int removed = e.Subscribe([&](int v) { heard.push_back("removed:" + std::to_string(v)); });
  e.Subscribe([&](int v) {
    if (v == 2) e.Unsubscribe(removed);
  });
  e(1);
  EXPECT_EQ(heard, (Heard{"adder:1", "removed:1"}));
  heard.clear();
  e(2);
  EXPECT_EQ(heard, (Heard{"adder:2", "removed:2", "late:2"}));
  heard.clear();
  e(3);
  EXPECT_EQ(heard, (Heard{"adder:3", "late:3"}));
}

TEST(Event, CopiesStartEmptyAndLeaveTheOriginalAlone) {
  int calls = 0;
  Event<> original;
  original.Subscribe([&] { ++calls; });
  Event<> copy(original);
  EXPECT_EQ(copy.Count(), 0u);
  copy();
  EXPECT_EQ(calls, 0);
  Event<> assigned;
  assigned = original;
  assigned();
  EXPECT_EQ(calls, 0) << "assignment does not take the original's handlers";
  original();
  EXPECT_EQ(calls, 1);
}

TEST(Event, CarriesSeveralArguments) {
  std::vector<std::pair<std::string, float>> got;
  Event<const std::string&, float> e;
  e.Subscribe([&](const std::string& s, float f) { got.emplace_back(s, f); });
  e.Invoke("log", 2.5f);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].first, "log");
  EXPECT_FLOAT_EQ(got[0].second, 2.5f);
  e.Clear();
  e.Invoke("again", 1);
  EXPECT_EQ(got.size(), 1u);
}

// Many listeners coming and going in random order, against a plain list
// that does what the event promises: removal takes the latest matching
// subscription, calls run the rest in subscription order.
TEST(Event, LongRandomChurnMatchesASimpleList) {
  Heard heard;
  std::vector<std::unique_ptr<Listener>> listeners;
  for (int i = 0; i < 40; ++i) listeners.push_back(std::make_unique<Listener>(std::to_string(i), &heard));
  struct Entry {
    int listener;  // -1: a free handler
    bool other;    // OnOther instead of OnValue
    int token;
  };
  std::vector<Entry> model;
  Event<int> e;
  std::uint32_t state = 12345;
  auto next = [&](int n) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(n));
  };
  for (int step = 0; step < 4000; ++step) {
    int what = next(10);
    if (what < 4) {
      int l = next(40);
      bool other = next(2) == 1;
      e.Subscribe(listeners[static_cast<std::size_t>(l)].get(), other ? &Listener::OnOther : &Listener::OnValue);
      model.push_back({l, other, 0});
    } else if (what < 5) {
      int token = e.Subscribe([&heard](int v) { heard.push_back("free:" + std::to_string(v)); });
      model.push_back({-1, false, token});
    } else if (what < 8) {
      int l = next(40);
      bool other = next(2) == 1;
      e.Unsubscribe(listeners[static_cast<std::size_t>(l)].get(), other ? &Listener::OnOther : &Listener::OnValue);
      for (auto it = model.rbegin(); it != model.rend(); ++it) {
        if (it->listener == l && it->other == other) {
          model.erase(std::next(it).base());
          break;
        }
      }
    } else if (what < 9) {
      std::vector<int> tokens;
      for (const Entry& m : model) {
        if (m.listener < 0) tokens.push_back(m.token);
      }
      if (tokens.empty()) continue;
      int token = tokens[static_cast<std::size_t>(next(static_cast<int>(tokens.size())))];
      e.Unsubscribe(token);
      for (auto it = model.begin(); it != model.end(); ++it) {
        if (it->token == token) {
          model.erase(it);
          break;
        }
      }
    } else {
      heard.clear();
      e(step);
      Heard expected;
      for (const Entry& m : model) {
        std::string v = std::to_string(step);
        if (m.listener < 0) {
          expected.push_back("free:" + v);
        } else {
          expected.push_back(std::to_string(m.listener) + (m.other ? "/other:" : ":") + v);
        }
      }
      ASSERT_EQ(heard, expected) << "at step " << step;
    }
    ASSERT_EQ(e.Count(), model.size()) << "at step " << step;
  }
}

TEST(Event, NestedCallsSeeOnlyWhatWasSubscribedWhenTheyBegan) {
  Heard heard;
  Event<int> e;
  int victim = 0;
  e.Subscribe([&](int v) {
    heard.push_back("outer:" + std::to_string(v));
    if (v == 1) {
      e.Unsubscribe(victim);  // the outer call still runs it, the nested one does not
      e(2);
    }
  });
  victim = e.Subscribe([&](int v) { heard.push_back("victim:" + std::to_string(v)); });
  e(1);
  EXPECT_EQ(heard, (Heard{"outer:1", "outer:2", "victim:1"}));
  EXPECT_EQ(e.Count(), 1u);
}

TEST(Event, AHandlerThatThrowsLeavesTheEventWorking) {
  Heard heard;
  Event<int> e;
  int thrower = e.Subscribe([](int v) {
    if (v == 1) throw std::runtime_error("boom");
  });
  e.Subscribe([&](int v) { heard.push_back("after:" + std::to_string(v)); });
  EXPECT_THROW(e(1), std::runtime_error);
  e.Unsubscribe(thrower);
  e(2);
  EXPECT_EQ(heard, (Heard{"after:2"}));
}

// Clear used to remove handlers one by one while each removal could compact
// the list under the loop: with two or more handlers it walked freed memory.
TEST(Event, ClearRemovesEveryHandlerHoweverManyAndTheEventStaysUsable) {
  for (int count : {1, 2, 3, 8}) {
    SCOPED_TRACE(count);
    Heard heard;
    Listener a("a", &heard);
    Event<int> e;
    for (int i = 0; i < count; ++i) e.Subscribe(&a, &Listener::OnValue);
    e.Subscribe([&](int v) { heard.push_back("free:" + std::to_string(v)); });
    e.Clear();
    EXPECT_EQ(e.Count(), 0u);
    e(1);
    EXPECT_TRUE(heard.empty());
    e.Subscribe(&a, &Listener::OnOther);
    e(2);
    EXPECT_EQ(heard, (Heard{"a/other:2"}));
    e.Unsubscribe(&a, &Listener::OnOther);
    EXPECT_EQ(e.Count(), 0u);
  }
}

TEST(Event, ClearDuringACallTakesEffectFromTheNextCall) {
  Heard heard;
  Listener a("a", &heard), b("b", &heard);
  Event<int> e;
  e.Subscribe([&](int) { e.Clear(); });
  e.Subscribe(&a, &Listener::OnValue);
  e.Subscribe(&b, &Listener::OnValue);
  e(1);
  e(2);
  EXPECT_EQ(heard, (Heard{"a:1", "b:1"}));
  EXPECT_EQ(e.Count(), 0u);
}

}  // namespace
}  // namespace platform
