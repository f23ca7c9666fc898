// Small battle scenes for the battle tests: the services a level needs (level
// manager, match controller with its materials and labels, haptics, ads),
// character templates built in code, and stepping by game time.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/character_behaviour.h"
#include "battle/character_counter.h"
#include "battle/character_ik_controller.h"
#include "battle/game_controller.h"
#include "core/level_manager.h"
#include "feedback/haptic_manager.h"
#include "platform/device/ads.h"
#include "platform/device/haptics.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/random.h"
#include "platform/render/animator.h"
#include "platform/render/material.h"
#include "platform/render/particle_effect.h"
#include "platform/render/renderer.h"
#include "platform/scene/time.h"
#include "platform/scene/world.h"
#include "platform/ui/label.h"
#include "services/ad_manager.h"

namespace battle_test {

using platform::SceneObject;

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* PLAYER_TAG = "PlayerCrowd";
constexpr const char* BOT_TAG = "BotCrowd";

// A side's counter that only counts.
class CountingCounter final : public platform::Component, public CharacterCounter {
 public:
  int count = 0;
  int adds = 0;
  int removes = 0;
  void CharacterAddOne() override {
    ++count;
    ++adds;
  }
  void CharacterRemoveOne() override {
    --count;
    ++removes;
  }
};

struct CharacterOptions {
  bool bot = false;
  bool physics = false;  // a rigid body (rotation frozen) and a sphere collider
  float scale = 1;       // the template's scale, which a new character takes as its own
  float force = 10;
};

class BattleTest : public ::testing::Test {
 protected:
  BattleTest() {
    platform::Log::SetConsoleEnabled(false);  // the ads' "shown" lines and the like
    platform::Haptics::ClearRecord();
    savedAds = platform::InterstitialAd::Settings();
    platform::AdsSettings alwaysLoaded;
    alwaysLoaded.loadImmediately = true;
    platform::InterstitialAd::Configure(alwaysLoaded);

    manager = &world.CreateObject("LevelManager").AddComponent<LevelManager>();
    SceneObject& controllerObject = world.CreateObject("GameController");
    playersLabel = &world.CreateObject("PlayersCount").AddComponent<platform::ui::Label>();
    botsLabel = &world.CreateObject("BotsCount").AddComponent<platform::ui::Label>();
    playersLabel->color = ORANGE_TEXT;
    botsLabel->color = BLUE_TEXT;
    // Added inactive so that its fields are in place when it is enabled.
    controllerObject.SetActive(false);
    controller = &controllerObject.AddComponent<GameController>();
    controller->orangeMaterial = &orange;
    controller->blueMaterial = &blue;
    controller->orangeStartZoneMaterial = &orangeZone;
    controller->blueStartZoneMaterial = &blueZone;
    controller->bigScale1Material = &orangeBig;
    controller->bigScale2Material = &blueBig;
    controller->playersCount = playersLabel;
    controller->botsCount = botsLabel;
    controllerObject.SetActive(true);
    haptics = &world.CreateObject("Haptics").AddComponent<HapticManager>();
    ads = &world.CreateObject("Ads").AddComponent<AdManager>();
    playerCounter = &world.CreateObject("PlayerCounter").AddComponent<CountingCounter>();
    botCounter = &world.CreateObject("BotCounter").AddComponent<CountingCounter>();
    world.Frame(kFrame);  // the level manager's first frame: NotPlaying, OnLevelInit
  }
  ~BattleTest() override {
    platform::InterstitialAd::Configure(savedAds);
    platform::Log::SetConsoleEnabled(true);
  }

  // A character template: tagged for its side, running toward a point one
  // unit ahead, with an animator whose states follow every trigger the
  // character sets, hand IK, a renderer and a disconnect effect. Its split
  // template is itself, as a scene file would author it.
  SceneObject& CharacterTemplate(const CharacterOptions& options = {}) {
    templates.push_back(SceneObject::CreateTemplate(options.bot ? "Bot" : "Player"));
    SceneObject& t = *templates.back();
    t.SetTag(options.bot ? BOT_TAG : PLAYER_TAG);
    t.GetTransform().SetLocalScale(glm::vec3(options.scale));
    auto& animator = t.AddComponent<platform::Animator>();
    animator.transitions = {{"", "Run", "Run"},           {"", "Push", "Push"},        {"", "ChikenDance", "Dance"},
                            {"", "HipHopDance", "Dance"}, {"", "TwistDance", "Dance"}, {"", "YmcaDance", "Dance"},
                            {"", "Lose", "Lose"}};
    auto& ik = t.AddComponent<CharacterIkController>();
    ik.character = &animator;
    auto& renderer = t.AddComponent<platform::SkinnedMeshRenderer>();
    if (options.physics) {
      auto& body = t.AddComponent<platform::Rigidbody>();
      body.SetConstraints(platform::RigidbodyConstraints::FreezeRotation);
      t.AddComponent<platform::SphereCollider>().SetRadius(0.5f);
    }
    auto& c = t.AddComponent<CharacterBehaviour>();
    c.isBot = options.bot;
    c.force = options.force;
    c.character = &animator;
    c.ikController = &ik;
    c._renderer = &renderer;
    SceneObject& direction = t.CreateChild("Direction");
    direction.GetTransform().SetLocalPosition({0, 0, 1});
    c.direction = &direction;
    SceneObject& effectObject = t.CreateChild("Disconnect");
    auto& effect = effectObject.AddComponent<platform::ParticleEffect>();
    effect.playOnEnable = false;
    c.disconnectEffect = &effect;
    c.characterTemplate = &t;
    return t;
  }

  // A live character from `t` at `position` (bots turned to face -z), counted by its side's counter.
  CharacterBehaviour& Spawn(const SceneObject& t, const glm::vec3& position, SceneObject* parent = nullptr) {
    bool bot = t.GetComponent<CharacterBehaviour>()->isBot;
    glm::quat rotation = platform::Transform::FromEuler({0, bot ? 180.0f : 0.0f, 0});
    SceneObject& copy = world.Instantiate(t, position, rotation, parent);
    CharacterBehaviour& c = *copy.GetComponent<CharacterBehaviour>();
    c.SetCounter(bot ? botCounter : playerCounter);
    return c;
  }

  // A static box whose top face is at y = 0.
  SceneObject& Floor(const glm::vec3& size = {60, 1, 200}) {
    SceneObject& floor = world.CreateObject("Floor");
    floor.GetTransform().SetPosition({0, -size.y / 2, 0});
    floor.AddComponent<platform::BoxCollider>().SetSize(size);
    return floor;
  }

  // A static trigger box.
  SceneObject& Zone(const std::string& tag, const glm::vec3& center, const glm::vec3& size) {
    SceneObject& zone = world.CreateObject(tag + "Zone");
    zone.SetTag(tag);
    zone.GetTransform().SetPosition(center);
    auto& box = zone.AddComponent<platform::BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(true);
    return zone;
  }

  void Seconds(float seconds, float dt = kFrame) {
    int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) world.Frame(dt);
  }

  // The characters alive in the loaded scenes (destruction requests included until the frame ends).
  std::vector<CharacterBehaviour*> Characters(bool bots) const {
    std::vector<CharacterBehaviour*> found;
    for (platform::Scene* scene : world.Scenes()) {
      for (std::size_t i = 0; i < scene->RootCount(); ++i) {
        for (CharacterBehaviour* c : scene->Root(i).GetComponentsInChildren<CharacterBehaviour>()) {
          if (c->isBot == bots) found.push_back(c);
        }
      }
    }
    return found;
  }

  static std::size_t Pulses(platform::HapticKind kind) {
    std::size_t n = 0;
    for (const auto& r : platform::Haptics::Record()) {
      if (r.type == platform::HapticRequestType::Pulse && r.kind == kind) ++n;
    }
    return n;
  }

  static constexpr platform::Color ORANGE_TEXT{1, 0.5f, 0, 0};
  static constexpr platform::Color BLUE_TEXT{0, 0.4f, 1, 0};

  platform::AdsSettings savedAds;
  platform::Material orange{platform::Material::LIT_SHADER};
  platform::Material blue{platform::Material::LIT_SHADER};
  platform::Material orangeZone{platform::Material::LIT_SHADER};
  platform::Material blueZone{platform::Material::LIT_SHADER};
  platform::Material orangeBig{platform::Material::LIT_SHADER};
  platform::Material blueBig{platform::Material::LIT_SHADER};
  std::vector<std::unique_ptr<SceneObject>> templates;
  platform::World world;
  LevelManager* manager = nullptr;
  GameController* controller = nullptr;
  platform::ui::Label* playersLabel = nullptr;
  platform::ui::Label* botsLabel = nullptr;
  HapticManager* haptics = nullptr;
  AdManager* ads = nullptr;
  CountingCounter* playerCounter = nullptr;
  CountingCounter* botCounter = nullptr;
};

}  // namespace battle_test
