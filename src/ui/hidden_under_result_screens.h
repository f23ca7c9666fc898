// Hides what lies under it while the win or the lose screen is open (or
// opening): the floating texts and the HUD do not show through the result
// screens' dimming. The screens are found through the panel registry.
#pragma once

#include "platform/ui/group.h"

namespace Hypercasual::Core {

class HiddenUnderResultScreens : public platform::ui::Group {
 public:
  // Whether the win or the lose screen is open or opening.
  static bool AnyResultScreenOpen();

 protected:
  void OnFrame() override;
};

}  // namespace Hypercasual::Core
