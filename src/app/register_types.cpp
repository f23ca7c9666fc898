#include "app/register_types.h"

#include "battle/register_battle_types.h"
#include "core/examples/register_examples_types.h"
#include "core/register_core_types.h"
#include "devtools/register_devtools_types.h"
#include "feedback/register_feedback_types.h"
#include "generation/register_generation_types.h"
#include "platform/register_platform_types.h"
#include "services/register_services_types.h"
#include "skins/register_skins_types.h"
#include "ui/register_ui_types.h"
#include "utilities/register_utilities_types.h"

namespace app {

// Each folder registers the types it owns, in layer order. Lookups go by name
// or C++ type, so the order only shows in the registry's listing.
void RegisterTypes() {
  platform::RegisterPlatformTypes();
  Hypercasual::Assistance::RegisterUtilitiesTypes();
  Hypercasual::Core::RegisterCoreTypes();
  Hypercasual::Core::RegisterServicesTypes();
  Hypercasual::Effects::RegisterFeedbackTypes();
  Hypercasual::Core::RegisterSkinsTypes();
  Hypercasual::Core::RegisterUiTypes();
  Hypercasual::Core::RegisterGenerationTypes();
  RegisterBattleTypes();
  Hypercasual::Core::RegisterDevtoolsTypes();
  Hypercasual::Examples::RegisterExamplesTypes();
}

}  // namespace app
