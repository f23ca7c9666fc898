/*
 * Exercises the interstitial ad flow through an ad manager placed in a small world, then the ad
 * object by itself, and finally the analytics hooks through captured log lines. Load speed and
 * failure come from settings shared by all ads, so each test picks its outcome by configuring them
 * before a request is made. The fixture saves and restores those settings around its tests; the ad
 * tests without the fixture must do so themselves.
 */
#include "services/ad_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/log.h"
#include "platform/scene/world.h"
#include "services/analytics_manager.h"

namespace {

using platform::AdsSettings;
using platform::InterstitialAd;

class AdManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = InterstitialAd::Settings();
    AdsSettings s;
    s.loadImmediately = true;
    InterstitialAd::Configure(s);
    manager = &world.CreateObject("Ads").AddComponent<AdManager>();
  }
  void TearDown() override { InterstitialAd::Configure(saved); }

  // One level as the match controller drives it: request at start, show at completion.
  bool PlayLevel() {
    // The shown count is static and carries over between tests, so only its growth during this
    // call tells whether an ad appeared.
    int before = InterstitialAd::ShownCount();
    manager->RequestAndLoadInterstitialAd();
    manager->ShowInterstitialAd();
    return InterstitialAd::ShownCount() > before;
  }

  AdsSettings saved;
  platform::World world;
  // Points at a component created in the world above, so it must not be used once that world is
  // gone.
  AdManager* manager = nullptr;
};

TEST_F(AdManagerTest, DefaultFrequencyShowsOnTheFirstThirdAndFifthCompletion) {
  std::vector<bool> shown;
  for (int i = 0; i < 6; ++i) shown.push_back(PlayLevel());
  EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false, true, false}));
  // The count includes turns skipped by the frequency: six loaded ads give 6 here although only
  // three were displayed.
  EXPECT_EQ(manager->ShowedAdsCount(), 6);
}

TEST_F(AdManagerTest, FrequencyOneShowsEveryLoadedAd) {
  manager->interstitialFrequency = 1;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(PlayLevel());
}

TEST_F(AdManagerTest, AnAdNotLoadedInTimeShowsNothingAndDoesNotCount) {
  AdsSettings slow;
  slow.loadDelaySeconds = 60;
  InterstitialAd::Configure(slow);
  EXPECT_FALSE(PlayLevel());
  EXPECT_EQ(manager->ShowedAdsCount(), 0);
  EXPECT_EQ(manager->InterstitialAd()->GetState(), InterstitialAd::State::Loading) << "a fresh request was made";
}

TEST_F(AdManagerTest, FailedLoadsAreNeverShown) {
  AdsSettings failing;
  failing.loadImmediately = true;
  failing.failureRate = 1;
  InterstitialAd::Configure(failing);
  EXPECT_FALSE(PlayLevel());
  EXPECT_EQ(manager->ShowedAdsCount(), 0);
}

TEST_F(AdManagerTest, ShowBeforeAnyRequestRequestsOne) {
  // With immediate loading the ad requested by this call is ready when it returns, yet it is not
  // shown, so the count stays 0.
  manager->ShowInterstitialAd();
  ASSERT_NE(manager->InterstitialAd(), nullptr);
  EXPECT_TRUE(manager->InterstitialAd()->IsLoaded());
  EXPECT_EQ(manager->ShowedAdsCount(), 0);
}

TEST_F(AdManagerTest, DestroyKeepsTheReferenceToTheDestroyedAd) {
  manager->RequestAndLoadInterstitialAd();
  manager->DestroyInterstitialAd();
  // After a destroy the pointer is still non-null, so callers must ask IsDestroyed rather than
  // test for null.
  ASSERT_NE(manager->InterstitialAd(), nullptr);
  EXPECT_TRUE(manager->InterstitialAd()->IsDestroyed());
  manager->ShowInterstitialAd();  // not loaded any more: a fresh request
  EXPECT_FALSE(manager->InterstitialAd()->IsDestroyed());
}

TEST(InterstitialAdTest, BackgroundLoadIsPolledFromTheMainThread) {
  AdsSettings saved = InterstitialAd::Settings();
  AdsSettings s;
  s.loadDelaySeconds = 0.01f;
  InterstitialAd::Configure(s);
  InterstitialAd ad("unit");
  ad.Load({});
  EXPECT_EQ(ad.GetState(), InterstitialAd::State::Loading);
  // The load needs about 10 ms; the ten-second limit only stops a load that never finishes from
  // looping forever.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!ad.IsLoaded() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(ad.IsLoaded());
  // Capturing starts after the load, so the single Info entry expected below comes from the two
  // Show calls.
  platform::LogCapture log;
  ad.Show();
  ad.Show();
  EXPECT_EQ(log.Count(platform::LogLevel::Info), 1) << "an ad shows once";
  EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "advertisement shown (ad unit unit)"));
  InterstitialAd::Configure(saved);
}

TEST(InterstitialAdTest, DestroyingWhileLoadingReturnsPromptly) {
  AdsSettings saved = InterstitialAd::Settings();
  AdsSettings s;
  s.loadDelaySeconds = 30;
  InterstitialAd::Configure(s);
  {
    InterstitialAd ad("unit");
    ad.Load({});
  }  // the destructor cancels the load; a hang here fails the test by its timeout
  InterstitialAd::Configure(saved);
}

TEST(AnalyticsTest, ProgressionHooksLogStartAndComplete) {
  platform::LogCapture log;
  Hypercasual::Core::AnalyticsEvents::ProgressionStatusStart();
  Hypercasual::Core::AnalyticsEvents::ProgressionStatusComplete(12);
  // Fatal on purpose: the next lines index entries 0 and 1, which a shorter log would not have.
  ASSERT_EQ(log.Entries().size(), 2u);
  EXPECT_EQ(log.Entries()[0].message, "Start");
  EXPECT_EQ(log.Entries()[1].message, "Complete");
}

}  // namespace
