/*
 * Records each quad or text block as a command holding its kind, its index in that kind's array
 * and the clip current when it was added, so one walk over the commands replays the mixed kinds in
 * order.
 */
#include "platform/render/draw_list.h"

#include <algorithm>
#include <utility>

namespace platform {

void DrawList::Clear() {
  commands_.clear();
  quads_.clear();
  texts_.clear();
  runs_.clear();
  clips_.clear();
  clip_ = -1;
}

void DrawList::SetClip(const Rect* rect) {
  if (!rect) {
    clip_ = -1;
    return;
  }
  if (clip_ >= 0 && clips_[static_cast<std::size_t>(clip_)] == *rect) return;
  auto found = std::find(clips_.begin(), clips_.end(), *rect);
  clip_ = static_cast<int>(found - clips_.begin());
  if (found == clips_.end()) clips_.push_back(*rect);
}

void DrawList::AddQuad(DrawQuad quad) {
  commands_.push_back({DrawKind::Quad, quads_.size(), clip_});
  quads_.push_back(std::move(quad));
}

void DrawList::AddText(const DrawText& text, const std::vector<TextRun>& runs) {
  if (runs.empty()) return;
  commands_.push_back({DrawKind::Text, texts_.size(), clip_});
  texts_.push_back(text);
  // The caller's firstRun and runCount are overwritten: only the list knows where the runs land.
  texts_.back().firstRun = runs_.size();
  texts_.back().runCount = runs.size();
  runs_.insert(runs_.end(), runs.begin(), runs.end());
}

}  // namespace platform
