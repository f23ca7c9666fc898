#include "platform/event.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace platform
