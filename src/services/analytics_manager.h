// Progression hooks for analytics. In this game they only write to the log.
#pragma once

#include "platform/scene/component.h"

namespace Hypercasual::Core {

class AnalyticsEvents {
 public:
  static void Initialize() {}
  static void ProgressionStatusStart();
  // The score is not sent anywhere yet.
  static void ProgressionStatusComplete(int score);
};

}  // namespace Hypercasual::Core

class AnalyticsManager : public platform::Component {
 protected:
  void OnCreated() override { Hypercasual::Core::AnalyticsEvents::Initialize(); }
};
