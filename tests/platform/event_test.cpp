#include "platform/event.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {
namespace {

// Listeners that write "<name>:<value>" into a shared list.
class Listener {
 public:
  // The list is borrowed, not owned, and must outlive the listener. Several listeners share one
  // list so that the order between them can be seen.
  Listener(std::string listenerName, std::vector<std::string>* heard) : name(std::move(listenerName)), out(heard) {}
  void OnValue(int value) { out->push_back(name + ":" + std::to_string(value)); }
  void OnOther(int value) { out->push_back(name + "/other:" + std::to_string(value)); }
  // Virtual so that subscribing and removing through a pointer to a virtual member is covered as
  // well.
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
  // The same pair a second time is a separate subscription with its own place in the order, not
  // ignored and not merged with the first.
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
  // The a:1 before b:1 proves that the earlier subscription stayed; had the first been removed, a
  // would come after b.
  EXPECT_EQ(heard, (Heard{"a:1", "b:1", "a/other:1", "a/virtual:1"}));

  // The pair must match: another member of the same object, or the same
  // member of another object, stays.
  heard.clear();
  // Takes the remaining OnValue subscription of a.
  e.Unsubscribe(&a, &Listener::OnValue);
  e.Unsubscribe(&a, &Listener::OnVirtual);
  e(2);
  EXPECT_EQ(heard, (Heard{"b:2", "a/other:2"}));

  // Removing what is not there changes nothing.
  e.Unsubscribe(&a, &Listener::OnValue);
  Listener stranger("s", &heard);
  // This object never subscribed, so although a has the same member in the list, nothing is
  // removed.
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
  // A used token stays harmless: the second removal must not hit another handler.
  e.Unsubscribe(first);  // already gone
  e(0);
  EXPECT_EQ(heard, (Heard{"a:0", "second"}));
  // Removal by object and member never takes a free handler.
  e.Unsubscribe(&a, &Listener::OnValue);
  // No OnValue subscription is left by now; the free handler must not be taken in its place.
  e.Unsubscribe(&a, &Listener::OnValue);
  heard.clear();
  e(0);
  EXPECT_EQ(heard, (Heard{"second"}));
}

TEST(Event, ChangesDuringACallTakeEffectFromTheNextCall) {
  Heard heard;
  Event<int> e;
  bool added = false;
  // Adds a handler while the event is running. The flag limits this to the first call; otherwise
  // the list would grow with each one.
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
  // The handler added during this call is not heard yet, although it stands at the end of the list
  // the call is walking.
  EXPECT_EQ(heard, (Heard{"adder:1", "removed:1"}));
  heard.clear();
  e(2);
  // From here on the added handler runs, last because it subscribed last. The removal made in this
  // call shows in the next one.
  EXPECT_EQ(heard, (Heard{"adder:2", "removed:2", "late:2"}));
  heard.clear();
  e(3);
  EXPECT_EQ(heard, (Heard{"adder:3", "late:3"}));
}

TEST(Event, CopiesStartEmptyAndLeaveTheOriginalAlone) {
  int calls = 0;
  Event<> original;
  original.Subscribe([&] { ++calls; });
  // Handlers usually capture the objects around the original, so a copied owner must not fire
  // them; it starts with none of its own.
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
  // Still one entry: after Clear the second Invoke reached nobody.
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
  // Declared first and captured by reference, because the handler that removes it is subscribed
  // before the token exists.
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
  // The outer call began with both handlers. The first removes the victim and calls again, which
  // gives outer:2 alone; the outer call then goes on to its second handler and gives victim:1.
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
  // The exception passes through to the caller and the handler after the thrower is skipped, which
  // is why the list below holds only the second call.
  EXPECT_THROW(e(1), std::runtime_error);
  e.Unsubscribe(thrower);
  e(2);
  EXPECT_EQ(heard, (Heard{"after:2"}));
}

// Clear used to remove handlers one by one while each removal could compact
// the list under the loop: with two or more handlers it walked freed memory.
TEST(Event, ClearRemovesEveryHandlerHoweverManyAndTheEventStaysUsable) {
  // The free handler added below makes one more each time, so the lists cleared hold 2, 3, 4 and 9
  // handlers.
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
    // Only the new handler answers; none of the cleared ones has come back.
    EXPECT_EQ(heard, (Heard{"a/other:2"}));
    e.Unsubscribe(&a, &Listener::OnOther);
    EXPECT_EQ(e.Count(), 0u);
  }
}

TEST(Event, ClearDuringACallTakesEffectFromTheNextCall) {
  Heard heard;
  Listener a("a", &heard), b("b", &heard);
  Event<int> e;
  // Stands first, so the two listeners are cleared before their turn. They still run in this call,
  // and the next one reaches nobody, this handler included.
  e.Subscribe([&](int) { e.Clear(); });
  e.Subscribe(&a, &Listener::OnValue);
  e.Subscribe(&b, &Listener::OnValue);
  e(1);
  e(2);
  EXPECT_EQ(heard, (Heard{"a:1", "b:1"}));
  EXPECT_EQ(e.Count(), 0u);
}

// --- Subscriptions: handlers owned by a handle

// Each way a handle can end, tried on the middle one of three handlers.
struct Ending {
  const char* name;
  void (*end)(Subscription& handle);
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

class SubscriptionEnds : public ::testing::TestWithParam<Ending> {};

TEST_P(SubscriptionEnds, TheHandlerGoesAndTheOthersKeepTheirOrder) {
  Heard heard;
  Listener a("a", &heard), b("b", &heard), c("c", &heard);
  Event<int> e;
  Subscription first = e.Connect(&a, &Listener::OnValue);
  auto middle = std::make_unique<Subscription>(e.Connect(&b, &Listener::OnValue));
  Subscription last = e.Connect(&c, &Listener::OnValue);
  GetParam().end(*middle);
  middle.reset();
  e(1);
  EXPECT_EQ(heard, (Heard{"a:1", "c:1"}));
  EXPECT_EQ(e.Count(), 2u);
  EXPECT_TRUE(first.Connected());
  EXPECT_TRUE(last.Connected());
}

INSTANTIATE_TEST_SUITE_P(Event, SubscriptionEnds,
                         ::testing::Values(Ending{"Destroyed", [](Subscription&) {}},  // the fixture destroys it
                                           Ending{"Reset", [](Subscription& s) { s.Reset(); }},
                                           Ending{"ResetTwice",
                                                  [](Subscription& s) {
                                                    s.Reset();
                                                    s.Reset();
                                                  }},
                                           Ending{"MovedOver", [](Subscription& s) { s = Subscription(); }},
                                           Ending{"HandedToAGroupThenCleared",
                                                  [](Subscription& s) {
                                                    Subscriptions group;
                                                    group.Add(std::move(s));
                                                    group.Clear();
                                                  }},
                                           Ending{"HandedToAGroupThatGoes",
                                                  [](Subscription& s) { Subscriptions group = std::move(s); }}),
                         [](const ::testing::TestParamInfo<Ending>& param) { return std::string(param.param.name); });

TEST(Event, MovingAHandleMovesTheOwnership) {
  Heard heard;
  Listener a("a", &heard);
  Event<int> e;
  Subscription original = e.Connect(&a, &Listener::OnValue);
  Subscription moved = std::move(original);
  original.Reset();                    // NOLINT(bugprone-use-after-move): a moved-from handle owns nothing
  EXPECT_FALSE(original.Connected());  // NOLINT(bugprone-use-after-move)
  EXPECT_TRUE(moved.Connected());
  e(1);
  EXPECT_EQ(heard, (Heard{"a:1"}));

  // Assigning a handle over another ends the one it held.
  Subscription other = e.Connect([&](int v) { heard.push_back("free:" + std::to_string(v)); });
  moved = std::move(other);
  heard.clear();
  e(2);
  EXPECT_EQ(heard, (Heard{"free:2"}));
  moved = std::move(moved);  // NOLINT: a handle moved onto itself keeps its handler
  EXPECT_TRUE(moved.Connected());

  // A handle in a growing list stays the owner through every reallocation.
  std::vector<Subscription> many;
  for (int i = 0; i < 20; ++i) many.push_back(e.Connect(&a, &Listener::OnOther));
  EXPECT_EQ(e.Count(), 21u);
  many.erase(many.begin(), many.begin() + 10);
  EXPECT_EQ(e.Count(), 11u);
  many.clear();
  EXPECT_EQ(e.Count(), 1u);
}

// The listener that outlives the object holding the event (the level
// manager destroyed first at shutdown): its handles must not touch the
// freed event. Run under the sanitizer build to see a fault here.
TEST(Event, HandlesOutlivingTheirEventDoNothing) {
  struct Owner {
    Event<int> changed;
    Event<> done;
  };
  Heard heard;
  Listener a("a", &heard);
  auto owner = std::make_unique<Owner>();
  Subscription single = owner->changed.Connect(&a, &Listener::OnValue);
  Subscription twin = owner->changed.Connect(&a, &Listener::OnValue);
  Subscriptions group = {owner->changed.Connect(&a, &Listener::OnOther), owner->done.Connect([] {})};
  Event<int> survivor;
  group.Add(survivor.Connect(&a, &Listener::OnVirtual));
  owner.reset();
  EXPECT_FALSE(single.Connected());
  single.Reset();
  EXPECT_FALSE(single.Connected());
  group.Clear();
  EXPECT_EQ(survivor.Count(), 0u) << "the living event of the group was left alone";
  // `twin` ends with the test, after its event.
}

TEST(Event, TheSameHandlerConnectedTwiceRunsTwiceAndEachHandleRemovesItsOwn) {
  Heard heard;
  Listener a("a", &heard);
  Event<int> e;
  auto first = std::make_unique<Subscription>(e.Connect(&a, &Listener::OnValue));
  e.Subscribe(&a, &Listener::OnOther);
  Subscription second = e.Connect(&a, &Listener::OnValue);
  e(1);
  EXPECT_EQ(heard, (Heard{"a:1", "a/other:1", "a:1"}));

  first.reset();  // the earlier of the two, which removal by pair would never pick
  heard.clear();
  e(2);
  EXPECT_EQ(heard, (Heard{"a/other:2", "a:2"}));

  // Removal by pair and by token never takes a handle's handler.
  e.Unsubscribe(&a, &Listener::OnValue);
  e.Unsubscribe(&a, &Listener::OnValue);
  for (int token = 1; token < 10; ++token) e.Unsubscribe(token);
  EXPECT_TRUE(second.Connected());
  heard.clear();
  e(3);
  EXPECT_EQ(heard, (Heard{"a/other:3", "a:3"}))
      << "the pair's own subscription stays too: tokens are for free handlers";
  second.Reset();
  EXPECT_EQ(e.Count(), 1u);
}

TEST(Event, HandlesMadeDuringACallTakeEffectFromTheNextCall) {
  Heard heard;
  Event<int> e;
  Subscription earlier = e.Connect([&](int v) { heard.push_back("earlier:" + std::to_string(v)); });
  Subscription self;
  Subscription later;
  Subscription added;
  self = e.Connect([&](int v) {
    heard.push_back("self:" + std::to_string(v));
    if (v != 1) return;
    earlier.Reset();
    later.Reset();
    self.Reset();  // its own handle, while it runs
    added = e.Connect([&](int w) { heard.push_back("added:" + std::to_string(w)); });
    e(10);  // a nested call sees the removals already
  });
  later = e.Connect([&](int v) { heard.push_back("later:" + std::to_string(v)); });
  e(1);
  EXPECT_EQ(heard, (Heard{"earlier:1", "self:1", "added:10", "later:1"}));
  heard.clear();
  e(2);
  EXPECT_EQ(heard, (Heard{"added:2"}));
  EXPECT_EQ(e.Count(), 1u);
}

TEST(Event, AHandleWhoseHandlerWasClearedAwayRemovesNothingElse) {
  Heard heard;
  Listener a("a", &heard);
  Event<int> e;
  Subscription cleared = e.Connect(&a, &Listener::OnValue);
  e.Clear();
  EXPECT_FALSE(cleared.Connected());
  Subscription fresh = e.Connect(&a, &Listener::OnOther);
  e.Subscribe(&a, &Listener::OnValue);
  cleared.Reset();
  EXPECT_EQ(e.Count(), 2u);
  e(1);
  EXPECT_EQ(heard, (Heard{"a/other:1", "a:1"}));

  // Cleared during a call, the handler is still listed when its handle ends.
  Event<> during;
  Subscription late;
  Subscription clearer = during.Connect([&] {
    during.Clear();
    late.Reset();
  });
  late = during.Connect([] {});
  during();
  EXPECT_EQ(during.Count(), 0u);
  EXPECT_FALSE(clearer.Connected());
}

// A handler may own a handle to its own event (a listener kept alive by the
// event it listens to): dropping that handler ends the handle while the
// event tidies its list, which must not walk a list in the middle of changing.
TEST(Event, AHandlerOwningAHandleToItsOwnEventCanBeDropped) {
  Event<> e;
  int calls = 0;
  auto inner = std::make_shared<Subscription>(e.Connect([&] { ++calls; }));
  Subscription outer = e.Connect([keep = inner] { (void)keep; });
  inner.reset();
  e();
  EXPECT_EQ(calls, 1);
  outer.Reset();
  EXPECT_EQ(e.Count(), 0u);
  e();
  EXPECT_EQ(calls, 1);
}

TEST(Event, CopiedOrMovedEventsLeaveTheHandlesWithTheOriginal) {
  int calls = 0;
  Event<> original;
  Subscription handle = original.Connect([&] { ++calls; });
  Event<> copy(original);
  Event<> moved(std::move(original));
  copy();
  moved();
  EXPECT_EQ(calls, 0);
  original();  // NOLINT(bugprone-use-after-move): moving an event copies it
  EXPECT_EQ(calls, 1);
  // An event assigned over keeps its own handlers and handles.
  Event<> target;
  Subscription kept = target.Connect([&] { calls += 10; });
  target = original;
  target();
  EXPECT_EQ(calls, 11);
  handle.Reset();
  EXPECT_EQ(original.Count(), 0u);
  EXPECT_TRUE(kept.Connected());
}

TEST(Event, AGroupSubscribesInBraceOrderAndEndsTogether) {
  Heard heard;
  Listener a("a", &heard), b("b", &heard);
  Event<int> e;
  Subscriptions group = {e.Connect(&b, &Listener::OnValue), e.Connect(&a, &Listener::OnValue)};
  group.Add(e.Connect(&a, &Listener::OnOther));
  EXPECT_EQ(group.Size(), 3u);
  e(1);
  EXPECT_EQ(heard, (Heard{"b:1", "a:1", "a/other:1"}));

  // A copy (a component copied from a template) holds nothing and ends nothing.
  {
    Subscriptions copy(group);
    EXPECT_TRUE(copy.Empty());
  }
  EXPECT_EQ(e.Count(), 3u);

  // Assigning a new set ends the old one first: re-enabling never doubles up.
  group = {e.Connect(&b, &Listener::OnOther)};
  heard.clear();
  e(2);
  EXPECT_EQ(heard, (Heard{"b/other:2"}));
  group.Clear();
  EXPECT_TRUE(group.Empty());
  EXPECT_EQ(e.Count(), 0u);
}

// Handles, pairs and tokens coming and going in random order, against a
// plain list: each kind of removal takes only what it may take.
TEST(Event, LongRandomChurnWithHandlesMatchesASimpleList) {
  Heard heard;
  std::vector<std::unique_ptr<Listener>> listeners;
  for (int i = 0; i < 8; ++i) listeners.push_back(std::make_unique<Listener>(std::to_string(i), &heard));
  struct Entry {
    int listener;
    int handle;  // -1: subscribed by pair
  };
  std::vector<Entry> model;
  std::vector<std::unique_ptr<Subscription>> handles;
  Event<int> e;
  std::uint32_t state = 777;
  auto next = [&](int n) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(n));
  };
  for (int step = 0; step < 3000; ++step) {
    int what = next(10);
    int l = next(8);
    Listener* listener = listeners[static_cast<std::size_t>(l)].get();
    if (what < 3) {
      handles.push_back(std::make_unique<Subscription>(e.Connect(listener, &Listener::OnValue)));
      model.push_back({l, static_cast<int>(handles.size()) - 1});
    } else if (what < 5) {
      e.Subscribe(listener, &Listener::OnValue);
      model.push_back({l, -1});
    } else if (what < 7) {
      if (handles.empty()) continue;
      int h = next(static_cast<int>(handles.size()));
      handles[static_cast<std::size_t>(h)]->Reset();
      for (auto it = model.begin(); it != model.end(); ++it) {
        if (it->handle == h) {
          model.erase(it);
          break;
        }
      }
    } else if (what < 8) {
      e.Unsubscribe(listener, &Listener::OnValue);
      for (auto it = model.rbegin(); it != model.rend(); ++it) {
        if (it->listener == l && it->handle < 0) {
          model.erase(std::next(it).base());
          break;
        }
      }
    } else {
      heard.clear();
      e(step);
      Heard expected;
      for (const Entry& m : model) expected.push_back(std::to_string(m.listener) + ":" + std::to_string(step));
      ASSERT_EQ(heard, expected) << "at step " << step;
    }
    ASSERT_EQ(e.Count(), model.size()) << "at step " << step;
  }
}

}  // namespace
}  // namespace platform
