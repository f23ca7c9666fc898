// The ads layer, interstitial format. Loading runs on a background thread
// (with a configurable delay and failure rate, standing in for the network)
// and is only polled from the main thread. Showing hands the ad to the
// presenter: a full-screen overlay in the windowed game, a log line headless.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace platform {

// A default request: no targeting, no extras.
struct AdRequest {};

struct AdsSettings {
  float loadDelaySeconds = 0.5f;
  // Chance 0..1 that a load fails.
  float failureRate = 0.0f;
  // Load inside Load() on the calling thread, for tests that need no waiting.
  bool loadImmediately = false;
  // Seconds the overlay counts down before it can be closed.
  float showSeconds = 5.0f;
};

class InterstitialAd {
 public:
  enum class State { Created, Loading, Loaded, Failed, Shown, Destroyed };
  // Shows an ad; the default writes a log line.
  using Presenter = std::function<void(const InterstitialAd& ad)>;

  explicit InterstitialAd(std::string adUnitId);
  ~InterstitialAd();
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;

  const std::string& AdUnitId() const { return adUnitId_; }
  void Load(const AdRequest& request);
  // Loaded and not yet shown or destroyed.
  bool IsLoaded() const { return !destroyed_ && !shown_ && LoadState() == State::Loaded; }
  State GetState() const;
  // Shows a loaded ad once; does nothing otherwise.
  void Show();
  void Destroy();
  bool IsDestroyed() const { return destroyed_; }

  static void Configure(const AdsSettings& settings);
  static const AdsSettings& Settings();
  static void SetPresenter(Presenter presenter);
  // Ads shown since start, for tests and the overlay.
  static int ShownCount();

 private:
  struct Shared {
    std::atomic<State> load{State::Created};
    std::atomic<bool> cancelled{false};
    // Without threads (the browser) a load ends when it is polled after this.
    std::chrono::steady_clock::time_point readyAt;
    State outcome = State::Loaded;
  };
  // The load's state, ending a thread-less load whose time has come.
  State LoadState() const;

  std::string adUnitId_;
  std::shared_ptr<Shared> state_ = std::make_shared<Shared>();
  std::thread loader_;
  bool shown_ = false;
  bool destroyed_ = false;
};

}  // namespace platform
