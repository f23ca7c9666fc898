/*
 * Checks how battle events turn into pop-ups, camera shakes, confetti and flying coins. The
 * fixture adds an effects object to the shared battle scene. The tests then merge, split and push
 * characters or end a level, and read the outcome from the scene: pop-up labels, live impulses,
 * children of the rewards element and the coin counter's text. Nothing advances by itself, so
 * everything between two Seconds calls happens at one instant of game time, which is what the rate
 * limit and cap checks rely on.
 */
#include "battle/battle_effects.h"

#include <gtest/gtest.h>

#include "battle/battle_fixture.h"
#include "core/score_manager.h"
#include "feedback/camera_impulse_controller.h"
#include "feedback/pop_up_manager.h"
#include "feedback/reward_machine.h"
#include "feedback/text_pop_up.h"
#include "platform/render/camera_impulse.h"
#include "platform/ui/elements.h"
#include "platform/ui/label.h"

namespace battle_test {
namespace {

using Hypercasual::Effects::EffectsManager;
using Hypercasual::Effects::RewardEntityComponents;
using Hypercasual::Effects::TextPopUp;

// The battle's services plus the effects: the default and the merge pop-up
// template, coins, a confetti template, three shake signals and the battle's
// feedback component with a coin counter.
class BattleEffectsTest : public BattleTest {
 protected:
  BattleEffectsTest() {
    popUp = MakePopUp("PopUp");
    mergePopUp = MakePopUp("MergePopUp");
    coin = SceneObject::CreateTemplate("Coin");
    coin->AddComponent<platform::ui::LayoutRect>();
    coin->AddComponent<RewardEntityComponents>();
    confetti = SceneObject::CreateTemplate("Confetti");
    // Long durations keep each impulse live through a test's short waits, so LiveCount serves as a
    // count of the shakes raised so far.
    light.duration = 5;
    medium.duration = 5;

    SceneObject& canvas = platform::ui::CreateCanvas(world.ActiveScene()).Owner();
    popUps = &platform::ui::CreateStretchedElement(canvas, "PopUps");
    rewards = &platform::ui::CreateStretchedElement(canvas, "Rewards");
    counter = &platform::ui::CreateElement(canvas, "Coins").Owner().AddComponent<platform::ui::Label>();

    SceneObject& fx = world.CreateObject("Effects");
    // Held inactive while its components are added and wired to one another, so they are enabled
    // only once templates, containers and signals are set.
    fx.SetActive(false);
    effects = &fx.AddComponent<EffectsManager>();
    effects->textPopUpOptions.defaultTemplate = popUp->GetComponent<TextPopUp>();
    effects->textPopUpOptions.customTemplates = {mergePopUp->GetComponent<TextPopUp>()};
    effects->rewardMachineOptions.defaultTemplate = coin->GetComponent<RewardEntityComponents>();
    effects->confettis.resize(1);
    effects->confettis[0]._template = confetti.get();
    fx.AddComponent<Hypercasual::Effects::PopUpManager>().container = popUps;
    auto& machine = fx.AddComponent<Hypercasual::Effects::RewardMachine>();
    machine.container = rewards;
    // The counter's rectangle is where the coins fly to, and its label is also where the total is
    // shown.
    machine.defaultTargetRect = counter->Owner().GetComponent<platform::ui::LayoutRect>();
    source = &fx.AddComponent<platform::CameraImpulseSource>();
    auto& shakes = fx.AddComponent<Hypercasual::Core::CameraImpulseController>();
    shakes.impulseSource = source;
    shakes.lightSignal = &light;
    shakes.mediumSignal = &medium;
    // Medium and heavy share one signal, so comparing the signal's address tells a light shake
    // from the other two.
    shakes.heavySignal = &medium;
    feedback = &fx.AddComponent<BattleEffects>();
    feedback->coinCounterText = counter;
    feedback->winCoins = 12;
    // Larger than one win's 12 coins but smaller than two wins' 24, so a second win runs into the
    // cap.
    feedback->maxLiveRewards = 20;
    fx.SetActive(true);
  }

  std::unique_ptr<SceneObject> MakePopUp(const std::string& name) {
    auto t = SceneObject::CreateTemplate(name);
    t->AddComponent<platform::ui::LayoutRect>();
    t->AddComponent<platform::ui::Label>();
    t->AddComponent<TextPopUp>();
    return t;
  }
  // Gives each pop-up as its object's name and its text, for example "MergePopUp x2", so a test
  // sees which template was used as well as the label. Tests take the last entry as the newest.
  std::vector<std::string> PopUpTexts() const {
    std::vector<std::string> texts;
    for (TextPopUp* p : popUps->Owner().GetComponentsInChildren<TextPopUp>(true)) {
      texts.push_back(p->Owner().Name() + " " + p->textField->text);
    }
    return texts;
  }
  std::size_t Impulses() const { return platform::CameraImpulses::LiveCount(); }

  // The fixture owns the templates; the effects components are handed plain pointers to them, so
  // these must stay alive while a test runs.
  std::unique_ptr<SceneObject> popUp, mergePopUp, coin, confetti;
  platform::ImpulseSignal light, medium;
  platform::ui::LayoutRect* popUps = nullptr;
  platform::ui::LayoutRect* rewards = nullptr;
  platform::ui::Label* counter = nullptr;
  EffectsManager* effects = nullptr;
  platform::CameraImpulseSource* source = nullptr;
  BattleEffects* feedback = nullptr;
};

TEST_F(BattleEffectsTest, APlayerMergeShowsItsNewSizeRateLimitedAndBotsShowNothing) {
  SceneObject& player = CharacterTemplate();
  SceneObject& bot = CharacterTemplate({.bot = true});
  CharacterBehaviour& self = Spawn(player, {0, 0, 0});
  self.Merge(Spawn(player, {0, 0, -2}));
  EXPECT_EQ(PopUpTexts(), std::vector<std::string>{"MergePopUp x2"});
  // This merge makes three runners but shows nothing. The size still grows, which is why the next
  // label reads x4 and not x3.
  self.Merge(Spawn(player, {0, 0, -2}));
  EXPECT_EQ(PopUpTexts().size(), 1u) << "within the interval";
  Seconds(0.3f);
  self.Merge(Spawn(player, {0, 0, -2}));
  EXPECT_EQ(PopUpTexts().back(), "MergePopUp x4");
  // Waits out the interval again, so the bots' silence cannot be put down to the rate limit.
  Seconds(0.3f);
  Spawn(bot, {5, 0, 0}).Merge(Spawn(bot, {5, 0, 2}));
  EXPECT_EQ(PopUpTexts().size(), 2u) << "the bots' merges pop nothing up";
}

TEST_F(BattleEffectsTest, NoMoreThanTheCapOfPopUpsLiveAtOnce) {
  // With no interval, only the cap can hold pop-ups back: ten merges at one instant leave three.
  feedback->popUpInterval = 0;
  feedback->maxLivePopUps = 3;
  SceneObject& player = CharacterTemplate();
  for (int i = 0; i < 10; ++i) {
    CharacterBehaviour& c = Spawn(player, {static_cast<float>(i), 0, 0});
    c.Merge(Spawn(player, {static_cast<float>(i), 0, -2}));
  }
  EXPECT_EQ(PopUpTexts().size(), 3u);
  Seconds(2.6f);  // the default settings remove a pop-up at 2.5 s
  EXPECT_EQ(PopUpTexts().size(), 0u);
}

TEST_F(BattleEffectsTest, SplitsAndBigLogHitsShakeLightlyAtMostOncePerInterval) {
  SceneObject& player = CharacterTemplate();
  CharacterBehaviour& small = Spawn(player, {0, 0, 0});
  small.PushLog();
  EXPECT_EQ(Impulses(), 0u) << "a small character hitting the log";
  SceneObject& big = CharacterTemplate({.scale = 2.2f});
  Spawn(big, {2, 0, 0}).PushLog();
  EXPECT_EQ(Impulses(), 1u);
  EXPECT_EQ(source->signal.Get(), &light);
  Spawn(big, {-2, 0, 0}).Disconnect();
  EXPECT_EQ(Impulses(), 1u) << "within the interval";
  // Long enough for another light shake. The first impulse is still live, so the count goes from 1
  // to 2.
  Seconds(0.45f);
  Spawn(big, {-2, 0, 0}).Disconnect();
  EXPECT_EQ(Impulses(), 2u);
}

TEST_F(BattleEffectsTest, ALossShakesMedium) {
  manager->StartLevel();
  manager->LoseLevel();
  EXPECT_EQ(Impulses(), 1u);
  EXPECT_EQ(source->signal.Get(), &medium);
}

TEST_F(BattleEffectsTest, AWinPlaysConfettiAndSendsCappedCoinsToTheCounter) {
  manager->StartLevel();
  manager->WinLevel();
  EXPECT_EQ(rewards->Owner().ChildCount(), 12u);
  int confettiCopies = 0;
  // Confetti copies are looked for among the scene's root objects, by the template's name.
  for (std::size_t i = 0; i < world.ActiveScene().RootCount(); ++i) {
    confettiCopies += world.ActiveScene().Root(i).Name() == "Confetti" ? 1 : 0;
  }
  EXPECT_EQ(confettiCopies, 1);
  EXPECT_EQ(counter->text, "0") << "the count rises as the coins arrive";
  // Gives all twelve coins time to arrive, after which the label matches the total.
  Seconds(1.6f);
  EXPECT_EQ(counter->text, "12");
  EXPECT_EQ(feedback->Coins(), 12);

  // A second win while the twelve coins still sit on the counter: only
  // eight more fit under the cap of 20.
  ASSERT_EQ(rewards->Owner().ChildCount(), 12u);
  manager->CompleteLevel();
  manager->StartLevel();
  manager->WinLevel();
  EXPECT_EQ(rewards->Owner().ChildCount(), 20u);
  EXPECT_EQ(feedback->Coins(), 20);
}

// The label tells the player how big the character is, not how many merges
// it went through: merged crowds add up and a split shares them out.
TEST_F(BattleEffectsTest, MergeLabelsCountTheRunnersACharacterIsMadeOf) {
  // No interval and a high cap let every merge show its label, so the last text belongs to the
  // latest merge.
  feedback->popUpInterval = 0;
  feedback->maxLivePopUps = 100;
  SceneObject& player = CharacterTemplate();
  CharacterBehaviour& a = Spawn(player, {0, 0, 0});
  a.Merge(Spawn(player, {0, 0, -2}));
  a.Merge(Spawn(player, {0, 0, -2}));
  CharacterBehaviour& b = Spawn(player, {4, 0, 0});
  b.Merge(Spawn(player, {4, 0, -2}));
  a.Merge(b);
  EXPECT_EQ(PopUpTexts().back(), "MergePopUp x5") << "three runners and two";
  a.Disconnect();
  EXPECT_EQ(a.Runners(), 3) << "five split into three and two";
  // The split left three runners, so one more makes four.
  a.Merge(Spawn(player, {0, 0, -2}));
  EXPECT_EQ(PopUpTexts().back(), "MergePopUp x4");
  CharacterBehaviour& lone = Spawn(player, {-4, 0, 0});
  lone.Disconnect();
  EXPECT_EQ(lone.Runners(), 1) << "a lone runner's split makes two runners";
}

// The coins that fly to the counter are the score of the win and go to the
// stored total, which the counter shows.
TEST_F(BattleEffectsTest, AWinsCoinsAreAddedToTheScoreAndTheStoredTotalTheCounterShows) {
  // Stored before the score manager exists, so the win has an earlier total to add to: 30 + 12 =
  // 42.
  world.Preferences().SetInt("Coins", 30);
  auto& scores = world.CreateObject("Scores").AddComponent<ScoreManager>();
  // A score other than zero shows that a win adds to it: 5 + 12 = 17, then 17 + 8 = 25 after the
  // second win.
  scores.SetScore(5);
  manager->StartLevel();
  manager->WinLevel();
  EXPECT_EQ(scores.Score(), 17);
  EXPECT_EQ(scores.Coins(), 42);
  // Checked before any frame runs: score and stored total rise at the win itself, while the label
  // catches up as the coins land.
  EXPECT_EQ(world.Preferences().GetInt("Coins"), 42);
  Seconds(1.6f);
  EXPECT_EQ(counter->text, "42");

  // Under the cap of live coins only eight fly: eight are counted.
  manager->CompleteLevel();
  manager->StartLevel();
  manager->WinLevel();
  EXPECT_EQ(scores.Coins(), 50);
  EXPECT_EQ(scores.Score(), 25);
  Seconds(1.6f);
  EXPECT_EQ(counter->text, "50");
}

}  // namespace
}  // namespace battle_test
