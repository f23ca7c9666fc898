/*
 * Checks how a scene-wide service is found, registered, kept and lost, for both ways of building
 * one: deriving from SceneSingleton, or holding a SceneSingletonEmbedded entry. Service and
 * EmbeddedService stand for the two ways, and EarlyCaller asks for the service before it has
 * registered. The two differ on duplicates: the derived kind leaves the second component alive,
 * the embedded kind destroys its whole object. Each test makes its own world.
 */
#include "core/scene_singleton.h"

#include <gtest/gtest.h>

#include "platform/scene/world.h"

namespace {

using Hypercasual::Core::SceneSingleton;
using Hypercasual::Core::SceneSingletonEmbedded;

class Service : public SceneSingleton<Service> {
 public:
  int createdCalls = 0;
  // Which Service the creation hook found registered right after the base ran.
  Service* registeredAfterCreate = nullptr;

 protected:
  void OnCreated() override {
    // The base call must come first, since it does the registering that Instance() is then asked
    // about.
    SceneSingleton::OnCreated();
    ++createdCalls;
    registeredAfterCreate = Instance();
  }
};

// Asks for the service in its own creation hook, before the service's has run.
class EarlyCaller : public platform::Component {
 public:
  Service* seen = nullptr;

 protected:
  void OnCreated() override { seen = Service::Instance(); }
};

// A service that cannot derive from SceneSingleton and uses the entry directly.
class EmbeddedService : public platform::Component {
 public:
  static EmbeddedService* Instance() { return entry() ? entry()->_Instance() : nullptr; }

 protected:
  // emplace replaces whatever entry was there, so a second component rebuilds it with itself; the
  // duplicate test expects the first component to be answered even then.
  void OnCreated() override { entry().emplace(this); }

 private:
  struct Slot {
    std::optional<SceneSingletonEmbedded<EmbeddedService>> value;
  };
  // Looked up in the current world on each call and returned by reference, so emplace writes the
  // world's own slot and nothing is kept in a C++ static.
  static std::optional<SceneSingletonEmbedded<EmbeddedService>>& entry() {
    return platform::World::Current().Statics<Slot>().value;
  }
};

// The caller is created before the service, yet sees it: creation hooks wait until the scene
// builder has finished. The early lookup must not make the service's hook run twice.
TEST(SceneSingletonTest, InstanceAskedBeforeCreationFindsTheServiceAndCreationKeepsIt) {
  platform::World world;
  EarlyCaller* caller = nullptr;
  Service* service = nullptr;
  world.LoadScene("Main", [&](platform::Scene& scene) {
    caller = &scene.CreateObject("Caller").AddComponent<EarlyCaller>();
    service = &scene.CreateObject("Service").AddComponent<Service>();
  });
  EXPECT_EQ(caller->seen, service);
  EXPECT_EQ(service->createdCalls, 1);
  EXPECT_EQ(service->registeredAfterCreate, service);
  EXPECT_EQ(Service::Instance(), service);
}

TEST(SceneSingletonTest, SecondComponentStaysAliveAndIsNeverAnswered) {
  platform::World world;
  auto& first = world.CreateObject("First").AddComponent<Service>();
  auto& second = world.CreateObject("Second").AddComponent<Service>();
  world.Frame(1.0f / 60);
  EXPECT_EQ(Service::Instance(), &first);
  platform::Handle<Service> secondHandle(&second);
  EXPECT_TRUE(secondHandle);
  EXPECT_EQ(second.registeredAfterCreate, &first);
}

TEST(SceneSingletonTest, EmbeddedDuplicateObjectIsDestroyed) {
  platform::World world;
  auto& first = world.CreateObject("First").AddComponent<EmbeddedService>();
  auto& secondObject = world.CreateObject("Second");
  secondObject.CreateChild("Payload");
  secondObject.AddComponent<EmbeddedService>();
  platform::Handle<platform::SceneObject> second(&secondObject);
  world.Frame(1.0f / 60);
  EXPECT_FALSE(second);
  EXPECT_EQ(EmbeddedService::Instance(), &first);
}

// Two kinds of null exist. Once a registered service has died the answer stays null, even with a
// new Service in the world; a service that was never found is still looked for, as the last test
// shows.
TEST(SceneSingletonTest, AfterDestructionInstanceIsNoneAndDoesNotSearchAgain) {
  platform::World world;
  auto& service = world.CreateObject("Service").AddComponent<Service>();
  EXPECT_EQ(Service::Instance(), &service);
  world.Destroy(service.Owner());
  world.Frame(1.0f / 60);
  EXPECT_EQ(Service::Instance(), nullptr);
  world.CreateObject("Later").AddComponent<Service>();
  EXPECT_EQ(Service::Instance(), nullptr);
}

// The holder stands at x = 5 and the child at its origin, so reading 5 after the move to top level
// shows that the world position is kept.
TEST(SceneSingletonTest, RegisteredServiceMovesToTopLevelAndSurvivesSceneLoads) {
  platform::World world;
  Service* service = nullptr;
  world.LoadScene("First", [&](platform::Scene& scene) {
    auto& holder = scene.CreateObject("Systems");
    holder.GetTransform().SetPosition({5, 0, 0});
    service = &holder.CreateChild("Service").AddComponent<Service>();
  });
  platform::SceneObject& object = service->Owner();
  EXPECT_EQ(object.Parent(), nullptr);
  EXPECT_FLOAT_EQ(object.GetTransform().Position().x, 5.0f);

  world.LoadScene("Second", [](platform::Scene&) {});
  world.Frame(1.0f / 60);
  EXPECT_EQ(world.FindScene("First"), nullptr);
  EXPECT_EQ(Service::Instance(), service);
  EXPECT_TRUE(platform::Handle<Service>(service));
}

TEST(SceneSingletonTest, MissingServiceIsNoneUntilOneIsAdded) {
  platform::World world;
  EXPECT_EQ(Service::Instance(), nullptr);
  auto& inactive = world.CreateObject("Inactive");
  inactive.SetActive(false);
  auto& service = inactive.AddComponent<Service>();
  EXPECT_EQ(Service::Instance(), nullptr) << "inactive objects are not searched";
  inactive.SetActive(true);
  EXPECT_EQ(Service::Instance(), &service);
}

}  // namespace
