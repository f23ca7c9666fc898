/*
 * Checks the chain that builds a track piece by piece: the provider chooses a template, the
 * generator places a copy at the end of the track and the collector keeps it, all driven by the
 * manager. The fixture loads a scene with a level manager and one track object carrying the chain.
 * Tests fill the template list, call Launch, generate, and compare names or positions. Choices are
 * recorded by piece number, so they can be replayed after a reset, while a level change discards
 * them and seeds anew.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/level_info.h"
#include "core/level_manager.h"
#include "generation/collector.h"
#include "generation/default_generator.h"
#include "generation/default_provider.h"
#include "generation/generation_fixture.h"
#include "generation/generation_manager.h"
#include "platform/log.h"
#include "platform/scene/world.h"
#include "support/math_expect.h"

namespace {

using generation_test::FRAME;
using Hypercasual::Core::DefaultCollector;
using Hypercasual::Core::DefaultGenerator;
using Hypercasual::Core::DefaultProvider;
using Hypercasual::Core::SceneObjectHandle;
using test_support::VecNear;
using Names = std::vector<std::string>;

// Plain pointers to components that belong to the scene object; they are valid only as long as
// that object lives.
struct Chain {
  GenerationManager* manager = nullptr;
  DefaultProvider* provider = nullptr;
  DefaultGenerator* generator = nullptr;
  DefaultCollector* collector = nullptr;
};

// The piece chain's components on `object`, as a scene author sets them up.
Chain AddChain(platform::SceneObject& object, const std::vector<platform::SceneObject*>& pieces) {
  Chain chain;
  chain.collector = &object.AddComponent<DefaultCollector>();
  chain.generator = &object.AddComponent<DefaultGenerator>();
  chain.generator->SetCollector(chain.collector);
  chain.provider = &object.AddComponent<DefaultProvider>();
  for (auto* piece : pieces) chain.provider->pieces.emplace_back(piece);
  chain.manager = &object.AddComponent<GenerationManager>();
  // Only the provider is handed to the manager; the generator is never set on it here.
  chain.manager->SetProvider(chain.provider);
  return chain;
}

Names Generated(Chain& chain, int count) {
  Names names;
  for (int i = 0; i < count; ++i) {
    // One piece per call, so the collector's last entity is the piece just made.
    chain.manager->Generate();
    names.push_back(chain.collector->LastCollectedEntity()->Name());
  }
  return names;
}

class PieceChainTest : public ::testing::Test {
 protected:
  // A level manager and a track object at `at`, in one loaded scene.
  Chain Launch(glm::vec3 at = {0, 0, 0}) {
    Chain chain;
    // The callback fills `chain` and `levelManager` by reference, and both are used as soon as
    // LoadScene returns.
    world.LoadScene("Main", [&](platform::Scene& scene) {
      levelManager = &scene.CreateObject("LevelManager").AddComponent<LevelManager>();
      platform::SceneObject& track = scene.CreateObject("Track");
      track.GetTransform().SetPosition(at);
      std::vector<platform::SceneObject*> pieces;
      // The list is copied now, so templates added after Launch do not reach the provider.
      for (auto& t : templates) pieces.push_back(t.get());
      chain = AddChain(track, pieces);
    });
    return chain;
  }

  // Declared before the world so that the templates are destroyed after the track that points to
  // them.
  std::vector<std::unique_ptr<platform::SceneObject>> templates;
  platform::World world;
  LevelManager* levelManager = nullptr;
};

TEST_F(PieceChainTest, PiecesFollowOneAnotherFromTheGenerator) {
  // The two vectors are the start and end markers, relative to the piece's pivot.
  templates.push_back(generation_test::Track("Straight", {0, 0, 0}, {0, 0, 20}));
  Chain chain = Launch();
  EXPECT_FALSE(chain.manager->IsInitialized());
  // The manager initialises itself on the first Generate; creating and wiring it was not enough.
  chain.manager->Generate(3);
  EXPECT_TRUE(chain.manager->IsInitialized());
  std::vector<SceneObjectHandle>& pieces = chain.manager->GetGeneratedObjects();
  ASSERT_EQ(pieces.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(VecNear(pieces[static_cast<std::size_t>(i)]->GetTransform().Position(), {0, 0, 20.0f * i}));
    EXPECT_EQ(pieces[static_cast<std::size_t>(i)]->Parent(), chain.manager->Root());
  }
  // Three pieces of length 20 end at 60. The spare end point checked below is kept at the same
  // place while pieces are still present.
  EXPECT_TRUE(VecNear(chain.manager->EndPoint().Position(), {0, 0, 60}));
  EXPECT_EQ(chain.manager->Root()->Name(), "[Root] Track");
  EXPECT_TRUE(VecNear(chain.generator->TemporaryEndPoint()->GetTransform().Position(), {0, 0, 60}));
  EXPECT_EQ(chain.generator->TemporaryEndPoint()->Name(), "[End Point] Track");
}

TEST_F(PieceChainTest, ATrackWhoseLastPieceIsClearedContinuesFromTheSpareEndPoint) {
  templates.push_back(generation_test::Track("Ramp", {0, 0, -5}, {0, 2, 20}));
  Chain chain = Launch({1, 0, 0});
  chain.manager->Generate(2);
  // Ramp pivots: (1, 0, 5), then (1, 2, 30); its ending at (1, 4, 50).
  EXPECT_TRUE(VecNear(chain.manager->EndPoint().Position(), {1, 4, 50}));
  chain.manager->ClearLast();
  world.Frame(FRAME);
  EXPECT_EQ(chain.manager->GetGeneratedObjects().size(), 1u);
  // Compares addresses: with the last piece gone, EndPoint is the spare marker's own transform. It
  // still holds the end of the cleared piece, not that of the remaining one at (1, 2, 25).
  EXPECT_EQ(&chain.manager->EndPoint(), &chain.generator->TemporaryEndPoint()->GetTransform());
  EXPECT_TRUE(VecNear(chain.manager->EndPoint().Position(), {1, 4, 50}));
  chain.manager->Generate();
  // The start marker lies 5 behind the pivot, so joining it to z = 50 puts the pivot at 55.
  EXPECT_TRUE(VecNear(chain.collector->LastCollectedEntity()->GetTransform().Position(), {1, 4, 55}));

  // Dropping pieces from the front does not move the end of the track.
  chain.manager->ClearFirst();
  world.Frame(FRAME);
  chain.manager->Generate();
  // The piece at (1, 4, 55) ends at (1, 4 + 2, 55 + 20) = (1, 6, 75), and the next pivot is again
  // 5 further on.
  EXPECT_TRUE(VecNear(chain.collector->LastCollectedEntity()->GetTransform().Position(), {1, 6, 80}));
}

TEST_F(PieceChainTest, ResetGenerationStartsAgainAtTheGeneratorAndAtPieceOne) {
  for (const char* name : {"A", "B", "C", "D"})
    templates.push_back(generation_test::Track(name, {0, 0, 0}, {0, 0, 10}));
  Chain chain = Launch({0, 0, 100});
  Names first = Generated(chain, 3);
  chain.manager->Clear();
  // Clear removed the pieces; this call takes the chain back to piece number 1 and to the track
  // object's position, z = 100.
  chain.manager->ResetGeneration();
  // Answered from the choices already made: the selector was not re-seeded.
  EXPECT_EQ(Generated(chain, 3), first);
  EXPECT_TRUE(VecNear(chain.collector->FirstCollectedEntity()->GetTransform().Position(), {0, 0, 100}));
}

TEST_F(PieceChainTest, SelectionPlaysEachPieceOnceThenDrawsFromTheLongestUnused) {
  for (const char* name : {"A", "B", "C"}) templates.push_back(generation_test::Piece(name));
  Chain chain = Launch();
  // Makes the selection depend on the level number, so each level in the loop acts as a different
  // seed.
  chain.provider->KeepSameLevels = true;
  std::set<Names> firstThrees;
  for (int level = 1; level <= 30; ++level) {
    SCOPED_TRACE("seed " + std::to_string(level));
    chain.manager->Clear();
    chain.manager->ResetGeneration();
    levelManager->SetLevel(level);  // re-seeds and forgets
    Names names = Generated(chain, 4);
    Names firstThree(names.begin(), names.begin() + 3);
    // A piece never chosen goes before any repeat, so three templates give three different names
    // whatever the seed.
    EXPECT_EQ(std::set<std::string>(firstThree.begin(), firstThree.end()).size(), 3u);
    // The fourth is one of the two chosen longest ago: never the third.
    EXPECT_NE(names[3], names[2]);
    firstThrees.insert(firstThree);
  }
  // The never-chosen are drawn at random, not taken in catalogue order.
  EXPECT_GT(firstThrees.size(), 1u);
}

TEST_F(PieceChainTest, OnePieceSpecialPiecesAndAnEmptyCatalogue) {
  templates.push_back(generation_test::Piece("A"));
  auto special = generation_test::Piece("S");
  Chain chain = Launch();
  chain.provider->specialPieces.emplace_back(special.get(), 2, 3);
  // From 2 and then every 3 puts S at 2, 5 and 8; A, the whole catalogue, fills the rest.
  EXPECT_EQ(Generated(chain, 8), (Names{"A", "S", "A", "A", "S", "A", "A", "S"}));

  chain.provider->pieces.clear();
  // Piece 9 is not recorded yet and the next S is due at 11, so it needs the emptied catalogue.
  EXPECT_THROW(chain.manager->Generate(), std::out_of_range);
}

TEST_F(PieceChainTest, KeepSameLevelsRepeatsALevelsPiecesEveryTimeItIsBuilt) {
  for (const char* name : {"A", "B", "C", "D", "E"}) templates.push_back(generation_test::Piece(name));
  auto level = platform::SceneObject::CreateTemplate("Level");
  platform::SceneObject& inner = level->CreateChild("Track");
  std::vector<platform::SceneObject*> pieces;
  for (auto& t : templates) pieces.push_back(t.get());
  // The chain is put on the template itself, so every copy of the level brings its own chain with
  // the setting and pieces already in place.
  AddChain(inner, pieces).provider->KeepSameLevels = true;
  // Called for its level manager; the track that it creates never generates in this test.
  Launch();
  // The current level stays at 3 for all builds, so what differs between them is the number given
  // to LevelInfo.
  levelManager->SetLevel(3);

  // Built as the level generator builds levels: the level number is added after the copy.
  auto build = [&](int number) {
    platform::SceneObject& copy = world.Instantiate(*level);
    // The number has to be there before the first Generate, when the chain initialises itself.
    copy.AddComponent<LevelInfo>().SetLevel(number);
    auto* manager = copy.Find("Track")->GetComponent<GenerationManager>();
    Names names;
    for (int i = 0; i < 12; ++i) {
      manager->Generate();
      names.push_back(manager->BaseCollector()->LastCollectedEntity()->Name());
    }
    return names;
  };
  Names twelve = build(12);
  // The first copy is still in the world and has its own record, so equal names come from the same
  // seed and not from shared choices.
  EXPECT_EQ(build(12), twelve);
  std::set<Names> others;
  for (int number = 1; number <= 6; ++number) others.insert(build(number));
  // Two numbers may happen to give the same twelve names, so the test asks only for more than one
  // sequence among six.
  EXPECT_GT(others.size(), 1u);
}

TEST_F(PieceChainTest, ALevelChangeReseedsAndForgets) {
  for (const char* name : {"A", "B", "C"}) templates.push_back(generation_test::Piece(name));
  Chain chain = Launch();
  chain.provider->KeepSameLevels = true;
  levelManager->SetLevel(4);
  Names atFour = Generated(chain, 3);
  EXPECT_EQ(chain.provider->Map().size(), 3u);
  levelManager->SetLevel(5);
  // The record is emptied by the level change itself, before anything new is generated.
  EXPECT_TRUE(chain.provider->Map().empty());
  levelManager->SetLevel(4);
  // The piece number ran on to 4; the fill starts again from 1 under the same seed.
  Generated(chain, 1);
  // Three pieces were made before, so this was number 4. With an empty record, asking for it
  // settles pieces 1 to 4.
  EXPECT_EQ(chain.provider->Map().size(), 4u);
  chain.manager->ResetGeneration();
  // Back at piece 1, the answers come from the refilled record, which matches the first visit to
  // level 4 because the seed is the same.
  EXPECT_EQ(Generated(chain, 3), atFour);
}

TEST_F(PieceChainTest, TheFinishingPieceClosesTheTrack) {
  templates.push_back(generation_test::Track("A", {0, 0, 0}, {0, 0, 10}));
  auto finish = generation_test::Track("Finish", {0, 0, 0}, {0, 0, 3});
  Chain chain = Launch();
  platform::LogCapture log;
  // With no finish template set, the call returns an empty handle, logs an error and collects
  // nothing.
  EXPECT_FALSE(chain.manager->GenerateFinish());
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "no template"));
  EXPECT_TRUE(chain.collector->Collection().empty());

  chain.manager->SetFinishTemplate(finish.get());
  chain.manager->Generate(2);
  SceneObjectHandle made = chain.manager->GenerateFinish();
  ASSERT_TRUE(made);
  EXPECT_EQ(chain.collector->LastCollectedEntity(), made);
  // The finish joins on like any other piece, after two of length 10.
  EXPECT_TRUE(VecNear(made->GetTransform().Position(), {0, 0, 20}));
}

TEST_F(PieceChainTest, TheRootAndSpareMarkerGoWithTheGenerator) {
  templates.push_back(generation_test::Track("A", {0, 0, 0}, {0, 0, 10}));
  Chain chain = Launch();
  chain.manager->Generate(2);
  // Handles turn empty when their object is destroyed, so they can still be tested after the track
  // is gone; the raw pointers in `chain` cannot.
  SceneObjectHandle root(chain.manager->Root());
  SceneObjectHandle spare(chain.generator->TemporaryEndPoint());
  SceneObjectHandle piece = chain.collector->FirstCollectedEntity();
  // Counted while everything exists. Destroying the track object alone must take nine objects with
  // it: itself, the root, the spare marker, and three for each of the two pieces.
  std::size_t before = generation_test::LiveObjects(world);
  world.Destroy(chain.manager->Owner());
  world.Frame(FRAME);
  EXPECT_FALSE(root);
  EXPECT_FALSE(spare);
  EXPECT_FALSE(piece);
  // Track, its root, its spare marker and the two pieces with their markers.
  EXPECT_EQ(generation_test::LiveObjects(world), before - 1 - 1 - 1 - 2 * 3);
  // Its selector no longer listens for level changes.
  levelManager->SetLevel(9);
}

}  // namespace
