/*
 * Works out the group's alpha anew on every frame from the panel registry, so no event is needed;
 * a screen the registry lacks counts as closed.
 */
#include "ui/hidden_under_result_screens.h"

#include "platform/ui/panels.h"
#include "ui/lose_panel.h"
#include "ui/win_panel.h"

namespace Hypercasual::Core {

bool HiddenUnderResultScreens::AnyResultScreenOpen() {
  const auto* win = platform::ui::Panels::Get<WinPanel>();
  const auto* lose = platform::ui::Panels::Get<LosePanel>();
  return (win && win->IsOpen()) || (lose && lose->IsOpen());
}

void HiddenUnderResultScreens::OnFrame() { alpha = AnyResultScreenOpen() ? 0.0f : 1.0f; }

}  // namespace Hypercasual::Core
