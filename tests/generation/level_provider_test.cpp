/*
 * Checks which level template a provider hands out for a level number, with and without special
 * levels, drawn or in fixed order. Catalogue builds a provider from lists of names and turns each
 * chosen template back into its name, so a whole progression can be compared as a list. Asking for
 * a level also settles the unsettled levels before it, except past the first pass of an in-order
 * progression, where the number alone gives the template. Settled choices are kept, so a repeated
 * question gets the same answer. A world must be alive before a Catalogue is made, because the
 * provider is created in the current one.
 */
#include "generation/level_provider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/level_manager.h"
#include "platform/not_implemented.h"
#include "platform/random.h"
#include "platform/scene/world.h"

namespace {

using Hypercasual::Core::LevelProvider;
using Hypercasual::Core::LevelSelectorAdapter;
using Hypercasual::Core::SpecialPiece;

// A special level first played at level `from` and then every `repeat` levels; a repeat of 0 means
// once only. {"S", 5, 5} is due at 5, 10, 15 and so on, {"S", 5, 0} at 5 alone.
struct Special {
  std::string name;
  int from;
  int repeat;
};

// A provider over templates named by letters, in the current world.
class Catalogue {
 public:
  Catalogue(const std::vector<std::string>& levels, const std::vector<Special>& specials = {},
            bool nonRandomProgression = false) {
    provider = &platform::World::Current().CreateObject("Levels").AddComponent<LevelProvider>();
    provider->selector = &adapter;
    for (const std::string& name : levels) provider->levels.emplace_back(Template(name));
    for (const Special& s : specials) provider->specialLevels.emplace_back(Template(s.name), s.from, s.repeat);
    provider->nonRandomProgression = nonRandomProgression;
    // Runs last, when the selector, both lists and the progression mode are in place.
    provider->Initialize();
  }

  // An empty handle, the answer for levels below 1, becomes "none"; exceptions from the provider
  // pass through to the test.
  std::string At(int level) {
    Hypercasual::Core::SceneObjectHandle chosen = provider->Provide(level);
    return chosen ? chosen->Name() : "none";
  }
  std::vector<std::string> Sequence(int from, int to) {
    std::vector<std::string> names;
    for (int level = from; level <= to; ++level) names.push_back(At(level));
    return names;
  }

  // The provider keeps a plain pointer to this adapter, so it can only be asked while the
  // Catalogue is alive.
  LevelSelectorAdapter adapter;
  LevelProvider* provider = nullptr;

 private:
  // One template per name: a name listed twice is the same template.
  platform::SceneObject* Template(const std::string& name) {
    // operator[] adds a null slot for a new name, which the next line fills. A name used both as a
    // level and as a special therefore yields the same pointer, which the shared record case
    // relies on.
    auto& slot = templates[name];
    if (!slot) slot = platform::SceneObject::CreateTemplate(name);
    return slot.get();
  }
  std::map<std::string, std::unique_ptr<platform::SceneObject>> templates;
};

using Names = std::vector<std::string>;

platform::WorldSettings Seeded(std::uint32_t seed) {
  platform::WorldSettings settings;
  settings.seed = seed;
  return settings;
}

TEST(LevelProviderTest, CataloguePlaysInOrderThenRepeatsTheLongestUnplayed) {
  platform::World world;
  struct Case {
    const char* what;
    Names levels;
    bool nonRandom;
    int upTo;
    Names expected;
  };
  const std::vector<Case> cases = {
      {"three, chosen", {"A", "B", "C"}, false, 9, {"A", "B", "C", "A", "B", "C", "A", "B", "C"}},
      {"three, in order", {"A", "B", "C"}, true, 9, {"A", "B", "C", "A", "B", "C", "A", "B", "C"}},
      {"one, chosen", {"A"}, false, 4, {"A", "A", "A", "A"}},
      {"one, in order", {"A"}, true, 4, {"A", "A", "A", "A"}},
      {"two, chosen", {"A", "B"}, false, 5, {"A", "B", "A", "B", "A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Catalogue catalogue(c.levels, {}, c.nonRandom);
    // In order, level 5 of three gives (5 - 1) mod 3 = 1, so B. The drawn mode must give the same
    // list here: with up to three templates the one played longest ago is the only candidate.
    EXPECT_EQ(catalogue.Sequence(1, c.upTo), c.expected);
  }
}

TEST(LevelProviderTest, InOrderProgressionRecordsOnlyTheFirstPass) {
  platform::World world;
  Catalogue catalogue({"A", "B", "C"}, {}, true);
  EXPECT_EQ(catalogue.At(8), "B");  // (8 - 1) mod 3 = 1
  EXPECT_EQ(catalogue.At(4), "A");
  // Levels 8 and 4 lie past the three-level first pass, so they are worked out from the number and
  // leave no record.
  EXPECT_TRUE(catalogue.provider->Map().empty());
  // Level 3 is inside the first pass, so levels 1 to 3 are all recorded by this one call.
  catalogue.At(3);
  EXPECT_EQ(catalogue.provider->Map().size(), 3u);
}

TEST(LevelProviderTest, FourTemplatesDrawFromTheTwoLongestUnplayedTheSameWayInEveryRun) {
  Names played;
  {
    // The inner block ends this world before the second run makes its own.
    platform::World world(Seeded(1));
    Catalogue first({"A", "B", "C", "D"});
    played = first.Sequence(1, 40);
  }
  EXPECT_EQ(Names(played.begin(), played.begin() + 4), (Names{"A", "B", "C", "D"}));
  EXPECT_TRUE(played[4] == "A" || played[4] == "B") << played[4];
  // Only the two played longest ago can come next, and the draw picks each of them sometimes.
  std::map<std::string, int> lastPlayed;
  int oldest = 0;
  int secondOldest = 0;
  for (int level = 1; level <= 40; ++level) {
    const std::string& name = played[static_cast<std::size_t>(level - 1)];
    if (level > 4) {
      // Pairs of last level played and name, so sorting puts the template played longest ago
      // first. At level 5 that is A (1), then B (2).
      std::vector<std::pair<int, std::string>> byAge;
      for (auto& [n, at] : lastPlayed) byAge.emplace_back(at, n);
      std::sort(byAge.begin(), byAge.end());
      ASSERT_TRUE(name == byAge[0].second || name == byAge[1].second) << "level " << level;
      (name == byAge[0].second ? oldest : secondOldest)++;
    }
    // Updated only after the check, so a level is compared with the plays before it and not with
    // itself.
    lastPlayed[name] = level;
  }
  // Either count at zero would mean the draw always takes the same one of its two candidates.
  EXPECT_GT(oldest, 0);
  EXPECT_GT(secondOldest, 0);

  // Another run, with a shared generator seeded otherwise, gives the same levels.
  platform::World world(Seeded(987654));
  Catalogue second({"A", "B", "C", "D"});
  EXPECT_EQ(second.Sequence(1, 40), played);
}

TEST(LevelProviderTest, DrawsLeaveTheSharedGeneratorAsItWas) {
  platform::World world;
  Catalogue catalogue({"A", "B", "C", "D"});
  platform::Random::InitState(77);
  platform::Random::State before = platform::Random::GetState();
  // Settling levels 1 to 30 takes real draws from level 5 on, so an unchanged state means that
  // they do not disturb other users of the shared generator.
  catalogue.At(30);
  EXPECT_EQ(platform::Random::GetState(), before);
}

TEST(LevelProviderTest, AskingForALateLevelFirstGivesWhatPlayingUpToItGives) {
  platform::World world;
  Catalogue inOrder({"A", "B", "C", "D", "E"}, {{"S", 7, 6}});
  Names played = inOrder.Sequence(1, 40);

  Catalogue jumping({"A", "B", "C", "D", "E"}, {{"S", 7, 6}});
  // The first request settles all 40 levels in order, including S at 7, 13, 19, 25, 31 and 37. The
  // two earlier levels are then read from the record, which stays at 40 entries.
  EXPECT_EQ(jumping.At(40), played[39]);
  EXPECT_EQ(jumping.At(10), played[9]);
  EXPECT_EQ(jumping.At(3), played[2]);
  EXPECT_EQ(jumping.provider->Map().size(), 40u);
}

TEST(LevelProviderTest, ReinitialisingKeepsTheChoicesAlreadyMade) {
  platform::World world;
  Catalogue catalogue({"A", "B", "C", "D"});
  Names first = catalogue.Sequence(1, 12);
  catalogue.provider->Initialize();
  EXPECT_EQ(catalogue.Sequence(1, 12), first);
}

TEST(LevelProviderTest, SpecialLevelsTakeOverAtTheirNumbers) {
  platform::World world;
  struct Case {
    const char* what;
    Names levels;
    std::vector<Special> specials;
    Names expected;           // from level 1
    std::vector<int> forced;  // up to level 30, exactly these give the first special
  };
  const Names six = {"A", "B", "C", "D", "E", "F"};
  const std::vector<Case> cases = {
      {"once at 5", six, {{"S", 5, 0}}, {"A", "B", "C", "D", "S", "E", "F"}, {5}},
      // The catalogue's first pass goes on where it stopped.
      {"every 5 from 5", six, {{"S", 5, 5}}, {"A", "B", "C", "D", "S", "E", "F"}, {5, 10, 15, 20, 25, 30}},
      {"every 3 from 2",
       {"A", "B"},
       {{"S", 2, 3}},
       {"A", "S", "B", "A", "S", "B", "A", "S"},
       {2, 5, 8, 11, 14, 17, 20, 23, 26, 29}},
      // The first shared number takes the one listed first, then the one chosen longer ago.
      {"two at the same numbers",
       {"A"},
       {{"S", 5, 5}, {"T", 5, 5}},
       {"A", "A", "A", "A", "S", "A", "A", "A", "A", "T", "A", "A", "A", "A", "S", "A", "A", "A", "A", "T"},
       {5, 15, 25}},
      // A is both a catalogue template and a special one: one record of when it was
      // last played, so level 4 takes B (played at 2) over A (played at 3).
      {"shared record", {"A", "B"}, {{"A", 3, 0}}, {"A", "B", "A", "B"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Catalogue catalogue(c.levels, c.specials);
    EXPECT_EQ(catalogue.Sequence(1, static_cast<int>(c.expected.size())), c.expected);
    // The shared record case has no forced list: its special, A, is also an ordinary template and
    // turns up at other levels too.
    if (c.forced.empty()) continue;
    std::vector<int> forced;
    for (int level = 1; level <= 30; ++level) {
      // Levels already compared above are asked again and must repeat their answer. With S and T
      // both due every 5 levels, S holds 5, 15 and 25 and T the ones between.
      if (catalogue.At(level) == c.specials.front().name) forced.push_back(level);
    }
    EXPECT_EQ(forced, c.forced);
  }
}

TEST(LevelProviderTest, InOrderProgressionKeepsSpecialsOnlyInTheFirstPass) {
  platform::World world;
  Catalogue catalogue({"A", "B", "C"}, {{"S", 2, 0}, {"T", 5, 0}}, true);
  // Level 2 is within the first pass of three, so S takes it and B moves to 3. Level 5 is past it,
  // so T is passed over for (5 - 1) mod 3 = 1, B.
  EXPECT_EQ(catalogue.Sequence(1, 6), (Names{"A", "S", "B", "A", "B", "C"}));
}

TEST(LevelProviderTest, EmptyCatalogueAndLevelsBelowOne) {
  platform::World world;
  Catalogue chosen({}, {{"S", 2, 0}});
  // Level 1 has neither a special of its own nor a catalogue to draw from.
  EXPECT_THROW(chosen.At(1), std::out_of_range);
  Catalogue chosenAgain({}, {{"S", 1, 0}});
  EXPECT_EQ(chosenAgain.At(1), "S");
  EXPECT_THROW(chosenAgain.At(2), std::out_of_range);

  Catalogue inOrder({}, {{"S", 1, 0}}, true);
  // In order, an empty catalogue throws even at a level that a special claims; the drawn mode
  // above gave S for the same setup.
  EXPECT_THROW(inOrder.At(1), std::out_of_range);

  Catalogue some({"A"});
  // Numbers below 1 give an empty handle and no exception.
  EXPECT_EQ(some.At(0), "none");
  EXPECT_EQ(some.At(-4), "none");
  // A failed fill leaves the shared generator alone too.
  platform::Random::InitState(5);
  platform::Random::State before = platform::Random::GetState();
  EXPECT_THROW(chosenAgain.At(3), std::out_of_range);
  EXPECT_EQ(platform::Random::GetState(), before);
}

TEST(LevelProviderTest, TheLevelChainCannotBeReset) {
  platform::World world;
  Catalogue catalogue({"A"});
  EXPECT_THROW(catalogue.provider->ResetState(), platform::NotImplementedError);
  EXPECT_THROW(catalogue.adapter.Reset(), platform::NotImplementedError);
  EXPECT_THROW(catalogue.adapter.Selector->Reset(), platform::NotImplementedError);
}

TEST(LevelProviderTest, ProvideWithoutANumberUsesTheCurrentLevel) {
  platform::World world;
  Catalogue catalogue({"A", "B", "C", "D"});
  // The manager is added after the provider was initialised, so the current level has to be found
  // when Provide is called.
  auto& levels = world.CreateObject("LevelManager").AddComponent<LevelManager>();
  levels.SetLevel(3);
  EXPECT_EQ(catalogue.provider->Provide()->Name(), "C");
  EXPECT_EQ(catalogue.adapter.Select()->Name(), "C");
}

TEST(LevelProviderTest, AProviderWithoutASelectorAssetUsesOneOfItsOwn) {
  platform::World world;
  auto a = platform::SceneObject::CreateTemplate("A");
  // The selector is left unset here, unlike in Catalogue, and the provider must still answer.
  auto& provider = world.CreateObject("Levels").AddComponent<LevelProvider>();
  provider.levels.emplace_back(a.get());
  provider.Initialize();
  EXPECT_EQ(provider.Provide(2)->Name(), "A");
}

}  // namespace
