/*
 * Keeps a shared list of enabled lights in step with the enable and disable callbacks, so
 * AllEnabled needs no scene search.
 */
#include "platform/render/light.h"

#include "platform/render/enabled_list.h"

namespace platform {

const EnumNames LIGHT_TYPE_NAMES{{"Directional", "Point"}, {0, 1}};

// listed_ is not copied: the copy starts unlisted, whatever the source's state.
Light::Light(const Light& other)
    : Component(other), type(other.type), color(other.color), intensity(other.intensity), range(other.range) {}

Light::~Light() {
  // Covers a light destroyed while still enabled, which would otherwise leave a dangling pointer
  // in the list.
  if (listed_) EnabledList<Light>::Remove(this);
}

const std::vector<Light*>& Light::AllEnabled() { return EnabledList<Light>::Items(); }

void Light::Describe(FieldVisitor& v) {
  // Not "type": a component's "type" in a scene file names the component.
  VisitEnumField(v, "lightType", type, LIGHT_TYPE_NAMES);
  VisitField(v, "color", color);
  VisitField(v, "intensity", intensity);
  VisitField(v, "range", range);
}

void Light::OnEnabled() {
  EnabledList<Light>::Add(this);
  listed_ = true;
}

void Light::OnDisabled() {
  EnabledList<Light>::Remove(this);
  listed_ = false;
}

}  // namespace platform
