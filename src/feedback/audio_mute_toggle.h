// A screen control for one of the AudioManager's mute switches: a click on
// the button of its object toggles the switch (and so its stored key), and
// the label, image and icon show the state, also when the switch is changed from
// elsewhere.
#pragma once

#include <string>

#include "feedback/audio_manager.h"
#include "platform/color.h"
#include "platform/event.h"
#include "platform/ui/button.h"
#include "platform/ui/icon.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

class AudioMuteToggle : public platform::Component {
 public:
  static const platform::EnumNames AUDIO_TYPE_NAMES;

  // Authored.
  AudioManager::AudioType audioType = AudioManager::AudioType::Music;
  platform::Handle<platform::ui::Label> label;  // shows onText or offText
  platform::Handle<platform::ui::Image> image;  // tinted onColor or offColor
  platform::Handle<platform::ui::Icon> icon;    // crossed while the sound is off
  std::string onText = "ON";
  std::string offText = "OFF";
  platform::Color onColor = platform::Color::White();
  platform::Color offColor{0.5f, 0.5f, 0.5f, 1.0f};

  // What the control shows now: true when the sound plays (not muted).
  bool ShowsOn() const { return shown_ == 1; }

  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void Toggle();
  void Show();

  int shown_ = -1;                         // -1 nothing yet, 0 off, 1 on
  platform::Subscriptions subscriptions_;  // while enabled
};
