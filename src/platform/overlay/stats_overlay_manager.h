// The performance overlay: frame rate and frame time (mean and worst of the
// last second), where a frame's time goes (physics steps, updates,
// rendering), live objects and characters, the process's memory and, when a
// mixer reports them, the audio figures (or "audio: no sound device").
//
// Place it on an element under a canvas: it fills the element's rectangle
// with a dark backing and lines of text, and takes no presses. It is shown
// while its object is active. Only then does the world time its frames;
// hidden, it gets no calls and costs nothing.
#pragma once

#include <string>

#include "platform/audio/audio_stats.h"
#include "platform/color.h"
#include "platform/overlay/frame_samples.h"
#include "platform/scene/component.h"

namespace platform::ui {
class Image;
class Label;
}  // namespace platform::ui

namespace platform::overlay {

// What the overlay counts in the loaded scenes.
struct SceneCounts {
  int objects = 0;        // every object, active or not
  int activeObjects = 0;  // active in the hierarchy
  int characters = 0;     // active objects with an enabled animator (the puppets)
};
SceneCounts CountScene(const World& world);

// Resident memory of the process in bytes; 0 where the system does not tell.
long long ProcessMemoryBytes();

class StatsOverlayManager : public Component {
 public:
  float fontSize = 28;          // canvas units, above 0
  float padding = 14;           // canvas units between the edge and the text
  float refreshPeriod = 0.25f;  // seconds of real time between updates of the text
  Color backgroundColor{0.03f, 0.04f, 0.07f, 0.82f};
  Color textColor{0.75f, 1.0f, 0.78f, 1};

  StatsOverlayManager() = default;
  // A copy takes the authored values, none of the samples.
  StatsOverlayManager(const StatsOverlayManager& other);

  // The text shown now.
  const std::string& Text() const { return text_; }
  // The text for a summary and counts (as the overlay writes it).
  static std::string Format(const FrameSummary& frames, const SceneCounts& counts, long long memoryBytes,
                            const AudioStats* audio);

  void Describe(FieldVisitor& visitor) override;

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  void Refresh();

  FrameSamples samples_;
  Handle<ui::Label> label_;
  Handle<ui::Image> background_;
  std::string text_;
  double nextRefresh_ = 0;
  bool timing_ = false;
};

}  // namespace platform::overlay
