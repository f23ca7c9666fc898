/*
 * Holds one interstitial at a time. Requesting destroys the held ad before loading its
 * replacement, and a show request either displays a loaded ad or asks for another, as the counter
 * decides.
 */
#include "services/ad_manager.h"

#include "logjam/config.h"

void AdManager::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "interstitialFrequency", interstitialFrequency);
}

void AdManager::RequestAndLoadInterstitialAd() {
  if (interstitialAd) interstitialAd->Destroy();
  interstitialAd = std::make_shared<platform::InterstitialAd>(platform::config::kAdUnitId);
  interstitialAd->Load(platform::AdRequest{});
}

void AdManager::ShowInterstitialAd() {
  if (!interstitialAd || !interstitialAd->IsLoaded()) {
    RequestAndLoadInterstitialAd();
    return;
  }
  // A frequency below 1 would divide by zero; the scene value is meant to be 1 or more.
  int frequency = interstitialFrequency >= 1 ? interstitialFrequency : 1;
  if (showedAdsCount % frequency == 0) {
    interstitialAd->Show();
  } else {
    RequestAndLoadInterstitialAd();
  }
  // Counts requests that found a loaded ad, displayed or not: at frequency 2, counts 0 and 2 show,
  // 1 and 3 reload.
  ++showedAdsCount;
}

void AdManager::DestroyInterstitialAd() {
  if (interstitialAd) interstitialAd->Destroy();
}
