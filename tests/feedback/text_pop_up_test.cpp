/*
 * Follows text pop-ups from the moment they are shown until they remove themselves, checking
 * position, scale, alpha and lifetime at chosen times. Each test shows text through the effects
 * manager of an EffectsScene, so a template's settings and the manager's fade curve both take
 * part. Time moves only when a test runs frames, which means values read right after a show call
 * are those set by the call itself.
 */
#include "feedback/text_pop_up.h"

#include <gtest/gtest.h>

#include "feedback/effects_scene.h"
#include "platform/device/screen.h"

namespace {

using namespace feedback_test;

TEST(TextPopUpTest, WithTheDefaultsFloatsUpPunchesFadesAndIsGoneAtTwoAndAHalfSeconds) {
  EffectsScene s;
  s.effects->ShowTextScreenSpace("+10");
  TextPopUp* popUp = s.PopUps().at(0);
  // The handle turns false when the pop-up is destroyed; the raw pointer must not be used after
  // that.
  platform::Handle<TextPopUp> alive(popUp);
  auto* rect = popUp->GetComponent<platform::ui::LayoutRect>();
  bool punched = false;
  // Higher than any alpha, so the first comparison passes.
  float lastAlpha = 2;
  for (int i = 0; i < 60; ++i) {  // the first second
    s.Frames(1);
    // Remembered across frames, because the scale is above 1 only for part of the punch.
    punched = punched || popUp->GetTransform().LocalScale().x > 1.01f;
    EXPECT_LE(popUp->textField->Alpha(), lastAlpha + 1e-6f) << "the default curve only falls";
    lastAlpha = popUp->textField->Alpha();
  }
  EXPECT_TRUE(punched);
  EXPECT_NEAR(popUp->GetTransform().LocalScale().x, 1, 1e-4f) << "a punch ends where it began";
  s.Seconds(1.05f);  // 2.05 s: the move up is over
  EXPECT_NEAR(rect->AnchoredPosition().y, 500, 1e-2f);
  EXPECT_GT(popUp->textField->Alpha(), 0) << "the fade lasts 2.25 s";
  s.Seconds(0.3f);  // 2.35 s
  EXPECT_EQ(popUp->textField->Alpha(), 0);
  // Invisible since 2.25 s but still present: the end of the fade does not remove the pop-up, its
  // own timer does.
  ASSERT_TRUE(alive);
  s.Seconds(0.2f);  // 2.55 s
  EXPECT_FALSE(alive) << "removed after DestroyAfterSeconds";
}

TEST(TextPopUpTest, OffsetLinearScaleAndTheManagersFadeCurve) {
  EffectsScene s;
  TextPopUpSettings settings;
  settings._localOffset = {10, 20, 0};
  settings.applyMoveUp = false;
  settings.scaleType = TextPopUpSettings::ScaleType::Linear;
  settings.FadeDuration = 1;
  auto linear = s.MakePopUpTemplate("Linear", &settings);
  s.effects->textPopUpOptions.defaultTemplate = linear->GetComponent<TextPopUp>();
  // The fade reads the curve from 1 down to 0. The start gives 1, and halfway through the one
  // second it is on the flat part at 0.25. At the end the alpha is 0, although the curve's value
  // there is 0.25.
  s.effects->textPopUpOptions.fadeOutCurve = platform::AnimationCurve({{0, 0.25f}, {0.9f, 0.25f}, {1, 1}});
  s.effects->ShowTextScreenSpace("x", glm::vec2(100, 100));
  TextPopUp* popUp = s.PopUps().at(0);
  EXPECT_EQ(popUp->GetComponent<platform::ui::LayoutRect>()->AnchoredPosition(), glm::vec2(110, 120));
  EXPECT_EQ(popUp->textField->Alpha(), 1) << "the curve's value at 1 is the first alpha";
  s.Seconds(0.5f);
  EXPECT_NEAR(popUp->textField->Alpha(), 0.25f, 1e-4f);
  // 30 + 36 frames make 1.1 s, past the end of the fade.
  s.Seconds(0.6f);
  EXPECT_NEAR(popUp->GetTransform().LocalScale().x, 1.5f, 1e-4f);
  EXPECT_EQ(popUp->textField->Alpha(), 0);
  EXPECT_EQ(popUp->GetComponent<platform::ui::LayoutRect>()->AnchoredPosition(), glm::vec2(110, 120));
}

TEST(TextPopUpTest, AZeroFadeDurationHidesTheTextAtOnce) {
  EffectsScene s;
  TextPopUpSettings settings;
  settings.FadeDuration = 0;
  auto instant = s.MakePopUpTemplate("Instant", &settings);
  s.effects->textPopUpOptions.defaultTemplate = instant->GetComponent<TextPopUp>();
  s.effects->ShowTextScreenSpace("x");
  // No frame has run since the call, so the text is hidden while it is being shown and not by a
  // later update.
  EXPECT_EQ(s.PopUps().at(0)->textField->Alpha(), 0);
}

TEST(TextPopUpTest, ManyPopUpsAllRemoveThemselves) {
  EffectsScene s;
  for (int i = 0; i < 300; ++i) {
    s.effects->ShowTextWorldSpace("x" + std::to_string(i), {0, 0, 5});
    // One frame for every ten pop-ups makes 30 frames, half a second, so even the oldest is well
    // within its 2.5 s when they are counted.
    if (i % 10 == 0) s.Frames(1);
  }
  EXPECT_GT(s.PopUps().size(), 100u);
  s.Seconds(2.6f);
  EXPECT_EQ(s.PopUps().size(), 0u);
  // The objects themselves must be gone, not just their TextPopUp components.
  EXPECT_EQ(s.popUpContainer->Owner().ChildCount(), 0u);
}

// Over a point at the edge of the view (or past it) a pop-up keeps its
// whole rectangle on the screen; in the middle it stays where it is.
TEST(TextPopUpTest, AWorldPopUpKeepsItsRectangleOnTheScreen) {
  EffectsScene s;
  TextPopUpSettings settings;
  // Without the move up, the rectangle is where the placement put it.
  settings.applyMoveUp = false;
  auto still = s.MakePopUpTemplate("Still", &settings);
  s.effects->textPopUpOptions.defaultTemplate = still->GetComponent<TextPopUp>();
  const glm::vec2 screen(platform::Screen::Width(), platform::Screen::Height());
  // At depth 5, the values of 1000 lie far outside the view to either side.
  for (float x : {-1000.0f, -3.0f, 0.0f, 3.0f, 1000.0f}) {
    SCOPED_TRACE(x);
    // Removed at once, with no frame in between, so that at(0) below is the new pop-up. PopUps()
    // returns its own list, which the loop can walk while objects disappear.
    for (TextPopUp* old : s.PopUps()) platform::World::Current().DestroyImmediate(old->Owner());
    s.effects->ShowTextWorldSpace("x3", {x, 0, 5});
    TextPopUp* popUp = s.PopUps().at(0);
    platform::ui::Rect r = popUp->GetComponent<platform::ui::LayoutRect>()->ScreenRect();
    EXPECT_GE(r.min.x, -0.01f);
    EXPECT_LE(r.Max().x, screen.x + 0.01f);
    EXPECT_GE(r.min.y, -0.01f);
    EXPECT_LE(r.Max().y, screen.y + 0.01f);
    if (x == 0) {
      glm::vec3 centre = s.camera->WorldToScreenPoint({0, 0, 5});
      EXPECT_NEAR(r.Center().x, centre.x, 0.01f) << "in the middle it stays over its point";
    }
  }
}

}  // namespace
