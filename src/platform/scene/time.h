// The clocks of the running world. Game time is scaled by the time scale;
// real time is not. Both start at 0 when the world is made.
#pragma once

namespace platform {

class Time {
 public:
  // Fixed length of a physics step, seconds of game time.
  static constexpr float FIXED_DELTA_TIME = 0.02f;
  // Longest frame the game clock accepts; a longer hitch is cut to this.
  static constexpr float MAXIMUM_DELTA_TIME = 0.25f;

  // Game seconds since start.
  static float Now();
  // Real seconds since start.
  static float RealTime();
  // Game seconds of this frame (the fixed step inside a physics step).
  static float DeltaTime();
  // Real seconds of this frame.
  static float UnscaledDeltaTime();
  static float TimeScale();
  // 0 stops game time; negative values are refused as 0.
  static void SetTimeScale(float scale);
  // Frames completed since start.
  static int FrameCount();
};

class Application {
 public:
  static int TargetFrameRate();
  // Frames per second the frame loop paces itself to; 0 or less: unpaced.
  static void SetTargetFrameRate(int framesPerSecond);
  // A build setting (on in debug builds); worlds made for tests may override it.
  static bool IsDevelopmentBuild();
  // Asks the frame loop to end after this frame; the quit calls run then.
  static void Quit();
  static bool IsQuitRequested();
};

}  // namespace platform
