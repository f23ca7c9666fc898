/*
 * Each hook writes one fixed word to the log and keeps no state.
 */
#include "services/analytics_manager.h"

#include "platform/log.h"

namespace Hypercasual::Core {

void AnalyticsEvents::ProgressionStatusStart() { platform::Log::Info("Start"); }

void AnalyticsEvents::ProgressionStatusComplete(int score) {
  (void)score;
  platform::Log::Info("Complete");
}

}  // namespace Hypercasual::Core
