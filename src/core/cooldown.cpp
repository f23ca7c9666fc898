/*
 * Stores only the game time of the last reset and compares it with the clock on demand, so nothing
 * has to tick each frame.
 */
#include "core/cooldown.h"

#include "platform/scene/time.h"

namespace Hypercasual::Core {

namespace {
double Now() { return platform::Time::Now(); }
}  // namespace

Cooldown::Cooldown(float targetElapsedTime, float initialTime) : _tagetElapsedTime(targetElapsedTime) {
  (void)initialTime;
}

double Cooldown::ElapsedSinceReset() const { return Now() - resetTime_; }

bool Cooldown::_Finished() const { return ElapsedSinceReset() >= _tagetElapsedTime; }

void Cooldown::Reset() { SetResetTime_(Now()); }

void Cooldown::Reset(float newTargetElapsedTime) {
  // The length goes first, so an overridden Reset() already sees the new one.
  SetTargetElapsedTime(newTargetElapsedTime);
  Reset();
}

// Backdates the reset: at time 10 with length 3 it becomes 7, so 3 seconds have elapsed.
void Cooldown::Finish() { SetResetTime_(Now() - _tagetElapsedTime); }

float Cooldown::GetElapsedTime() const { return static_cast<float>(ElapsedSinceReset()); }

float Cooldown::GetTimeLeft() const { return static_cast<float>(_tagetElapsedTime - ElapsedSinceReset()); }

void Cooldown::Describe(platform::FieldVisitor& v) { platform::VisitField(v, "_tagetElapsedTime", _tagetElapsedTime); }

}  // namespace Hypercasual::Core
