/*
 * Ties each screen and widget class to the text name by which the type registry knows it. The
 * names are plain strings, independent of the class names: after renaming a class, keep its
 * string, or files that use the old name no longer match it.
 */
#include "ui/register_ui_types.h"

#include "platform/scene/type_registry.h"
#include "ui/advanced_content_size_fitter.h"
#include "ui/fill_progress_slider.h"
#include "ui/hidden_under_result_screens.h"
#include "ui/level_progress_panel.h"
#include "ui/lose_panel.h"
#include "ui/race_indicator_behaviour.h"
#include "ui/race_progress_slider.h"
#include "ui/score_panel.h"
#include "ui/stage_indicator_behaviour.h"
#include "ui/stage_progress_slider.h"
#include "ui/start_panel.h"
#include "ui/win_panel.h"

namespace Hypercasual::Core {

void RegisterUiTypes() {
  using platform::TypeRegistry;
  // The leading :: picks these three from the global namespace, where LosePanel is declared. The
  // types below it need no prefix, being found from within Hypercasual::Core.
  TypeRegistry::RegisterComponent<::StartPanel>("StartPanel");
  TypeRegistry::RegisterComponent<::WinPanel>("WinPanel");
  TypeRegistry::RegisterComponent<::LosePanel>("LosePanel");
  TypeRegistry::RegisterComponent<ScorePanel>("ScorePanel");
  TypeRegistry::RegisterComponent<AdvancedContentSizeFitter>("AdvancedContentSizeFitter");
  TypeRegistry::RegisterComponent<LevelProgressPanel>("LevelProgressPanel");
  TypeRegistry::RegisterComponent<FillProgressSlider>("FillProgressSlider");
  TypeRegistry::RegisterComponent<RaceProgressSlider>("RaceProgressSlider");
  TypeRegistry::RegisterComponent<RaceIndicatorBehaviour>("RaceIndicatorBehaviour");
  TypeRegistry::RegisterComponent<StageProgressSlider>("StageProgressSlider");
  TypeRegistry::RegisterComponent<StageIndicatorBehaviour>("StageIndicatorBehaviour");
  TypeRegistry::RegisterComponent<HiddenUnderResultScreens>("HiddenUnderResultScreens");
}

}  // namespace Hypercasual::Core
