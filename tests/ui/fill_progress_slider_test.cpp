/*
 * Sets the fill slider above, at, inside and below its 0 to 1 range and checks the clamped value,
 * its slider control and the filled events.
 */
#include "ui/fill_progress_slider.h"

#include <gtest/gtest.h>

#include "ui/progress_scene.h"

namespace ui_test {
namespace {

TEST(FillProgressSliderTest, FillIsClampedAndEveryFullSetRaisesFilled) {
  ProgressScene s(SliderType::Fill);
  int filled = 0;
  s.fill->onFilled.Subscribe([&] { ++filled; });
  s.fill->SetFill(1.2f);
  EXPECT_FLOAT_EQ(s.fill->Fill(), 1);
  EXPECT_FLOAT_EQ(s.control->Value(), 1);
  EXPECT_EQ(filled, 1);
  s.fill->SetFill(1);
  EXPECT_EQ(filled, 2) << "not only the first time";
  // Neither 0.5 nor -3, clamped to 0, is full, so the count stays.
  s.fill->SetFill(0.5f);
  s.fill->SetFill(-3);
  EXPECT_FLOAT_EQ(s.fill->Fill(), 0);
  EXPECT_FLOAT_EQ(s.control->Value(), 0);
  EXPECT_EQ(filled, 2);
}

}  // namespace
}  // namespace ui_test
