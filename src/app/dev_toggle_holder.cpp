/*
 * Waits out the start delay, then gathers the enabled toggles of three activation types from the
 * loaded scenes and presses one scripted finger on each, all in the same frame. Later frames let
 * each finger go at its own release time, and the holder is done once none is still held.
 */
#include "app/dev_toggle_holder.h"

#include "devtools/debug_console_activation.h"
#include "devtools/log_console_activation_panel.h"
#include "devtools/stats_overlay_activation_panel.h"
#include "platform/log.h"
#include "platform/scene/time.h"
#include "platform/scene/world.h"
#include "platform/ui/layout_rect.h"

namespace app {
namespace {

// Walks depth first and goes on below an object whose own toggle is disabled, since each toggle is
// tested by itself.
template <class T>
void CollectToggles(const platform::SceneObject& object, std::vector<std::pair<const T*, float>>& out) {
  for (const T* toggle : object.GetComponents<T>()) {
    if (toggle->IsActiveAndEnabled()) out.emplace_back(toggle, toggle->activationHoldTimeSeconds);
  }
  for (std::size_t i = 0; i < object.ChildCount(); ++i) CollectToggles(object.Child(i), out);
}

}  // namespace

void DevToggleHolder::Begin() {
  begun_ = true;
  std::vector<std::pair<const platform::Component*, float>> toggles;
  for (platform::Scene* scene : platform::World::Current().Scenes()) {
    for (std::size_t i = 0; i < scene->RootCount(); ++i) {
      std::vector<std::pair<const Hypercasual::Core::DebugConsoleActivation*, float>> a;
      std::vector<std::pair<const Hypercasual::Core::LogConsoleActivationPanel*, float>> b;
      std::vector<std::pair<const Hypercasual::Core::StatsOverlayActivationPanel*, float>> c;
      CollectToggles(scene->Root(i), a);
      CollectToggles(scene->Root(i), b);
      CollectToggles(scene->Root(i), c);
      for (auto& t : a) toggles.emplace_back(t.first, t.second);
      for (auto& t : b) toggles.emplace_back(t.first, t.second);
      for (auto& t : c) toggles.emplace_back(t.first, t.second);
    }
  }
  if (toggles.empty()) platform::Log::Warning("--hold-dev-toggles: the scene has no developer toggles");
  // Ids advance only for toggles that have a rectangle, so the fingers are numbered without gaps.
  int id = FIRST_FINGER_ID;
  for (auto& [toggle, seconds] : toggles) {
    auto* rect = toggle->GetComponent<platform::ui::LayoutRect>();
    if (!rect) continue;
    platform::ui::Rect r = rect->ScreenRect();
    // Pressed at 1.5 s, a toggle with a 2 s hold time is released on the first frame at or after
    // 3.7 s.
    Hold hold{platform::ScriptedFinger(id++), platform::Time::RealTime() + seconds + EXTRA_HOLD};
    hold.finger.Press(r.min + r.size * 0.5f);
    holds_.push_back(hold);
  }
}

void DevToggleHolder::OnFrame() {
  if (done_) return;
  if (!begun_) {
    if (platform::Time::RealTime() >= START_DELAY) Begin();
    return;
  }
  bool holding = false;
  for (Hold& hold : holds_) {
    if (!hold.finger.IsDown()) continue;
    if (platform::Time::RealTime() >= hold.releaseAt) {
      hold.finger.Release();
    } else {
      holding = true;
    }
  }
  // With nothing to hold, this turns true on the frame after Begin.
  done_ = !holding;
}

}  // namespace app
