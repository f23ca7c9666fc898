/*
 * Runs the skins manager frame by frame against a level manager and checks which skin it selects,
 * how it blends from one skin to the next, and how long it keeps skins alive. Launch builds a new
 * world for a test, and two listeners record every blend step and every change event. Because each
 * skin's grey is a tenth of its index, a recorded red value tells how far a blend has come. The
 * tests then drive the manager through level changes, direct calls and frames of a sixtieth of a
 * second.
 */
#include "skins/skins_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/level_manager.h"
#include "platform/log.h"
#include "platform/scene/world.h"
#include "skin_fixture.h"

namespace {

using namespace skin_test;
using Hypercasual::Core::SkinsManager;
using platform::Color;
using Process = SkinsManager::SkinChangeProcessType;

// A world with a level manager and a skins manager over `count` skins whose
// first colour tells them apart (skin i is grey i / 10).
class SkinsManagerTest : public ::testing::Test {
 protected:
  // May be called twice in one test, but the second call destroys the first world, so a reference
  // returned earlier must not be used after it. The stored level goes into the preferences before
  // the world exists, and the manager is fully set up before the first Frame, which picks the
  // starting skin.
  SkinsManager& Launch(int count, float lerpTime, int levelsPerSkin = 1, int storedLevel = 1) {
    // The old world goes first, while the skins and the catalogue its components point to still
    // exist.
    world.reset();
    lerps.clear();
    log.clear();
    auto prefs = std::make_shared<platform::PreferenceStore>();
    prefs->SetInt("Level", storedLevel);
    platform::WorldSettings settings;
    settings.preferences = prefs;
    world = std::make_unique<platform::World>(settings);
    catalogue = Catalogue({"Sky"}, {"Fog"});
    skins.clear();
    std::vector<platform::Handle<Skin>> handles;
    for (int i = 0; i < count; ++i) {
      const float grey = static_cast<float>(i) / 10;
      skins.push_back(Painted(*catalogue, {Color(grey, grey, grey, 1)}));
      skins.back()->SetName("skin" + std::to_string(i));
      handles.emplace_back(skins.back().get());
    }
    world->CreateObject("LevelManager").AddComponent<LevelManager>();
    auto& manager = world->CreateObject("SkinsManager").AddComponent<SkinsManager>();
    manager.SetSkinsTagManager(catalogue.get());
    manager.SetLerpTime(lerpTime);
    manager.SetLevelsPerSkin(levelsPerSkin);
    manager.SkinsInPlace() = handles;
    manager.OnLerpingSkinChange.Subscribe([this](Skin* s) {
      // Keeps the red channel of the first colour: halfway from skin 1 to skin 2 it reads 0.15. A
      // skin without colours records -1, which no grey can equal.
      lerps.push_back(s->Colors.empty() ? -1 : s->Colors[0].color.r);
      log.push_back("lerp");
    });
    manager.OnActiveSkinChange.Subscribe([this](Skin* s) { log.push_back("active:" + s->Name()); });
    return manager;
  }
  void Frame() { world->Frame(1.0f / 60); }

  std::unique_ptr<platform::World> world;
  std::unique_ptr<SkinsTagManager> catalogue;
  std::vector<std::unique_ptr<Skin>> skins;
  std::vector<float> lerps;
  std::vector<std::string> log;
};

// The expected index is (level - 1) / levelsPerSkin, rounded down, modulo the number of skins.
// With 2 skins and 3 levels a skin, level 7 gives 6 / 3 = 2, and 2 mod 2 = 0.
struct LevelCase {
  int skins, levelsPerSkin, level, expected;
};
// GoogleTest finds this overload by the argument's type and uses it to describe a failing case,
// where it would otherwise print raw bytes.
void PrintTo(const LevelCase& c, std::ostream* os) {
  *os << c.skins << " skins, " << c.levelsPerSkin << " a skin, level " << c.level;
}

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SkinForLevelTest : public SkinsManagerTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(SkinForLevelTest, CyclesEveryLevelsPerSkinLevels) {
  const LevelCase c = GetParam();
  SkinsManager& m = Launch(c.skins, 0, c.levelsPerSkin);
  EXPECT_EQ(m.GetSkinIndexForLevel(c.level), c.expected);
  EXPECT_EQ(m.GetSkinForLevel(c.level), skins[static_cast<std::size_t>(c.expected)].get());
}

INSTANTIATE_TEST_SUITE_P(Table, SkinForLevelTest,
                         ::testing::Values(LevelCase{4, 1, 1, 0}, LevelCase{4, 1, 5, 0}, LevelCase{4, 1, 4, 3},
                                           LevelCase{2, 3, 3, 0}, LevelCase{2, 3, 4, 1}, LevelCase{2, 3, 7, 0},
                                           LevelCase{3, 2, 6, 2}, LevelCase{3, 2, 7, 0}),
                         [](const ::testing::TestParamInfo<LevelCase>& param) {
                           // Test names must be unique and may hold only letters and digits here,
                           // so the inputs are joined into names like 4Skins1PerSkinLevel5.
                           const LevelCase& c = param.param;
                           return std::to_string(c.skins) + "Skins" + std::to_string(c.levelsPerSkin) + "PerSkinLevel" +
                                  std::to_string(c.level);
                         });

TEST_F(SkinsManagerTest, FirstFrameShowsTheStoredLevelsSkinWithoutAnimationAndFollowsLevelChanges) {
  // Level 3 with two levels a skin gives (3 - 1) / 2 = 1, so the game starts on skin 1.
  SkinsManager& m = Launch(3, 0, 2, 3);
  Frame();
  EXPECT_EQ(m.ActiveSkin(), skins[1].get());
  EXPECT_EQ(m.SelectedSkinIndex(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"active:skin1"})) << "no previous skin: no blend";
  log.clear();
  LevelManager::Instance()->SetLevel(5);
  EXPECT_EQ(m.ActiveSkin(), skins[2].get());
  EXPECT_EQ(log, (std::vector<std::string>{"lerp", "active:skin2"})) << "lerpTime 0: one blend, at 1";
  EXPECT_FLOAT_EQ(lerps.back(), 0.2f);
  log.clear();
  // Levels 5 and 6 both map to index 2. The manager does not skip a change to the skin already
  // shown, so listeners must expect repeats.
  LevelManager::Instance()->SetLevel(6);
  EXPECT_EQ(log, (std::vector<std::string>{"lerp", "active:skin2"})) << "the same skin changes again";
}

TEST_F(SkinsManagerTest, AnimatedChangeBlendsEveryFrameForLerpTime) {
  SkinsManager& m = Launch(2, 1.0f);
  Frame();
  lerps.clear();
  m.ChangeSkin(1);
  ASSERT_EQ(lerps.size(), 1u) << "the first step runs at once";
  EXPECT_EQ(lerps[0], 0.0f);
  // 90 frames are 1.5 seconds, well past the lerpTime of 1 second, so the animation has ended by
  // the checks.
  for (int i = 0; i < 90; ++i) Frame();
  // One immediate step plus about 60 frames gives 61. The range allows one either way, because the
  // rounding of the summed frame times decides which frame reaches the end.
  EXPECT_GE(lerps.size(), 60u);
  EXPECT_LE(lerps.size(), 62u);
  EXPECT_FLOAT_EQ(lerps.back(), 0.1f) << "the last step is at 1";
  ASSERT_NE(m.LerpingSkin(), nullptr) << "the last blend is kept";
  EXPECT_FLOAT_EQ(m.LerpingSkin()->Colors[0].color.r, 0.1f);
}

TEST_F(SkinsManagerTest, ANewChangeStopsTheRunningAnimation) {
  SkinsManager& m = Launch(3, 1.0f);
  Frame();
  m.ChangeSkin(1);
  // After 10 of 60 frames the blend from 0 to 0.1 stands near 0.017, clearly different from the
  // 0.1 of skin 1 where the next animation must start.
  for (int i = 0; i < 10; ++i) Frame();
  lerps.clear();
  m.ChangeSkin(2);
  EXPECT_EQ(lerps.size(), 1u);
  EXPECT_FLOAT_EQ(lerps[0], 0.1f) << "from the skin that was active, not the blend on screen";
  for (int i = 0; i < 120; ++i) Frame();
  for (float r : lerps) {
    // The old animation runs from 0 up to 0.1 and the new one from 0.1 to 0.2, so any value below
    // 0.1 would betray a leftover step.
    EXPECT_GE(r, 0.1f - 1e-6f) << "no step of the old animation toward skin 1";
  }
  EXPECT_FLOAT_EQ(lerps.back(), 0.2f);
}

TEST_F(SkinsManagerTest, AListenerMayChangeTheSkinDuringABlendStep) {
  SkinsManager& m = Launch(3, 1.0f);
  Frame();
  bool changed = false;
  std::vector<float> seenAfter;
  m.OnLerpingSkinChange.Subscribe([&](Skin*) {
    // ChangeSkin raises this same event at once for its first step, so without the flag the
    // listener would call itself without end.
    if (!changed) {
      changed = true;
      m.ChangeSkin(2);
    }
  });
  m.OnLerpingSkinChange.Subscribe([&](Skin* s) { seenAfter.push_back(s->Colors[0].color.r); });
  m.ChangeSkin(1);
  // The second listener must still be reached although the first one changed the skin in the
  // middle of the event.
  ASSERT_FALSE(seenAfter.empty());
  EXPECT_EQ(m.ActiveSkin(), skins[2].get());
}

TEST_F(SkinsManagerTest, SteppingWrapsAndAnEmptyListChangesNothing) {
  SkinsManager& m = Launch(3, 0);
  m.ChangeSkin(0);
  m.ChangeSkin(Process::Decremental);
  EXPECT_EQ(m.SelectedSkinIndex(), 2);
  EXPECT_EQ(m.ActiveSkin(), skins[2].get());
  m.ChangeSkin(Process::Incremental);
  EXPECT_EQ(m.ActiveSkin(), skins[0].get());
  for (int i = 0; i < 10; ++i) {
    // A random pick has no fixed result, so only the presence of a skin is checked.
    m.ChangeSkin(Process::Random);
    EXPECT_NE(m.ActiveSkin(), nullptr);
  }
  m.ChangeSkin(7);
  EXPECT_EQ(m.SelectedSkinIndex(), 1) << "index mod count";

  SkinsManager& empty = Launch(0, 0);
  Frame();
  EXPECT_EQ(empty.ActiveSkin(), nullptr);
  empty.ChangeSkin(Process::Incremental);
  EXPECT_EQ(empty.SelectedSkinIndex(), 1) << "the index still moves";
  EXPECT_EQ(empty.ActiveSkin(), nullptr);
  // Level 2 would normally raise events, so the silent log shows that nobody is listening.
  LevelManager::Instance()->SetLevel(2);
  EXPECT_TRUE(log.empty()) << "no skins at the first frame: no subscription";
}

TEST_F(SkinsManagerTest, AnIndexOutsideTheListWrapsIntoItFromEitherEnd) {
  SkinsManager& m = Launch(3, 0);
  // The remainder is moved into 0 to 2 for negative input: -4 leaves -1, which becomes 2. INT_MIN
  // leaves -2, which becomes 1; it is listed because negating it would overflow.
  const std::pair<int, int> cases[] = {{2, 2}, {3, 0}, {7, 1}, {-1, 2}, {-3, 0}, {-4, 2}, {INT_MIN, 1}, {INT_MAX, 1}};
  for (const auto& [index, expected] : cases) {
    m.ChangeSkin(index);
    EXPECT_EQ(m.SelectedSkinIndex(), expected) << "index " << index;
    EXPECT_EQ(m.ActiveSkin(), skins[static_cast<std::size_t>(expected)].get()) << "index " << index;
  }
}

TEST_F(SkinsManagerTest, ASkinMadeAtRunTimeLivesWhileListedShownOrAnimatedFrom) {
  SkinsManager& m = Launch(0, 1.0f);
  Frame();
  // Makes a pair whose red values differ by 0.05, so the last blend value tells which skin the
  // animation ended on.
  auto made = [this](float grey) {
    std::vector<std::unique_ptr<Skin>> list;
    list.push_back(Painted(*catalogue, {Color(grey, grey, grey, 1)}));
    list.push_back(Painted(*catalogue, {Color(grey + 0.05f, grey, grey, 1)}));
    return list;
  };
  m.AdoptSkins(made(0.5f));
  const platform::Handle<Skin> from = m.Skins()[0], to = m.Skins()[1];
  m.ChangeSkin(0);
  // Skin 0 appeared without a blend, as nothing was shown before it. This second change starts an
  // animation that needs both skins for the next second.
  m.ChangeSkin(1);
  Frame();
  // Replaces the whole list in mid-animation. Neither old skin is listed now, yet one is still the
  // blend's start and the other is the active skin, so both must survive.
  m.AdoptSkins(made(0.8f));
  const platform::Handle<Skin> replaced = m.Skins()[0], kept = m.Skins()[1];
  EXPECT_TRUE(from && to) << "animated from, and shown";
  for (int i = 0; i < 70; ++i) Frame();
  EXPECT_FLOAT_EQ(lerps.back(), 0.55f) << "the animation ran to its end";
  // Unused skins are released when skins are adopted, not when an animation ends. By now the blend
  // is over, so this call frees its start skin along with the entry it replaces.
  m.AdoptSkin(0, std::move(made(0.2f)[0]));
  EXPECT_FALSE(from) << "no longer animated from";
  EXPECT_FALSE(replaced) << "no longer listed";
  // One is still shown and the other still listed at index 1, and either reason is enough to keep
  // a skin.
  EXPECT_TRUE(to && kept);
  m.AdoptSkin(2, std::move(made(0.2f)[0]));
  EXPECT_EQ(m.Skins().size(), 2u) << "an index outside the list changes nothing";
}

TEST_F(SkinsManagerTest, AnAuthoredLevelsPerSkinBelowOneCountsAsOneWithAWarning) {
  // Opened before Launch so that no warning raised during the set-up is missed.
  platform::LogCapture capture;
  SkinsManager& m = Launch(3, 0, 0, 2);
  Frame();
  EXPECT_TRUE(capture.Contains(platform::LogLevel::Warning, "levelsPerSkin is 0"));
  EXPECT_EQ(m.ActiveSkin(), skins[1].get());
  // With one level a skin, level 0 gives index -1, which wraps to 2.
  EXPECT_EQ(m.GetSkinIndexForLevel(0), 2) << "a level below 1 wraps instead of indexing out of the list";
}

TEST_F(SkinsManagerTest, ALevelChangeAfterTheListWasEmptiedChangesNothing) {
  SkinsManager& m = Launch(2, 0);
  Frame();
  // The list had skins at the first frame, so the manager is subscribed and the level event does
  // reach it; it has to cope with the empty list itself.
  m.SkinsInPlace().clear();
  log.clear();
  LevelManager::Instance()->SetLevel(2);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(m.GetSkinForLevel(2), nullptr);
}

TEST_F(SkinsManagerTest, WritingSkinsSwitchesToTheFirst) {
  SkinsManager& m = Launch(2, 0);
  m.ChangeSkin(1);
  // Skin 1 was active at index 1. In the reversed list the same skin comes first, so the active
  // skin stays while the index drops to 0.
  std::vector<platform::Handle<Skin>> reversed{skins[1].get(), skins[0].get()};
  m.SetSkins(reversed);
  EXPECT_EQ(m.ActiveSkin(), skins[1].get());
  EXPECT_EQ(m.SelectedSkinIndex(), 0);
}

TEST_F(SkinsManagerTest, ASkinSetInTheSceneAnimatesToTheLevelsSkinAtStart) {
  SkinsManager& m = Launch(2, 0.5f);
  // Sets the active skin before the first frame, so the start has a skin to blend from: red begins
  // at skin 1's 0.1 and moves to the 0 of skin 0, which level 1 selects.
  m.SetActiveSkinField(skins[1].get());
  Frame();
  EXPECT_EQ(m.ActiveSkin(), skins[0].get());
  ASSERT_FALSE(lerps.empty());
  EXPECT_FLOAT_EQ(lerps[0], 0.1f);
  EXPECT_EQ(log.front(), "lerp") << "the first blend comes before the change event";
}

}  // namespace
