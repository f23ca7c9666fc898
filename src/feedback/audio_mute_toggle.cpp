/*
 * Shows one mute switch on screen by polling it: OnEnabled, OnFirstFrame, OnFrame and Toggle all
 * end in Show, which compares the manager's state with shown_ and touches the widgets only on a
 * difference.
 */
#include "feedback/audio_mute_toggle.h"

const platform::EnumNames AudioMuteToggle::AUDIO_TYPE_NAMES{{"Music", "SFX"}, {0, 1}};

void AudioMuteToggle::Describe(platform::FieldVisitor& visitor) {
  platform::VisitEnumField(visitor, "audioType", audioType, AUDIO_TYPE_NAMES);
  platform::VisitField(visitor, "label", label);
  platform::VisitField(visitor, "image", image);
  platform::VisitField(visitor, "icon", icon);
  platform::VisitField(visitor, "onText", onText);
  platform::VisitField(visitor, "offText", offText);
  platform::VisitField(visitor, "onColor", onColor);
  platform::VisitField(visitor, "offColor", offColor);
}

void AudioMuteToggle::OnEnabled() {
  if (auto* button = GetComponent<platform::ui::Button>()) {
    subscriptions_ = {button->onClick.Connect(this, &AudioMuteToggle::Toggle)};
  }
  Show();
}

void AudioMuteToggle::OnDisabled() { subscriptions_.Clear(); }

void AudioMuteToggle::OnFirstFrame() { Show(); }

void AudioMuteToggle::OnFrame() { Show(); }

void AudioMuteToggle::Toggle() {
  if (AudioManager* audio = AudioManager::Instance()) audio->ToggleMute(audioType);
  Show();
}

void AudioMuteToggle::Show() {
  AudioManager* audio = AudioManager::Instance();
  // Without a manager shown_ keeps its value, so a later frame tries again.
  if (!audio) return;
  const int on = audio->IsMuted(audioType) ? 0 : 1;
  // Since shown_ starts at -1, the first call that finds a manager passes here: a muted switch
  // gives 0, which differs from -1, and offText is written.
  if (on == shown_) return;
  shown_ = on;
  if (label) label->text = on ? onText : offText;
  if (image) image->color = on ? onColor : offColor;
  if (icon) icon->crossed = !on;
}
