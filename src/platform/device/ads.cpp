/*
 * Simulates interstitial ads: Load decides at once whether it will fail, then publishes the result
 * at once, from a thread after a delay, or on a later poll in the browser. Owner and loader thread
 * meet only in the Shared block, through its atomics. Settings, presenter, shown count and random
 * generator are common to all ads.
 */
#include "platform/device/ads.h"

#include <chrono>
#include <mutex>
#include <random>

#include "platform/log.h"

namespace platform {
namespace {

struct AdsState {
  AdsSettings settings;
  InterstitialAd::Presenter presenter;
  int shown = 0;
  std::mutex mutex;
  // The fixed seed makes the sequence of draws the same on each run.
  std::minstd_rand rng{12345};
};

AdsState& Global() {
  static AdsState state;
  return state;
}

// Rates at or beyond the ends of 0..1 return early without using up a draw. With a rate of 0.25, a
// draw of 0.1 fails the load and 0.6 lets it succeed.
bool DrawFailure(float rate) {
  if (rate <= 0) return false;
  if (rate >= 1) return true;
  AdsState& g = Global();
  std::lock_guard<std::mutex> lock(g.mutex);
  return std::uniform_real_distribution<float>(0, 1)(g.rng) < rate;
}

}  // namespace

InterstitialAd::InterstitialAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}

InterstitialAd::~InterstitialAd() { Destroy(); }

void InterstitialAd::Configure(const AdsSettings& settings) { Global().settings = settings; }
const AdsSettings& InterstitialAd::Settings() { return Global().settings; }
void InterstitialAd::SetPresenter(Presenter presenter) { Global().presenter = std::move(presenter); }
int InterstitialAd::ShownCount() { return Global().shown; }

// The owner's flags outrank the load state, so a destroyed ad reports Destroyed even if it was
// shown before.
InterstitialAd::State InterstitialAd::GetState() const {
  if (destroyed_) return State::Destroyed;
  if (shown_) return State::Shown;
  return LoadState();
}

InterstitialAd::State InterstitialAd::LoadState() const {
#if defined(__EMSCRIPTEN__)
  if (state_->load == State::Loading && std::chrono::steady_clock::now() >= state_->readyAt) {
    state_->load = state_->outcome;
  }
#endif
  return state_->load.load();
}

void InterstitialAd::Load(const AdRequest& request) {
  (void)request;
  if (destroyed_ || state_->load == State::Loading) return;
  const AdsSettings settings = Settings();
  bool fails = DrawFailure(settings.failureRate);
  if (settings.loadImmediately) {
    state_->load = fails ? State::Failed : State::Loaded;
    return;
  }
  // Assigning to a thread that is still joinable would terminate the program. The earlier load is
  // no longer Loading, so its thread has stored its result and the join is brief.
  if (loader_.joinable()) loader_.join();
  state_->load = State::Loading;
  // The thread holds its own reference to the state and does not capture the ad itself.
  auto shared = state_;
  auto delay = std::chrono::duration<float>(settings.loadDelaySeconds);
#if defined(__EMSCRIPTEN__)
  // The page has one thread: the load ends when polled once its delay is over.
  shared->readyAt =
      std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(delay);
  shared->outcome = fails ? State::Failed : State::Loaded;
  return;
#endif
  loader_ = std::thread([shared, delay, fails] {
    // Sleeps in short slices so a destroyed ad does not hold up its owner.
    auto until =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(delay);
    while (std::chrono::steady_clock::now() < until) {
      if (shared->cancelled) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    shared->load = fails ? State::Failed : State::Loaded;
  });
}

void InterstitialAd::Show() {
  if (destroyed_ || shown_ || !IsLoaded()) return;
  // Set before the presenter runs, so a presenter that asks sees State::Shown and a nested Show()
  // does nothing.
  shown_ = true;
  AdsState& g = Global();
  ++g.shown;
  if (g.presenter) {
    g.presenter(*this);
  } else {
    Log::Info("advertisement shown (ad unit " + adUnitId_ + ")");
  }
}

void InterstitialAd::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  // Must come before the join: the thread checks it between 5 ms sleeps, so the join need not last
  // the whole load delay.
  state_->cancelled = true;
  if (loader_.joinable()) loader_.join();
}

}  // namespace platform
