/*
 * Gathers frame timings, scene counts, process memory and audio figures and writes them as a few
 * lines of text on a dark panel. OnCreated finds or builds the image and the text child; OnEnabled
 * asks the world to time its frames and OnDisabled gives that request back. In between, OnFrame
 * adds a sample each frame, and once refreshPeriod has passed Refresh summarizes the samples and
 * updates text and style. The audio source is one pointer shared by the whole program, set through
 * SetAudioStatsSource.
 */
#include "platform/overlay/stats_overlay_manager.h"

#include <cstdio>
#include <fstream>

#include "platform/render/animator.h"
#include "platform/scene/time.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_rect.h"

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

namespace platform::overlay {
namespace {

constexpr const char* TEXT_NAME = "StatsText";

// Returns the pointer itself by reference, so the setter and the getter share one slot. The source
// is not owned: whoever set it must set null before destroying it, since Refresh calls through it.
const AudioStatsSource*& AudioSourceSlot() {
  static const AudioStatsSource* source = nullptr;
  return source;
}

// Goes on into the children of inactive objects too. An active root with one inactive child that
// has an enabled animator gives 2 objects, 1 active, 0 characters.
void Count(const SceneObject& object, SceneCounts& counts) {
  ++counts.objects;
  if (object.ActiveInHierarchy()) {
    ++counts.activeObjects;
    if (const Animator* animator = object.GetComponent<Animator>(); animator && animator->Enabled()) {
      ++counts.characters;
    }
  }
  for (std::size_t i = 0; i < object.ChildCount(); ++i) Count(object.Child(i), counts);
}

double Milliseconds(double seconds) { return seconds * 1000.0; }

}  // namespace

void SetAudioStatsSource(const AudioStatsSource* source) { AudioSourceSlot() = source; }
const AudioStatsSource* GetAudioStatsSource() { return AudioSourceSlot(); }

SceneCounts CountScene(const World& world) {
  SceneCounts counts;
  for (const Scene* scene : world.Scenes()) {
    if (!scene->IsLoaded()) continue;
    for (std::size_t i = 0; i < scene->RootCount(); ++i) Count(scene->Root(i), counts);
  }
  return counts;
}

long long ProcessMemoryBytes() {
#if defined(__linux__)
  // statm: total and resident pages.
  std::ifstream statm("/proc/self/statm");
  long long pages = 0, resident = 0;
  // With 4096-byte pages, 25600 resident pages give 104857600 bytes, shown as 100.0 MB. A failed
  // read falls through to 0, which Format writes as "n/a".
  if (statm >> pages >> resident) return resident * static_cast<long long>(sysconf(_SC_PAGESIZE));
#endif
  return 0;
}

// timing_ stays false in the copy, so it cannot release a timing request that the source object
// made.
StatsOverlayManager::StatsOverlayManager(const StatsOverlayManager& other)
    : Component(other),
      fontSize(other.fontSize),
      padding(other.padding),
      refreshPeriod(other.refreshPeriod),
      backgroundColor(other.backgroundColor),
      textColor(other.textColor) {}

void StatsOverlayManager::Describe(FieldVisitor& visitor) {
  VisitField(visitor, "fontSize", fontSize);
  VisitField(visitor, "padding", padding);
  VisitField(visitor, "refreshPeriod", refreshPeriod);
  VisitField(visitor, "backgroundColor", backgroundColor);
  VisitField(visitor, "textColor", textColor);
}

std::string StatsOverlayManager::Format(const FrameSummary& f, const SceneCounts& counts, long long memoryBytes,
                                        const AudioStats* audio) {
  // Reused for each line; snprintf cuts off what does not fit instead of writing past the end.
  char line[160];
  std::string text;
  std::snprintf(line, sizeof line, "%.1f fps   frame %.1f ms (worst %.1f)\n", f.framesPerSecond,
                Milliseconds(f.meanFrameSeconds), Milliseconds(f.worstFrameSeconds));
  text += line;
  std::snprintf(line, sizeof line, "physics %.2f   updates %.2f   render %.2f ms\n", Milliseconds(f.physicsSeconds),
                Milliseconds(f.updateSeconds), Milliseconds(f.renderSeconds));
  text += line;
  std::snprintf(line, sizeof line, "objects %d (%d active)   characters %d\n", counts.objects, counts.activeObjects,
                counts.characters);
  text += line;
  if (memoryBytes > 0) {
    std::snprintf(line, sizeof line, "memory %.1f MB", static_cast<double>(memoryBytes) / (1024.0 * 1024.0));
  } else {
    std::snprintf(line, sizeof line, "memory n/a");
  }
  text += line;
  // Null leaves the audio line out altogether. The line brings its own leading newline because the
  // memory line ends without one. A mixerLoad of 0.25 prints as 25%.
  if (audio && !audio->deviceOpen) {
    text += "\naudio: no sound device";
  } else if (audio) {
    std::snprintf(line, sizeof line, "\naudio %d voices   mixer %.0f%%", audio->voicesPlaying,
                  static_cast<double>(audio->mixerLoad) * 100.0);
    text += line;
  }
  return text;
}

void StatsOverlayManager::OnCreated() {
  if (!GetComponent<ui::LayoutRect>()) Owner().AddComponent<ui::LayoutRect>();
  ui::Image* image = GetComponent<ui::Image>();
  if (!image) image = &Owner().AddComponent<ui::Image>();
  image->raycastTarget = false;
  background_ = Handle<ui::Image>(image);
  // An existing child of this name is reused with its label settings untouched. If it has no
  // label, label_ stays empty and Refresh skips the text part.
  SceneObject* textObject = Owner().Find(TEXT_NAME);
  if (!textObject) {
    textObject = &Owner().CreateChild(TEXT_NAME);
    textObject->AddComponent<ui::LayoutRect>();
    auto& label = textObject->AddComponent<ui::Label>();
    label.alignment = ui::TextAlignment::TopLeft;
    label.richText = false;
    label.raycastTarget = false;
  }
  label_ = Handle<ui::Label>(textObject->GetComponent<ui::Label>());
}

void StatsOverlayManager::OnEnabled() {
  World::Current().RequestFrameTiming();
  timing_ = true;
  // Samples from before the overlay was hidden would distort the first figures. A due time of 0
  // makes the next OnFrame refresh at once.
  samples_.Clear();
  nextRefresh_ = 0;
}

void StatsOverlayManager::OnDisabled() {
  // The flag pairs each release with one earlier request.
  if (timing_) World::Current().ReleaseFrameTiming();
  timing_ = false;
}

void StatsOverlayManager::OnFrame() {
  World& world = World::Current();
  // The split is the previous frame's, the last one measured completely.
  const FrameTiming& timing = world.LastFrameTiming();
  // At frame count 120 only a timing of frame 119 is accepted. Otherwise the frame's duration is
  // still sampled, just without the split.
  const bool measured = timing.frame >= 0 && timing.frame == world.FrameCount() - 1;
  samples_.Add(world.RealTime(), world.UnscaledDeltaTime(), measured ? &timing : nullptr);
  // The small tolerance keeps rounding from delaying a refresh by a whole frame. The next due time
  // counts from now, not from the last due time, so a long stall is followed by one refresh rather
  // than a burst.
  if (world.RealTime() + 1e-9 >= nextRefresh_) {
    nextRefresh_ = world.RealTime() + refreshPeriod;
    Refresh();
  }
}

void StatsOverlayManager::Refresh() {
  World& world = World::Current();
  AudioStats audio;
  const AudioStatsSource* source = GetAudioStatsSource();
  const bool hasAudio = source && source->ReadAudioStats(audio);
  text_ = Format(samples_.Summarize(world.RealTime()), CountScene(world), ProcessMemoryBytes(),
                 hasAudio ? &audio : nullptr);
  // Style is applied again on every refresh, so edited fields show up without recreating the
  // overlay.
  if (background_) background_->color = backgroundColor;
  if (label_) {
    label_->text = text_;
    label_->fontSize = fontSize;
    label_->color = textColor;
    if (auto* rect = label_->GetLayoutRect()) {
      rect->SetAnchorMin({0, 0});
      rect->SetAnchorMax({1, 1});
      // With the anchors on the parent's corners the size is relative to the parent's: padding 14
      // gives -28 per axis, 14 units on each side.
      rect->SetSizeDelta({-2 * padding, -2 * padding});
      rect->SetAnchoredPosition({0, 0});
    }
  }
}

}  // namespace platform::overlay
