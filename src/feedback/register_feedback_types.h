// The feedback's component and data-asset types (sound, haptics, effects,
// pop-ups, reward bursts, camera shakes), registered under the names files
// use for them.
// Safe to call more than once: a type already registered under its name is
// skipped.
#pragma once

namespace Hypercasual::Effects {

void RegisterFeedbackTypes();

}  // namespace Hypercasual::Effects
