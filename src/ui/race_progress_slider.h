// The race slider: a track along which one coloured mark per racer sits at
// that racer's progress. Game code registers the racers and moves them; a
// level init hides every mark until its racer is registered again.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "platform/color.h"
#include "platform/event.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/layout_rect.h"
#include "ui/i_progress_slider.h"
#include "ui/progress_slider_base.h"
#include "ui/race_indicator_behaviour.h"

namespace Hypercasual::Core {

class RaceProgressSlider : public ProgressSliderBase, public IProgressSlider {
 public:
  // Copied for each new racer; holds a RaceIndicatorBehaviour. Keep it out of
  // the slider's own subtree, or Initialize counts it as a racer.
  platform::Handle<platform::SceneObject> indicatorTemplate;
  // Holds the marks; its width (size delta x) is the track's length. Keep it
  // under the slider so marks made for earlier levels are found again.
  platform::Handle<platform::ui::LayoutRect> indicatorsParent;
  platform::Color defaultColor = platform::Color::White();  // of idle marks
  bool finishLineEnabled = true;
  platform::Handle<platform::SceneObject> finishLine;  // the finish line mark

  // Hides every mark under the slider, white at (0, 0); shows the finish
  // line as set. Running it twice leaves the same state.
  void Initialize() override;

  // Shows racer `playerIndex` in `playerColor` at `progress`. An index past
  // the last mark makes a new mark, which takes the next free index.
  void RegisterIndicator(int playerIndex, const platform::Color& playerColor, float progress);
  // Moves racer `playerIndex`; an index without a mark is refused and logged.
  void UpdateIndicatorProgress(int playerIndex, float progress);

  const std::vector<platform::Handle<RaceIndicatorBehaviour>>& Indicators() const { return indicators; }

  // Stored only; nothing draws it.
  float Fill() const override { return fill; }
  void SetFill(float value) override { fill = value; }

  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  // Along the track, not clamped: progress 1.5 lies beyond its end.
  glm::vec2 GetPositionFromProgress(float progress) const;
  // The mark of `playerIndex`, or null after logging the refusal.
  RaceIndicatorBehaviour* IndicatorAt(int playerIndex, const char* operation);

  float fill = 0.75f;
  std::vector<platform::Handle<RaceIndicatorBehaviour>> indicators;  // index = racer
  // A caller that moves a racer every frame would flood the log: only the
  // first refusal is reported.
  bool refusalReported_ = false;
  // Initialize on every level init from the first frame until destroyed.
  platform::Subscriptions fromFirstFrame_;
};

}  // namespace Hypercasual::Core
