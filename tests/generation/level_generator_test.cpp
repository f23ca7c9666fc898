/*
 * Covers how levels are measured, built, chained in space and cleared. The first tests check how a
 * DoublePointInterval finds the two end points of an object; the others run a scene in which level
 * manager calls lead the generation manager to take a template from the provider and the generator
 * to place a copy where the level before it ended. Two records result: the generator files levels
 * by number, while the collector keeps references in order until it is cleared itself. Destroyed
 * objects go at the end of a frame, so tests hold handles and run a frame before expecting them to
 * be empty.
 */
#include "generation/level_generator.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/level_info.h"
#include "core/level_manager.h"
#include "core/score_manager.h"
#include "generation/default_generator.h"
#include "generation/default_provider.h"
#include "generation/double_point_interval.h"
#include "generation/generation_fixture.h"
#include "generation/generation_manager.h"
#include "generation/generation_manager_modifier.h"
#include "generation/level_controller.h"
#include "generation/level_generation_manager.h"
#include "generation/level_provider.h"
#include "platform/log.h"
#include "platform/not_implemented.h"
#include "platform/scene/time.h"
#include "platform/scene/world.h"
#include "support/math_expect.h"

namespace {

using generation_test::FRAME;
using Hypercasual::Core::DefaultCollector;
using Hypercasual::Core::DoublePointInterval;
using Hypercasual::Core::DoublePointIntervalComponent;
using Hypercasual::Core::LevelGenerator;
using Hypercasual::Core::LevelProvider;
using Hypercasual::Core::LevelSelectorAdapter;
using Hypercasual::Core::SceneObjectHandle;
using test_support::VecNear;
using State = LevelManager::LevelStateType;

TEST(DoublePointIntervalTest, MarkersAreFoundByTrimmedCaseFreeNames) {
  struct Case {
    const char* what;
    std::vector<std::string> children;
    const char* beginning;  // child name, or "" for the pivot
    const char* ending;
  };
  // Where several children match, their order decides and not the spelling: start comes after
  // BEGINNING and ending after end, so the later ones are taken. Begin and Ends are near misses
  // and match nothing. A side without a match falls back to the pivot, independently of the other
  // side.
  const std::vector<Case> cases = {
      {"spaces and case", {"Mesh", " Start ", "END"}, " Start ", "END"},
      {"default names", {"Beginning", "Ending"}, "Beginning", "Ending"},
      {"later child wins", {"end", "ending", "BEGINNING", "start"}, "start", "ending"},
      {"no markers", {"Mesh", "Begin", "Ends"}, "", ""},
      {"only an ending", {"\tEnd\n"}, "", "\tEnd\n"},
  };
  platform::World world;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::SceneObject& pivot = world.CreateObject("Pivot");
    for (const std::string& name : c.children) pivot.CreateChild(name);
    DoublePointInterval interval(pivot);
    // An empty string stands for the pivot itself. Otherwise the child's name is given as stored,
    // with its spaces and case, so the test can tell which child was taken.
    auto nameOf = [&](const SceneObjectHandle& point) { return point.Get() == &pivot ? std::string() : point->Name(); };
    EXPECT_EQ(interval.Pivot.Get(), &pivot);
    EXPECT_EQ(nameOf(interval.Beginning), c.beginning);
    EXPECT_EQ(nameOf(interval.Ending), c.ending);
  }
}

TEST(DoublePointIntervalTest, AStatedIntervalIsKeptAndAPointSetBeforeTheScanIsReplaced) {
  platform::World world;
  platform::SceneObject& pivot = world.CreateObject("Pivot");
  platform::SceneObject& a = pivot.CreateChild("A");
  platform::SceneObject& b = pivot.CreateChild("B");
  platform::SceneObject& start = pivot.CreateChild("start");
  a.GetTransform().SetLocalPosition({0, 0, -3});
  b.GetTransform().SetLocalPosition({0, 4, 0});

  // The child named start would win a scan, so finding A here shows that stating both points
  // leaves the scan out.
  DoublePointInterval stated(pivot, a, b);
  EXPECT_EQ(stated.Beginning.Get(), &a);
  EXPECT_TRUE(VecNear(stated.VectorFromBeginningToPivot(), {0, 0, 3}));
  EXPECT_TRUE(VecNear(stated.VectorFromPivotToEnding(), {0, 4, 0}));
  // From (0, 0, -3) to (0, 4, 0) is 5 in a straight line, not the 7 of the way through the pivot.
  EXPECT_FLOAT_EQ(stated.Distance(), 5.0f);

  DoublePointInterval half;
  half.Pivot = &pivot;
  half.Beginning = &a;
  // Runs the scan, which replaces A by the child start. No child matches an ending, so that point
  // becomes the pivot.
  half.Initialize();
  EXPECT_EQ(half.Beginning.Get(), &start);
  EXPECT_EQ(half.Ending.Get(), &pivot);
}

// The main scene of the level chain: a level manager, a score manager, the
// level generation manager (provider, generator, collector) and the level controller.
class LevelChainTest : public ::testing::Test {
 protected:
  // A fresh world (run) each time.
  void Launch(bool nonRandomProgression = false) {
    // References and pointers taken from the previous run end here; the scene loaded below fills
    // the fields again.
    world.reset();
    world = std::make_unique<platform::World>();
    world->LoadScene("Main", [&](platform::Scene& scene) {
      levelManager = &scene.CreateObject("LevelManager").AddComponent<LevelManager>();
      score = &scene.CreateObject("ScoreManager").AddComponent<ScoreManager>();
      platform::SceneObject& chain = scene.CreateObject("LevelGeneration");
      provider = &chain.AddComponent<LevelProvider>();
      provider->selector = &adapter;
      // Copies the pointers as they are now, so a test has to add its templates before it calls
      // Launch.
      for (auto& t : templates) provider->levels.emplace_back(t.get());
      provider->nonRandomProgression = nonRandomProgression;
      collector = &chain.AddComponent<DefaultCollector>();
      generator = &chain.AddComponent<LevelGenerator>();
      generator->SetCollector(collector);
      manager = &chain.AddComponent<LevelGenerationManager>();
      manager->SetProvider(provider);
      scene.CreateObject("LevelController").AddComponent<LevelController>();
    });
  }
  // Runs the first frame: the level manager's init builds level 1.
  void FirstFrame() { world->Frame(FRAME); }

  // Dereferences the handle, so a current level has to exist, which is why tests run FirstFrame
  // before using it. The reference is good until that level is destroyed.
  platform::SceneObject& Current() { return *manager->GetLevel(); }

  std::vector<std::unique_ptr<platform::SceneObject>> templates;
  std::unique_ptr<platform::World> world;
  LevelSelectorAdapter adapter;
  LevelManager* levelManager = nullptr;
  ScoreManager* score = nullptr;
  LevelProvider* provider = nullptr;
  DefaultCollector* collector = nullptr;
  LevelGenerator* generator = nullptr;
  LevelGenerationManager* manager = nullptr;
};

TEST_F(LevelChainTest, TheFirstLevelStaysAtItsStoredPlaceAndCarriesItsLevelNumber) {
  templates.push_back(generation_test::Piece("A", {3, 1, -2}));
  templates.front()->GetTransform().SetLocalEulerAngles({0, 90, 0});
  Launch();
  EXPECT_EQ(LevelGenerationManager::Instance(), manager);
  FirstFrame();
  platform::SceneObject& level = Current();
  EXPECT_EQ(level.Name(), "A");
  EXPECT_EQ(level.Parent(), nullptr);
  // There is no earlier level to continue from, so the template's own position and rotation are
  // kept.
  EXPECT_TRUE(VecNear(level.GetTransform().Position(), {3, 1, -2}));
  EXPECT_TRUE(VecNear(level.GetTransform().EulerAngles(), {0, 90, 0}, 1e-3f));
  ASSERT_NE(level.GetComponent<LevelInfo>(), nullptr);
  EXPECT_EQ(level.GetComponent<LevelInfo>()->Level(), 1);
  EXPECT_EQ(manager->GetLevel<LevelInfo>(), level.GetComponent<LevelInfo>());
  EXPECT_EQ(collector->Collection().size(), 1u);
  // This template has no Ending marker, so the level ends at its pivot and the end point is the
  // level's own transform.
  EXPECT_EQ(&manager->EndPoint(), &level.GetTransform());
}

TEST_F(LevelChainTest, EachLevelBeginsWhereThePreviousOneEnded) {
  struct Case {
    const char* what;
    glm::vec3 firstPivot;
    std::optional<glm::vec3> firstEnding;    // offset from the first level's pivot
    std::optional<glm::vec3> nextBeginning;  // offset from the next level's pivot
    glm::vec3 nextStored;
    glm::vec3 expected;
  };
  // The next pivot is the previous ending minus the next level's beginning offset. In the first
  // case that is 120 - (-10) = 130; in the second the offset of 2 in x also gives -2, and the
  // stored 50, 5, 5 plays no part. A missing marker counts as an offset of zero, so in the last
  // case the next level lands on the first one's pivot at 3, 0, 7.
  const std::vector<Case> cases = {
      {"beginning 10 behind the pivot", {0, 0, 0}, glm::vec3(0, 0, 120), glm::vec3(0, 0, -10), {0, 0, 0}, {0, 0, 130}},
      {"the stored place does not count",
       {0, 0, 0},
       glm::vec3(0, 0, 120),
       glm::vec3(2, 0, -10),
       {50, 5, 5},
       {-2, 0, 130}},
      {"next without markers", {0, 0, 0}, glm::vec3(0, 0, 120), std::nullopt, {7, 7, 7}, {0, 0, 120}},
      {"neither with markers", {3, 0, 7}, std::nullopt, std::nullopt, {50, 0, 50}, {3, 0, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    templates.clear();
    // A null pointer tells Piece to create no marker child, so an empty optional becomes a
    // template without that marker.
    templates.push_back(
        generation_test::Piece("First", c.firstPivot, nullptr, c.firstEnding ? &*c.firstEnding : nullptr));
    templates.push_back(generation_test::Piece("Next", c.nextStored, c.nextBeginning ? &*c.nextBeginning : nullptr));
    Launch();
    FirstFrame();
    platform::SceneObject* first = &Current();
    levelManager->StartLevel();
    levelManager->WinLevel();
    levelManager->CompleteLevel();
    EXPECT_EQ(levelManager->Level(), 2);
    // The manager already gives the second level here, although no frame has run since
    // CompleteLevel.
    platform::SceneObject& next = Current();
    EXPECT_EQ(next.Name(), "Next");
    EXPECT_TRUE(VecNear(next.GetTransform().Position(), c.expected));
    // The old level goes at the end of the frame.
    SceneObjectHandle old(first);
    EXPECT_TRUE(old);
    world->Frame(FRAME);
    EXPECT_FALSE(old);
    // The whole entry for number 1 is gone, so the answer is null and not an empty list.
    EXPECT_EQ(manager->GetLevels(1), nullptr);
  }
}

TEST_F(LevelChainTest, AStatedIntervalIsUsedWithoutLookingForMarkers) {
  templates.push_back(generation_test::Track("First", {0, 0, 0}, {0, 0, 50}));
  auto next = platform::SceneObject::CreateTemplate("Next");
  platform::SceneObject& from = next->CreateChild("From");
  from.GetTransform().SetLocalPosition({0, 0, -4});
  next->CreateChild("Beginning").GetTransform().SetLocalPosition({0, 0, -30});  // not used
  platform::SceneObject& to = next->CreateChild("To");
  next->AddComponent<DoublePointIntervalComponent>().SetInterval(DoublePointInterval(*next, from, to));
  templates.push_back(std::move(next));
  Launch();
  FirstFrame();
  levelManager->GoToNextLevelImmediate();
  levelManager->CompleteLevel();
  platform::SceneObject& level = Current();
  // The first level ends at 50 and From lies at -4, so the pivot goes to 50 - (-4) = 54. The child
  // named Beginning would have given 80.
  EXPECT_TRUE(VecNear(level.GetTransform().Position(), {0, 0, 54}));
  // The stated points were re-pointed into the copy.
  EXPECT_EQ(generator->LastGeneratedEntity()->Beginning.Get(), level.Find("From"));
}

TEST_F(LevelChainTest, LevelsAreFiledByNumberAndClearedByNumber) {
  templates.push_back(generation_test::Piece("A"));
  Launch();
  FirstFrame();
  // Drops level 1 from the generator so that the numbers below start from empty entries. The
  // collector still holds its reference, which counts towards the total at the end.
  generator->Clear();
  SceneObjectHandle three = manager->GenerateLevel(3);
  // A second build of the same number is added to that number's list and replaces nothing;
  // GetLevel goes on giving the one built first.
  SceneObjectHandle threeAgain = generator->Generate(manager->GetTemplate(3), 3);
  SceneObjectHandle five = manager->GenerateLevel(5);
  ASSERT_TRUE(three && threeAgain && five);
  EXPECT_EQ(three->GetComponent<LevelInfo>()->Level(), 3);
  EXPECT_EQ(manager->GetLevels(3)->size(), 2u);
  EXPECT_EQ(manager->GetLevel(3), three);

  EXPECT_FALSE(manager->GetLevel(7));
  EXPECT_EQ(manager->GetLevel<LevelInfo>(7), nullptr);
  EXPECT_FALSE(generator->ClearFirst(7));

  EXPECT_TRUE(generator->ClearFirst(3));
  EXPECT_EQ(manager->GetLevel(3), threeAgain);
  EXPECT_TRUE(generator->ClearFirst(3));
  // Emptied, the entry stays; there is nothing more to clear and no first object.
  ASSERT_NE(manager->GetLevels(3), nullptr);
  EXPECT_TRUE(manager->GetLevels(3)->empty());
  EXPECT_FALSE(generator->ClearFirst(3));
  EXPECT_FALSE(manager->GetLevel(3));

  // The int argument means a level number. Unlike ClearFirst, this removes the entry itself, so
  // GetLevels gives null and not an empty list.
  manager->Clear(5);
  EXPECT_EQ(manager->GetLevels(5), nullptr);
  world->Frame(FRAME);
  EXPECT_FALSE(three);
  EXPECT_FALSE(threeAgain);
  EXPECT_FALSE(five);
  // The collector is never cleared by the level chain: it keeps the absent references.
  EXPECT_EQ(collector->Collection().size(), 4u);
  EXPECT_FALSE(collector->LastCollectedEntity());
  // With no live level left, the end point falls back to the manager's own transform.
  EXPECT_EQ(&manager->EndPoint(), &manager->GetTransform());
}

// Each level once left an entry behind for ever (memory grew with every level played).
TEST_F(LevelChainTest, LevelsWhoseObjectsAreGoneAreForgottenAtTheNextBuild) {
  templates.push_back(generation_test::Piece("A"));
  Launch();
  FirstFrame();
  generator->Clear();
  for (int level = 1; level <= 50; ++level) {
    ASSERT_TRUE(manager->GenerateLevel(level));
    // Destroys the level through the collector, without telling the generator, whose entry is left
    // with an absent handle.
    collector->Clear();
    world->Frame(FRAME);
  }
  // Building is the step that drops dead entries, so it takes this extra build to remove the one
  // for level 50.
  ASSERT_TRUE(manager->GenerateLevel(51));
  for (int level = 1; level <= 50; ++level) EXPECT_EQ(manager->GetLevels(level), nullptr) << level;
  ASSERT_NE(manager->GetLevels(51), nullptr);
  EXPECT_EQ(manager->GetLevels(51)->size(), 1u);
}

TEST_F(LevelChainTest, ALevelBuiltAfterThePreviousOneIsGoneContinuesFromItsRememberedEnd) {
  templates.push_back(generation_test::Track("A", {0, 0, 0}, {0, 0, 40}));
  Launch();
  FirstFrame();
  generator->Clear();
  world->Frame(FRAME);
  // Level 1 and its markers were destroyed in the frame before, so the 40 cannot be read from the
  // object any more and has to come from what the generator remembered.
  SceneObjectHandle two = manager->GenerateLevel(2);
  EXPECT_TRUE(VecNear(two->GetTransform().Position(), {0, 0, 40}));
}

TEST_F(LevelChainTest, EndPointIsTheLastLevelWhileItExists) {
  templates.push_back(generation_test::Piece("A", {0, 0, 9}));
  Launch();
  // Nothing has been built before the first frame, so the manager's own transform stands in.
  EXPECT_EQ(&manager->EndPoint(), &manager->GetTransform());
  FirstFrame();
  EXPECT_EQ(&manager->EndPoint(), &Current().GetTransform());
  generator->Clear();
  world->Frame(FRAME);
  EXPECT_EQ(&manager->EndPoint(), &manager->GetTransform());
}

TEST_F(LevelChainTest, CompletingALostLevelResetsTheScoreBeforeClearing) {
  struct Case {
    bool win;
    int scoreAfter;
  };
  for (Case c : {Case{true, 12}, Case{false, 0}}) {
    SCOPED_TRACE(c.win ? "won" : "lost");
    templates.clear();
    templates.push_back(generation_test::Piece("A"));
    Launch();
    FirstFrame();
    score->SetScore(12);
    bool levelStillFiledAtReset = false;
    int resets = 0;
    // Subscribed after the score was set to 12, so that change is not counted. The handler notes
    // whether the level is still filed at the moment of the reset, which fixes the order: score
    // first, clearing second.
    score->OnScoreChange.Subscribe([&] {
      ++resets;
      levelStillFiledAtReset = manager->GetLevels(levelManager->Level()) != nullptr;
    });
    levelManager->StartLevel();
    if (c.win) {
      levelManager->WinLevel();
    } else {
      levelManager->LoseLevel();
    }
    levelManager->CompleteLevel();
    EXPECT_EQ(score->Score(), c.scoreAfter);
    EXPECT_EQ(resets, c.win ? 0 : 1);
    // Checked for the loss alone, since after a win the score does not change and the handler
    // never runs.
    if (!c.win) {
      EXPECT_TRUE(levelStillFiledAtReset);
    }
  }
}

TEST_F(LevelChainTest, ProgressIsResetOnEveryLevelInit) {
  templates.push_back(generation_test::Piece("A"));
  Launch();
  FirstFrame();
  levelManager->SetProgress(0.7f);
  // No start, win or loss comes first; the init that follows a completion is enough to bring 0.7
  // back to 0.
  levelManager->CompleteLevel();
  EXPECT_FLOAT_EQ(levelManager->Progress(), 0.0f);
}

TEST_F(LevelChainTest, DelayedClearsWaitScaledGameTime) {
  templates.push_back(generation_test::Piece("A"));
  Launch();
  FirstFrame();
  SceneObjectHandle level(&Current());

  world->SetTimeScale(0);
  // The float argument selects the delayed clear. An int, as in Clear(5), would mean a level
  // number and act at once.
  manager->Clear(2.5f);
  // With the time scale at 0 no game time passes, so five seconds of running do not use up any of
  // the delay.
  world->RunFor(5.0f);
  EXPECT_TRUE(level);

  world->SetTimeScale(1);
  // This uses 2.3 of the 2.5 seconds and the next run brings the total to 2.6, so each check keeps
  // a margin of several frames around the moment of clearing.
  world->RunFor(2.3f);
  EXPECT_TRUE(level);
  world->RunFor(0.3f);
  EXPECT_FALSE(level);
}

TEST_F(LevelChainTest, ADelayedClearFirstTakesTheLevelCurrentWhenItFires) {
  templates.push_back(generation_test::Piece("A"));
  Launch();
  SceneObjectHandle three = manager->GenerateLevel(3);
  SceneObjectHandle four = manager->GenerateLevel(4);
  SceneObjectHandle fourLater = manager->GenerateLevel(4);
  levelManager->SetLevel(3);
  // Given no number, this call looks up the current level when the delay ends, not now. That is 3
  // at this point but 4 by then, so this call and the next take one copy of level 4 each, and
  // level 3 stays.
  manager->ClearFirst(2.0f);
  manager->ClearFirst(2.0f, 4);
  levelManager->SetLevel(4);
  world->RunFor(2.1f);
  EXPECT_TRUE(three);
  EXPECT_FALSE(four);
  EXPECT_FALSE(fourLater);
}

TEST_F(LevelChainTest, GenerationThroughTheManagerInterface) {
  templates.push_back(generation_test::Piece("A"));
  templates.push_back(generation_test::Piece("B"));
  Launch();
  // The calls below go through the interface, so its overloads for a count, for no argument and
  // for an object are the ones tested.
  Hypercasual::Core::IGenerationManager& any = *manager;
  std::vector<std::string> calls;
  manager->OnBeforeGenerate().Subscribe(
      [&] { calls.push_back("before 1, asked " + std::to_string(provider->Map().size())); });
  manager->OnBeforeGenerate().Subscribe([&] { calls.push_back("before 2"); });
  manager->OnGenerate().Subscribe([&](SceneObjectHandle made) { calls.push_back("made " + made->Name()); });

  // A count of zero or less does nothing at all; not even the handlers for the moment before
  // generation run.
  any.Generate(0);
  any.Generate(-3);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(collector->Collection().empty());

  // The first handler records the size of the provider's map while it runs. Seeing 0 shows that
  // the handlers come before the provider is asked for a template.
  any.Generate();
  EXPECT_EQ(calls, (std::vector<std::string>{"before 1, asked 0", "before 2", "made A"}));
  EXPECT_EQ(collector->Collection().size(), 1u);

  calls.clear();
  // A template passed in is used directly: the map size is 1 here and still 1 at the next call, so
  // the provider was not asked.
  platform::Handle<platform::Object> made = any.Generate(templates[1].get());
  EXPECT_EQ(calls, (std::vector<std::string>{"before 1, asked 1", "before 2", "made B"}));
  ASSERT_TRUE(made);
  EXPECT_EQ(made.Get(), collector->LastCollectedEntity().Get());

  calls.clear();
  // The manager is a component and not a scene object, so it is refused. The handlers have already
  // run by then, but nothing is built or collected.
  EXPECT_THROW(any.Generate(manager), std::invalid_argument);
  EXPECT_EQ(calls, (std::vector<std::string>{"before 1, asked 1", "before 2"}));
  EXPECT_EQ(collector->Collection().size(), 2u);
  EXPECT_THROW(generator->ResetPosition(), platform::NotImplementedError);
}

TEST_F(LevelChainTest, ASecondManagerLeavesTheFirstOneInCharge) {
  templates.push_back(generation_test::Piece("A"));
  templates.push_back(generation_test::Piece("B"));
  Launch();
  LevelGenerationManager* second = nullptr;
  world->LoadScene(
      "Other",
      [&](platform::Scene& scene) {
        platform::SceneObject& chain = scene.CreateObject("LevelGeneration2");
        auto& otherProvider = chain.AddComponent<LevelProvider>();
        otherProvider.selector = &adapter;
        otherProvider.levels.emplace_back(templates[1].get());
        chain.AddComponent<LevelGenerator>();
        second = &chain.AddComponent<LevelGenerationManager>();
        second->SetProvider(&otherProvider);
      },
      platform::LoadMode::Additive);
  // The second manager's whole object is removed in the next frame, after which the plain pointer
  // is stale; the handle can still be asked.
  SceneObjectHandle secondObject(&second->Owner());
  EXPECT_EQ(LevelGenerationManager::Instance(), manager);
  world->Frame(FRAME);
  EXPECT_FALSE(secondObject);
  // The shared selector asset still selects for the first manager's catalogue.
  EXPECT_EQ(manager->GetTemplate(1)->Name(), "A");
  // The second provider lists B alone, so getting A for level 1 and B for level 2 shows that the
  // selector was not taken over by it.
  EXPECT_EQ(manager->GetTemplate(2)->Name(), "B");
}

// Twelve levels played through the level controller, wins and losses, with
// one template that carries a piece chain of its own.
TEST_F(LevelChainTest, TwelveLevelsChainInSpaceAndLeaveNothingBehind) {
  auto piece = generation_test::Track("Piece", {0, 0, 0}, {0, 0, 6});
  auto finish = generation_test::Track("Finish", {0, 0, 0}, {0, 0, 2});
  templates.push_back(generation_test::Track("A", {0, 0, -5}, {0, 0, 60}));
  // This ending also moves 1 in x, so the chain drifts sideways and the comparison is not confined
  // to z.
  templates.push_back(generation_test::Track("B", {0, 0, 0}, {1, 0, 80}));
  templates.push_back(generation_test::Track("C", {0, 0, -2}, {0, 0, 45}));
  {
    // The piece chain is set up on the template itself, so each copy of C has to bring a working
    // collector, generator, provider and manager of its own.
    platform::SceneObject& track = templates[2]->CreateChild("Track");
    track.GetTransform().SetLocalPosition({0, 0, 10});
    auto& pieces = track.AddComponent<DefaultCollector>();
    track.AddComponent<Hypercasual::Core::DefaultGenerator>().SetCollector(&pieces);
    auto& piecesProvider = track.AddComponent<Hypercasual::Core::DefaultProvider>();
    piecesProvider.pieces.emplace_back(piece.get());
    piecesProvider.KeepSameLevels = true;
    auto& piecesManager = track.AddComponent<GenerationManager>();
    piecesManager.SetProvider(&piecesProvider);
    piecesManager.SetFinishTemplate(finish.get());
    track.AddComponent<Hypercasual::Core::AmountGenerationModifier>().NumberOfTemplates = 3;
    track.AddComponent<Hypercasual::Core::DestructionGenerationManagerModifier>();
  }
  Launch(false);
  FirstFrame();

  // Rounds 3, 7 and 8 are lost and leave the level number as it is, so the twelve rounds play
  // levels 1, 2, 3, 3, 4, 5, 6, 6, 6, 7, 8 and 9.
  const std::vector<bool> wins = {true, true, false, true, true, true, false, false, true, true, true, true};
  std::map<std::string, std::size_t> liveFor;  // by template, at its first appearance
  std::vector<std::string> played;
  for (std::size_t i = 0; i < wins.size(); ++i) {
    SCOPED_TRACE("level " + std::to_string(i + 1));
    platform::SceneObject& level = Current();
    played.push_back(level.Name());
    EXPECT_EQ(level.GetComponent<LevelInfo>()->Level(), levelManager->Level());
    if (platform::SceneObject* track = level.Find("Track")) {
      auto& pieces = track->GetComponent<GenerationManager>()->GetGeneratedObjects();
      // Three pieces from NumberOfTemplates plus the finish.
      ASSERT_EQ(pieces.size(), 4u);
      EXPECT_TRUE(VecNear(pieces.front()->GetTransform().Position(), track->GetTransform().Position()));
    }
    std::size_t live = generation_test::LiveObjects(*world);
    // The first round of a template stores its count; later rounds find that entry and get the
    // stored count back. An object left over from an earlier level would make the two differ.
    EXPECT_EQ(liveFor.emplace(level.Name(), live).first->second, live);
    // Taken while the level is whole, as completing it clears it and a frame later its marker is
    // gone.
    glm::vec3 end = level.Find("Ending")->GetTransform().Position();
    SceneObjectHandle old(&level);
    int number = levelManager->Level();

    levelManager->StartLevel();
    world->Frame(FRAME);
    if (wins[i]) {
      levelManager->WinLevel();
    } else {
      levelManager->LoseLevel();
    }
    world->Frame(FRAME);
    levelManager->CompleteLevel();
    EXPECT_EQ(levelManager->Level(), wins[i] ? number + 1 : number);
    // Holds after a loss too: the replay is placed behind the level just lost and not back at that
    // level's place.
    EXPECT_TRUE(VecNear(Current().Find("Beginning")->GetTransform().Position(), end));
    world->Frame(FRAME);
    EXPECT_FALSE(old);
  }
  // A B C in turn; a replay repeats the level's template.
  EXPECT_EQ(played, (std::vector<std::string>{"A", "B", "C", "C", "A", "B", "C", "C", "C", "A", "B", "C"}));
  // One count for each of A, B and C, so all three templates were compared.
  EXPECT_EQ(liveFor.size(), 3u);
}

}  // namespace
