/*
 * Exercises the modifier components that sit beside a generation manager and decide when objects
 * are built or dropped. Launch creates a new world whose track object carries collector,
 * generator, provider and manager, with the test's own modifiers added last; the tests then drive
 * it through level manager calls, moves of the target and frames. Results are read from the
 * collector, whose order is the order of generation, and from handles that turn empty once an
 * object is destroyed. The fixture owns the templates and passes on plain pointers to them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/level_manager.h"
#include "core/target_manager.h"
#include "generation/collector.h"
#include "generation/collector_modifier.h"
#include "generation/default_generator.h"
#include "generation/default_provider.h"
#include "generation/generation_fixture.h"
#include "generation/generation_manager.h"
#include "generation/generation_manager_modifier.h"
#include "generation/level_generation_manager.h"
#include "generation/level_generator.h"
#include "generation/level_provider.h"
#include "platform/log.h"
#include "platform/scene/world.h"
#include "support/math_expect.h"

namespace {

using generation_test::FRAME;
using Hypercasual::Core::AmountGenerationModifier;
using Hypercasual::Core::CountBasedCollectorModifier;
using Hypercasual::Core::DefaultCollector;
using Hypercasual::Core::DefaultGenerator;
using Hypercasual::Core::DefaultProvider;
using Hypercasual::Core::DestructionGenerationManagerModifier;
using Hypercasual::Core::DistanceBasedCollectorModifier;
using Hypercasual::Core::EndlessGenerationManagerModifier;
using Hypercasual::Core::FinishObjectGenerationManagerModifier;
using Hypercasual::Core::SceneObjectHandle;
using Hypercasual::Core::StartObjectGenerationManagerModifier;
using Hypercasual::Core::TargetManager;
using test_support::VecNear;
using Names = std::vector<std::string>;

// A loaded scene with a level manager, a followed target and one track
// object carrying the piece chain; `modify` adds modifiers to the track
// before the scene goes live.
class ModifierTest : public ::testing::Test {
 protected:
  // A fresh world (run) each time.
  void Launch(const std::function<void(platform::SceneObject&)>& modify = {}) {
    // Without this reset the assignment below would construct the new world while the old one
    // still exists. Pointers that a test took from an earlier launch are dead from here on.
    world.reset();
    world = std::make_unique<platform::World>();
    world->LoadScene("Main", [&](platform::Scene& scene) {
      levelManager = &scene.CreateObject("LevelManager").AddComponent<LevelManager>();
      target = &scene.CreateObject("Player");
      scene.CreateObject("Targets").AddComponent<TargetManager>().SetTarget(target);
      track = &scene.CreateObject("Track");
      collector = &track->AddComponent<DefaultCollector>();
      generator = &track->AddComponent<DefaultGenerator>();
      generator->SetCollector(collector);
      provider = &track->AddComponent<DefaultProvider>();
      provider->pieces.emplace_back(piece.get());
      manager = &track->AddComponent<GenerationManager>();
      manager->SetProvider(provider);
      // Set on every launch, but plain Generate calls still give pieces alone; the amount
      // modifier's levels end with it.
      manager->SetFinishTemplate(finish.get());
      if (modify) modify(*track);
    });
  }

  // Lists the collected names from oldest to newest. An entry whose object was destroyed reads as
  // "absent", as its handle must not be dereferenced.
  Names Track() const {
    Names names;
    for (auto& h : collector->Collection()) names.push_back(h ? h->Name() : "absent");
    return names;
  }

  // Markers are offsets along z, so a piece advances the chain by 20, the finish by 5 and the
  // start object by 8. The templates are declared before the world and are therefore destroyed
  // after it.
  std::unique_ptr<platform::SceneObject> piece = generation_test::Track("Piece", {0, 0, 0}, {0, 0, 20});
  std::unique_ptr<platform::SceneObject> finish = generation_test::Track("Finish", {0, 0, 0}, {0, 0, 5});
  std::unique_ptr<platform::SceneObject> start = generation_test::Track("Start", {0, 0, 0}, {0, 0, 8});
  std::unique_ptr<platform::World> world;
  LevelManager* levelManager = nullptr;
  platform::SceneObject* target = nullptr;
  platform::SceneObject* track = nullptr;
  DefaultCollector* collector = nullptr;
  DefaultGenerator* generator = nullptr;
  DefaultProvider* provider = nullptr;
  GenerationManager* manager = nullptr;
};

TEST_F(ModifierTest, DistancesAreClampedToTheirReasonableRange) {
  Launch([](platform::SceneObject& t) {
    t.AddComponent<EndlessGenerationManagerModifier>();
    t.AddComponent<DistanceBasedCollectorModifier>();
  });
  auto* endless = track->GetComponent<EndlessGenerationManagerModifier>();
  auto* behind = track->GetComponent<DistanceBasedCollectorModifier>();
  // These are the defaults, read before anything sets them; the endless and distance tests further
  // down rely on 100 and 40.
  EXPECT_FLOAT_EQ(endless->Distance(), 100.0f);
  EXPECT_FLOAT_EQ(behind->Distance(), 40.0f);
  for (auto [in, out] :
       std::vector<std::pair<float, float>>{{-5, 0}, {20000, 10000}, {0, 0}, {10000, 10000}, {55.5f, 55.5f}}) {
    // Both modifiers keep a distance within 0 to 10000: -5 becomes 0 and 20000 becomes 10000,
    // while the limits themselves and 55.5 pass unchanged.
    endless->SetDistance(in);
    behind->SetDistance(in);
    EXPECT_FLOAT_EQ(endless->Distance(), out) << in;
    EXPECT_FLOAT_EQ(behind->Distance(), out) << in;
  }
}

TEST_F(ModifierTest, AmountModifierBuildsEachLevelWithItsStartAndFinish) {
  Launch([&](platform::SceneObject& t) {
    auto& amount = t.AddComponent<AmountGenerationModifier>();
    amount.NumberOfTemplates = 5;
    t.AddComponent<StartObjectGenerationManagerModifier>().SetTemplate(start.get());
  });
  // The first level is built while this frame runs and not during Launch, so the collector is read
  // after it.
  world->Frame(FRAME);
  EXPECT_EQ(Track(), (Names{"Start", "Piece", "Piece", "Piece", "Piece", "Piece", "Finish"}));
  // Start at the generator, 8 long, then pieces of 20.
  EXPECT_TRUE(VecNear(collector->Collection()[1]->GetTransform().Position(), {0, 0, 8}));
  // The start object's 8 plus five pieces of 20 put the finish at 108; the next level has no start
  // object and puts it at 100.
  EXPECT_TRUE(VecNear(collector->LastCollectedEntity()->GetTransform().Position(), {0, 0, 108}));
  SceneObjectHandle firstPiece = collector->Collection()[1];

  levelManager->StartLevel();
  levelManager->WinLevel();
  levelManager->CompleteLevel();
  world->Frame(FRAME);
  EXPECT_FALSE(firstPiece);
  // The next level starts again at the generator, without the start object.
  EXPECT_EQ(Track(), (Names{"Piece", "Piece", "Piece", "Piece", "Piece", "Finish"}));
  EXPECT_TRUE(VecNear(collector->FirstCollectedEntity()->GetTransform().Position(), {0, 0, 0}));
  EXPECT_TRUE(VecNear(collector->LastCollectedEntity()->GetTransform().Position(), {0, 0, 100}));
}

TEST_F(ModifierTest, NoTemplatesMeansALevelOfTheFinishingPieceOnly) {
  Launch([](platform::SceneObject& t) { t.AddComponent<AmountGenerationModifier>().NumberOfTemplates = 0; });
  world->Frame(FRAME);
  EXPECT_EQ(Track(), (Names{"Finish"}));
  // Completing clears the old finish from the list before the new one is added, so the list holds
  // one entry again without a frame in between.
  levelManager->CompleteLevel();
  EXPECT_EQ(Track(), (Names{"Finish"}));
}

TEST_F(ModifierTest, AmountModifierBesideAnotherKindOfManagerReportsTheMissingStep) {
  auto level = generation_test::Piece("Level");
  Hypercasual::Core::LevelSelectorAdapter adapter;
  world = std::make_unique<platform::World>();
  world->LoadScene("Main", [&](platform::Scene& scene) {
    levelManager = &scene.CreateObject("LevelManager").AddComponent<LevelManager>();
    platform::SceneObject& chain = scene.CreateObject("Levels");
    auto& levels = chain.AddComponent<Hypercasual::Core::LevelProvider>();
    levels.selector = &adapter;
    levels.levels.emplace_back(level.get());
    collector = &chain.AddComponent<DefaultCollector>();
    chain.AddComponent<Hypercasual::Core::LevelGenerator>().SetCollector(collector);
    chain.AddComponent<LevelGenerationManager>().SetProvider(&levels);
    chain.AddComponent<AmountGenerationModifier>().NumberOfTemplates = 2;
  });
  // Opened after loading and before the frame, because the error is logged while the frame runs.
  platform::LogCapture log;
  world->Frame(FRAME);
  // Two collected levels show that generation still took place; the missing step is reported in
  // the log and does not throw.
  EXPECT_EQ(collector->Collection().size(), 2u);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "needs a piece GenerationManager"));
}

TEST_F(ModifierTest, AStartModifierSetNotToGenerateGeneratesNothingByItself) {
  Launch([&](platform::SceneObject& t) {
    auto& startObject = t.AddComponent<StartObjectGenerationManagerModifier>();
    startObject.SetTemplate(start.get());
    // Author sets the flag by its field name, the way scene data would, before the scene goes
    // live.
    generation_test::Author(startObject, {{"_generateAutomatically", false}});
  });
  manager->Generate(2);
  EXPECT_EQ(Track(), (Names{"Piece", "Piece"}));
  // An explicit call still works with the flag off. The start object lands at the end of the list,
  // since the collector follows the order of calls and not the role of the object.
  track->GetComponent<StartObjectGenerationManagerModifier>()->Generate();
  EXPECT_EQ(Track(), (Names{"Piece", "Piece", "Start"}));
}

TEST_F(ModifierTest, ObjectModifiersClearWhatTheyGenerated) {
  Launch([&](platform::SceneObject& t) {
    t.AddComponent<FinishObjectGenerationManagerModifier>().SetTemplate(finish.get());
  });
  auto* finishObject = track->GetComponent<FinishObjectGenerationManagerModifier>();
  manager->Generate();
  finishObject->Generate();
  manager->Generate();
  EXPECT_EQ(Track(), (Names{"Piece", "Finish", "Piece"}));
  // Removes the object this modifier made and nothing else. It sits between two pieces, so
  // clearing from either end of the list would take the wrong one.
  finishObject->Clear();
  EXPECT_EQ(Track(), (Names{"Piece", "Piece"}));
  world->Frame(FRAME);
  // Once the frame has destroyed the object the modifier reports null, not a stale pointer.
  EXPECT_EQ(finishObject->GeneratedObject(), nullptr);
}

TEST_F(ModifierTest, DestroyingTheManagersObjectClearsWhatItGenerated) {
  for (bool clear : {true, false}) {
    SCOPED_TRACE(clear ? "clear" : "keep");
    Launch([&](platform::SceneObject& t) {
      generation_test::Author(t.AddComponent<DestructionGenerationManagerModifier>(), {{"_clear", clear}});
    });
    manager->Generate(3);
    // A copy, because the collector is destroyed together with the track below, while the handles
    // are still needed afterwards.
    std::vector<SceneObjectHandle> pieces = collector->Collection();
    // Keep the pieces apart from the generator's own root, which goes with the generator.
    platform::SceneObject& holder = world->CreateObject("Holder");
    for (auto& p : pieces) p->SetParent(&holder);
    world->Destroy(*track);
    world->Frame(FRAME);
    // With _clear set the handles are empty after the frame; without it the pieces live on under
    // the holder.
    for (auto& p : pieces) EXPECT_EQ(static_cast<bool>(p), !clear);
  }
}

TEST_F(ModifierTest, EndlessModifierKeepsTheEndDistanceAheadOfTheTarget) {
  Launch([](platform::SceneObject& t) { t.AddComponent<EndlessGenerationManagerModifier>(); });
  world->Frame(FRAME);
  // From the origin to at least 100 ahead: five pieces of 20 reach exactly 100.
  EXPECT_EQ(collector->Collection().size(), 5u);
  EXPECT_TRUE(VecNear(manager->EndPoint().Position(), {0, 0, 100}));
  // The end lies exactly 100 ahead, which is enough, so a second frame adds nothing.
  world->Frame(FRAME);
  EXPECT_EQ(collector->Collection().size(), 5u);
  // With the target at 1 the end is 99 ahead, short of 100, so one more piece is built and the end
  // moves to 120.
  target->GetTransform().SetPosition({0, 0, 1});
  world->Frame(FRAME);
  EXPECT_EQ(collector->Collection().size(), 6u);
}

TEST_F(ModifierTest, AFinishObjectStopsEndlessGenerationForGood) {
  Launch([&](platform::SceneObject& t) {
    t.AddComponent<EndlessGenerationManagerModifier>();
    t.AddComponent<FinishObjectGenerationManagerModifier>().SetTemplate(finish.get());
  });
  world->Frame(FRAME);
  track->GetComponent<FinishObjectGenerationManagerModifier>()->Generate();
  // Generating the finish switches the endless modifier off at once. Pieces and finish reach 105,
  // so the target at 500 is far past the end, and the finish still stays last.
  EXPECT_FALSE(track->GetComponent<EndlessGenerationManagerModifier>()->Enabled());
  target->GetTransform().SetPosition({0, 0, 500});
  world->Frame(FRAME);
  EXPECT_EQ(Track().back(), "Finish");
}

TEST_F(ModifierTest, EndlessGenerationThatCannotAdvanceIsBoundedPerFrame) {
  struct Case {
    const char* what;
    glm::vec3 ending;
    std::size_t perFrame;
  };
  // A piece of no length does not move the end, so the modifier gives up after one piece per
  // frame. A step of 0.001 does move it, but 100 ahead would take 100000 pieces, so the cap per
  // frame ends the loop.
  for (const Case& c : {Case{"no markers", {0, 0, 0}, 1},
                        Case{"a crawl", {0, 0, 0.001f}, EndlessGenerationManagerModifier::MAX_GENERATIONS_PER_FRAME}}) {
    SCOPED_TRACE(c.what);
    // Replaced before Launch, which hands the new template's pointer to the provider.
    piece = generation_test::Track("Piece", {0, 0, 0}, c.ending);
    Launch([](platform::SceneObject& t) { t.AddComponent<EndlessGenerationManagerModifier>(); });
    platform::LogCapture log;
    world->Frame(FRAME);
    EXPECT_EQ(collector->Collection().size(), c.perFrame);
    world->Frame(FRAME);
    EXPECT_EQ(collector->Collection().size(), 2 * c.perFrame);
    // One warning covers both frames, so a track that cannot advance does not fill the log.
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1);
  }
}

TEST_F(ModifierTest, CountModifierDropsTheOldestBeyondItsMaximum) {
  for (std::size_t made : {33u, 30u}) {
    SCOPED_TRACE(made);
    Launch([](platform::SceneObject& t) { t.AddComponent<CountBasedCollectorModifier>(); });
    manager->Generate(static_cast<int>(made));
    // Copied before the frame trims the collector, so that the fate of dropped entries can be
    // checked too.
    std::vector<SceneObjectHandle> all = collector->Collection();
    world->Frame(FRAME);
    EXPECT_EQ(collector->Collection().size(), 30u);
    // Of 33 pieces, entries 0 to 2 are destroyed and 3 to 32 stay; of 30 none goes. The
    // subtraction is unsigned, so the counts tried here must not be below 30.
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(static_cast<bool>(all[i]), i >= made - 30) << i;
  }
}

TEST_F(ModifierTest, DistanceModifierDropsWhatIsFurtherBehindThanItsDistance) {
  Launch([](platform::SceneObject& t) { t.AddComponent<DistanceBasedCollectorModifier>(); });
  manager->Generate(5);  // pivots at 0, 20, 40, 60, 80
  target->GetTransform().SetPosition({0, 0, 60});
  world->Frame(FRAME);
  // 60 away is dropped; exactly 40 away stays.
  EXPECT_EQ(collector->Collection().size(), 4u);
  EXPECT_TRUE(VecNear(collector->FirstCollectedEntity()->GetTransform().Position(), {0, 0, 20}));
  // The piece at 20 is now 41 behind and goes, while the one at 40 is 21 behind and stays.
  target->GetTransform().SetPosition({0, 0, 61});
  world->Frame(FRAME);
  EXPECT_EQ(collector->Collection().size(), 3u);
  EXPECT_TRUE(VecNear(collector->FirstCollectedEntity()->GetTransform().Position(), {0, 0, 40}));

  // An entry destroyed by something else holds back the ones behind it.
  world->Destroy(*collector->FirstCollectedEntity());
  // Lets the destruction take effect, so that the first entry is absent when the distances are
  // next checked.
  world->Frame(FRAME);
  // The pieces at 60 and 80 are now 440 and 420 behind, far beyond 40. They stay all the same,
  // because trimming works from the front and does not get past the absent entry.
  target->GetTransform().SetPosition({0, 0, 500});
  world->Frame(FRAME);
  EXPECT_EQ(collector->Collection().size(), 3u);
}

}  // namespace
