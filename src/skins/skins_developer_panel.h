// Three small buttons for trying skin persistence in a development build:
// save the current skins as the custom set (writing the default set first,
// while it is empty), load the custom set back, and reset to the defaults.
// Each ends with a change to the level's skin, so the result shows at once.
// In any other build the panel's object is switched off when created.
#pragma once

#include "platform/event.h"
#include "platform/scene/component.h"
#include "platform/ui/button.h"

namespace Hypercasual::Core {

class SkinsDeveloperPanel : public platform::Component {
 public:
  platform::Handle<platform::ui::Button> saveButton;   // authored
  platform::Handle<platform::ui::Button> loadButton;   // authored
  platform::Handle<platform::ui::Button> resetButton;  // authored

  void Save();
  void Load();
  void Reset();

  void Describe(platform::FieldVisitor& v) override;

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  static void ShowLevelSkin();
  platform::Subscriptions subscriptions_;  // while enabled
};

}  // namespace Hypercasual::Core
