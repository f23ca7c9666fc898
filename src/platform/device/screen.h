// The screen (window) the game draws to: size in pixels, pixel density.
// Headless runs keep the portrait default.
#pragma once

namespace platform {

class Screen {
 public:
  static constexpr int DEFAULT_WIDTH = 540;
  static constexpr int DEFAULT_HEIGHT = 960;
  // Used when the device reports no density (0) or an absurd one.
  static constexpr float DEFAULT_DPI = 160.0f;

  static int Width();
  static int Height();
  static void SetSize(int width, int height);
  // Dots per inch; never 0.
  static float Dpi();
  // A reported density of 0 or less falls back to DEFAULT_DPI.
  static void SetDpi(float dpi);
};

}  // namespace platform
