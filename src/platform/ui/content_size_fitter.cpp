/*
 * Resizes a rectangle to fit the content sources on its own object. Enabling, size changes and
 * layout passes all end in SetLayout, which asks the sources for a size and writes it through the
 * rectangle's setter. That setter can report a size change back to the fitter; LayoutRect's
 * notifying flag stops this from recursing.
 */
#include "platform/ui/content_size_fitter.h"

#include <algorithm>

#include "platform/ui/graphic.h"

namespace platform::ui {

const EnumNames FIT_MODE_NAMES{{"Unconstrained", "MinSize", "PreferredSize"}, {0, 1, 2}};

namespace {

// Takes the maximum per axis, so sources of 200 x 40 and 80 x 90 give 200 x 90. Disabled sources
// do not count.
template <class F>
glm::vec2 Largest(const SceneObject& object, F size) {
  glm::vec2 largest{0, 0};
  for (const auto& c : object.Components()) {
    auto* source = dynamic_cast<const PreferredSizeSource*>(c.get());
    if (!source || !c->Enabled()) continue;
    glm::vec2 s = size(*source);
    largest = {std::max(largest.x, s.x), std::max(largest.y, s.y)};
  }
  return largest;
}

}  // namespace

glm::vec2 ContentSizeFitter::ContentPreferredSize() const {
  return Largest(Owner(), [](const PreferredSizeSource& s) { return s.PreferredSize(); });
}

glm::vec2 ContentSizeFitter::ContentMinSize() const {
  return Largest(Owner(), [](const PreferredSizeSource& s) { return s.MinSize(); });
}

void ContentSizeFitter::SetLayout() {
  LayoutRect* rect = GetComponent<LayoutRect>();
  if (!rect) return;
  FitMode modes[2] = {horizontalFit, verticalFit};
  for (int axis = 0; axis < 2; ++axis) {
    if (modes[axis] == FitMode::Unconstrained) continue;
    // Asked again for each axis, so the vertical fit sees content measured after the horizontal
    // size was set.
    glm::vec2 size = modes[axis] == FitMode::MinSize ? ContentMinSize() : ContentPreferredSize();
    if (rect->Size()[axis] != size[axis]) rect->SetSizeWithCurrentAnchors(static_cast<Axis>(axis), size[axis]);
  }
}

void ContentSizeFitter::Describe(FieldVisitor& visitor) {
  VisitEnumField(visitor, "horizontalFit", horizontalFit, FIT_MODE_NAMES);
  VisitEnumField(visitor, "verticalFit", verticalFit, FIT_MODE_NAMES);
}

}  // namespace platform::ui
