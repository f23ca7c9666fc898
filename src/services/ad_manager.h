// Interstitial ads between levels: a fresh ad is requested when a level
// starts, and on every interstitialFrequency-th completion that finds one
// loaded it is shown.
#pragma once

#include <memory>

#include "core/scene_singleton.h"
#include "platform/device/ads.h"

class AdManager : public Hypercasual::Core::SceneSingleton<AdManager> {
 public:
  // Authored. Show on every n-th show request that finds a loaded ad; 1 or more. Default 2.
  int interstitialFrequency = 2;

  void RequestAndLoadInterstitialAd();
  void ShowInterstitialAd();
  void DestroyInterstitialAd();

  int ShowedAdsCount() const { return showedAdsCount; }
  const platform::InterstitialAd* InterstitialAd() const { return interstitialAd.get(); }

  void Describe(platform::FieldVisitor& visitor) override;

 private:
  std::shared_ptr<platform::InterstitialAd> interstitialAd;
  int showedAdsCount = 0;
};
