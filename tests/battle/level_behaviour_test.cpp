/*
 * Drives a level's spawner through a simulated world and checks what it paints, creates, counts
 * and reports. Input reaches it as events that the tests invoke on the fixture's panel, play
 * starts and ends through the level manager, and time passes as a test runs frames. BuildLevel has
 * to come before the spawner is read, since it fills in the pointers that the tests share.
 * Creation and counting are checked apart, because a character exists before it is counted.
 */
#include "battle/level_behaviour.h"

#include <gtest/gtest.h>

#include "battle/log_behaviour.h"
#include "battle_fixture.h"
#include "core/input_manager.h"
#include "core/input_panel.h"
#include "platform/input/scripted_finger.h"
#include "platform/render/camera.h"
#include "support/math_expect.h"

namespace battle_test {
namespace {

constexpr float kStep = 0.01f;

// A level object with the player spawner, both flags 40 units apart along z,
// both start zones, the log half-way and a spawn point near the player's flag.
class LevelBehaviourTest : public BattleTest {
 protected:
  LevelBehaviourTest() {
    panel = &world.CreateObject("InputPanel").AddComponent<Hypercasual::Core::InputPanel>();
    world.CreateObject("InputManager").AddComponent<InputManager>();
  }

  // The level stays inactive until the references below are set, so the spawner wakes with its
  // flags, zones, log and template in place. Adding the component to an active level would let it
  // wake with null fields.
  LevelBehaviour& BuildLevel() {
    level = &world.CreateObject("Level");
    level->SetActive(false);
    auto renderer = [this](const char* name, const glm::vec3& at) {
      SceneObject& o = level->CreateChild(name);
      o.GetTransform().SetPosition(at);
      return &o.AddComponent<platform::MeshRenderer>();
    };
    auto& s = level->AddComponent<LevelBehaviour>();
    s.playerFlag = renderer("PlayerFlag", {0, 0, -20});
    s.botsFlag = renderer("BotsFlag", {0, 0, 20});
    s.playerStartZone = renderer("PlayerZone", {0, 0, -18});
    s.botsStartZone = renderer("BotsZone", {0, 0, 18});
    SceneObject& point = level->CreateChild("SpawnPoint");
    point.GetTransform().SetPosition({2, 0, -15});
    point.GetTransform().SetLocalScale(glm::vec3(LevelBehaviour::MARKER_HIDDEN));
    s.spawnPointPlayer = &point;
    SceneObject& logObject = level->CreateChild("Log");
    logObject.SetTag("Log");
    s.log = &logObject.AddComponent<LogBehaviour>();
    s.characterTemplate = &CharacterTemplate();
    level->SetActive(true);
    spawner = &s;
    return s;
  }

  void Press() { panel->OnInputStart.Invoke({1, 1}); }
  void Release() { panel->OnInputEnd.Invoke({1, 1}); }
  void Run(float seconds) { Seconds(seconds, kStep); }
  // Counts what Characters(false) finds at this moment, so a new character shows here before
  // Players() has counted it.
  int Spawned() const { return static_cast<int>(Characters(false).size()); }

  Hypercasual::Core::InputPanel* panel = nullptr;
  SceneObject* level = nullptr;
  LevelBehaviour* spawner = nullptr;
};

// No frame runs here: the materials have to be on the renderers as soon as the level is activated.
TEST_F(LevelBehaviourTest, PaintsFlagsAndZonesWithTheSidesMaterials) {
  LevelBehaviour& s = BuildLevel();
  EXPECT_EQ(s.playerFlag->SharedMaterial(), &orange);
  EXPECT_EQ(s.botsFlag->SharedMaterial(), &blue);
  EXPECT_EQ(s.playerStartZone->SharedMaterial(), &orangeZone);
  EXPECT_EQ(s.botsStartZone->SharedMaterial(), &blueZone);
}

TEST_F(LevelBehaviourTest, FirstCharacterComesAPeriodAfterTheFirstTouchThenOneEveryPeriod) {
  BuildLevel();
  manager->StartLevel();
  Run(1);  // the clock runs before the touch too: the first touch resets it
  Press();
  float pressed = platform::Time::Now();
  std::vector<float> times;
  // Four periods take 1.2 s and the cap of 150 frames allows 1.5 s, so a spawner that creates
  // nothing ends the loop and fails the size check before times is indexed.
  for (int i = 0; i < 150 && times.size() < 4; ++i) {
    int before = Spawned();
    world.Frame(kStep);
    if (Spawned() > before) times.push_back(platform::Time::Now() - pressed);
  }
  ASSERT_EQ(times.size(), 4u);
  EXPECT_NEAR(times[0], 0.3f, kStep * 1.5f);
  for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.3f, kStep * 1.5f);

  CharacterBehaviour* first = Characters(false)[0];
  EXPECT_EQ(first->Owner().Parent(), level);
  EXPECT_EQ(first->Counter(), spawner);
  world.Frame(kStep);  // a character counts itself at its first frame
  EXPECT_EQ(spawner->Players(), 4);
  EXPECT_EQ(playersLabel->text, "4");
}

TEST_F(LevelBehaviourTest, CharactersAreCreatedOneUnitAboveTheSpawnPoint) {
  BuildLevel();
  // Still at the moment of creation: stand the template in the air, out of the height check.
  spawner->characterTemplate->GetComponent<CharacterBehaviour>()->SetEnabled(false);
  manager->StartLevel();
  Press();
  // 0.35 s holds one period of 0.3 s and ends well before the second at 0.6 s, hence exactly one
  // character.
  Run(0.35f);
  ASSERT_EQ(Spawned(), 1);
  EXPECT_TRUE(test_support::VecNear(Characters(false)[0]->GetTransform().Position(), {2, 1, -15}, 1e-4f));
}

TEST_F(LevelBehaviourTest, ReleasingStopsAtOnceAndAPressAfterAPauseSpawnsOnTheNextFrame) {
  BuildLevel();
  manager->StartLevel();
  Press();
  Run(0.4f);
  EXPECT_TRUE(test_support::VecNear(spawner->spawnPointPlayer->GetTransform().LocalScale(), glm::vec3(1), 1e-4f));
  ASSERT_EQ(Spawned(), 1);
  Release();
  // More than six periods pass without a finger down. The clock keeps running meanwhile and a
  // later touch does not reset it, so the press below finds a period already over.
  Run(2);
  EXPECT_EQ(Spawned(), 1);
  EXPECT_TRUE(test_support::VecNear(spawner->spawnPointPlayer->GetTransform().LocalScale(),
                                    glm::vec3(LevelBehaviour::MARKER_HIDDEN), 1e-4f));
  Press();
  world.Frame(kStep);
  EXPECT_EQ(Spawned(), 2);
}

TEST_F(LevelBehaviourTest, CreationStopsAtFiftyOneAndResumesWhenOneDies) {
  BuildLevel();
  manager->StartLevel();
  Press();
  // Fifty-one characters take about 51 x 0.3 = 15.3 s, so 20 s reaches the limit with time to
  // spare.
  Run(20);
  EXPECT_EQ(Spawned(), 51) << "the limit lets creation go on while 50 or fewer live";
  EXPECT_EQ(spawner->Players(), 51);
  platform::Destroy(Characters(false)[0]->Owner());
  world.Frame(kStep);
  EXPECT_EQ(spawner->Players(), 50);
  Run(0.02f);
  EXPECT_EQ(Spawned(), 51) << "the clock ran on while creation waited: the next step creates one";
  world.Frame(kStep);
  EXPECT_EQ(spawner->Players(), 51);
  EXPECT_EQ(playersLabel->text, "51");
}

TEST_F(LevelBehaviourTest, NothingIsCreatedBeforeTheStartOrAfterTheEnd) {
  BuildLevel();
  Press();
  Run(1);
  EXPECT_EQ(Spawned(), 0);
  manager->StartLevel();
  // Shorter than a period, so a clock started by StartLevel would give nothing, and a second
  // character has no time to come either.
  Run(0.2f);
  EXPECT_EQ(Spawned(), 1) << "the clock ran while the level waited: the first step creates one";
  manager->WinLevel();
  Release();
  Press();
  Run(2);
  EXPECT_EQ(Spawned(), 1);
}

TEST_F(LevelBehaviourTest, ProgressIsHalfAtFirstThenTheLogsShareOfTheWayToTheBotsFlag) {
  BuildLevel();
  // A value that the spawner would not produce here, so that the 0.5 below must come from its own
  // frame.
  manager->SetProgress(0.9f);
  world.Frame(kStep);
  EXPECT_NEAR(spawner->DistanceBetweenFlags(), 40, 1e-4f);
  EXPECT_NEAR(manager->Progress(), 0.5f, 1e-5f);
  platform::Transform& log = spawner->log->GetTransform();
  struct Case {
    float z, progress;
  };
  // The share is the log's distance from the player's flag over 40: z -10 gives 10 / 40 = 0.25. At
  // z 30 it would be 50 / 40 = 1.25, which is held at 1.
  for (Case c : {Case{-20, 0}, Case{-10, 0.25f}, Case{20, 1}, Case{30, 1}}) {
    log.SetPosition({0, 0, c.z});
    world.Frame(kStep);
    EXPECT_NEAR(manager->Progress(), c.progress, 1e-5f) << "log at z " << c.z;
  }
}

TEST_F(LevelBehaviourTest, SpawnPointFollowsTheFingersRayAcrossTheTrackUpToItsEdges) {
  // The finger's ray needs a surface to hit; the test after this one leaves the floor out.
  Floor();
  SceneObject& cameraObject = world.CreateObject("Camera");
  cameraObject.SetTag(platform::Camera::MAIN_CAMERA_TAG);
  cameraObject.GetTransform().SetPosition({0, 40, -15});
  // The camera looks straight down, so world z serves as its up direction: the usual y axis would
  // be parallel to the view.
  cameraObject.GetTransform().LookAt({0, 0, -15}, {0, 0, 1});
  platform::Camera& camera = cameraObject.AddComponent<platform::Camera>();
  BuildLevel();
  platform::ScriptedFinger finger;
  finger.Press({270, 480});
  for (glm::vec2 pixel : {glm::vec2(300, 480), glm::vec2(200, 700), glm::vec2(539, 480), glm::vec2(0, 480)}) {
    finger.MoveTo(pixel);
    world.Frame(kStep);
    // The event's own argument stays zero while the finger moves, so the spawner has to take the
    // position from the input and not from the event.
    panel->OnInputMove.Invoke({0, 0});
    platform::Ray ray = camera.ScreenPointToRay(pixel);
    // Where the ray meets the plane y = 0: from a height of 40 with direction y -0.8 the factor is
    // 40 / 0.8 = 50, and the x direction is scaled by it.
    float hitX = ray.origin.x + ray.direction.x * (-ray.origin.y / ray.direction.y);
    float expected = std::clamp(hitX, -9.5f, 9.5f);
    glm::vec3 point = spawner->spawnPointPlayer->GetTransform().Position();
    // Snapping to the grid can shift x by half a cell at most, which is the tolerance here.
    EXPECT_NEAR(point.x, expected, LevelBehaviour::SPAWN_X_GRID * 0.5f + 1e-4f)
        << "pixel " << pixel.x << ", " << pixel.y;
    EXPECT_NEAR(point.x / LevelBehaviour::SPAWN_X_GRID, std::round(point.x / LevelBehaviour::SPAWN_X_GRID), 1e-3f)
        << "on the grid";
    EXPECT_NEAR(point.z, -15, 1e-5f) << "only x follows";
  }
  EXPECT_NEAR(std::abs(spawner->spawnPointPlayer->GetTransform().Position().x), 9.5f, 1e-5f)
      << "the screen's edge lies beyond the track's";
}

TEST_F(LevelBehaviourTest, ARayThatHitsNothingLeavesTheSpawnPoint) {
  SceneObject& cameraObject = world.CreateObject("Camera");
  cameraObject.SetTag(platform::Camera::MAIN_CAMERA_TAG);
  cameraObject.GetTransform().SetPosition({0, 40, 0});
  cameraObject.GetTransform().LookAt({0, 0, 0}, {0, 0, 1});
  cameraObject.AddComponent<platform::Camera>();
  BuildLevel();
  panel->OnInputMove.Invoke({0, 0});
  EXPECT_TRUE(test_support::VecNear(spawner->spawnPointPlayer->GetTransform().Position(), {2, 0, -15}));
}

// A character placed in the level is counted once, whichever has its first
// frame first: the character or the spawner.
class PlacedCharacterTest : public LevelBehaviourTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PlacedCharacterTest, APlacedCharacterIsCountedOnceWhateverTheOrder) {
  bool characterFirst = GetParam();
  SceneObject& t = CharacterTemplate();
  SceneObject* placed = nullptr;
  if (characterFirst) placed = &world.Instantiate(t, {0, 1.5f, 0}, glm::quat(1, 0, 0, 0));
  BuildLevel();
  if (!characterFirst) placed = &world.Instantiate(t, {0, 1.5f, 0}, glm::quat(1, 0, 0, 0), level);
  CharacterBehaviour* bot = &Spawn(CharacterTemplate({.bot = true}), {0, 1.5f, 5});
  // The second frame gives whichever side came late its turn, so a character counted by both sides
  // would show as 2.
  world.Frame(kStep);
  world.Frame(kStep);
  EXPECT_EQ(placed->GetComponent<CharacterBehaviour>()->Counter(), spawner);
  EXPECT_EQ(spawner->Players(), 1);
  EXPECT_EQ(bot->Counter(), botCounter) << "a character that has a counter keeps it";
}

INSTANTIATE_TEST_SUITE_P(Order, PlacedCharacterTest, ::testing::Values(true, false),
                         [](const auto& p) { return std::string(p.param ? "CharacterFirst" : "SpawnerFirst"); });

}  // namespace
}  // namespace battle_test
