// The game's sounds: the music pack from the start of the run, a sound for
// each thing a player notices in a battle (a character appearing, merging,
// splitting, falling, starting to push the log, struck by a bar), the win
// jingle and lose sting, and a click for the screens' buttons. Everything
// goes through the AudioManager, whose guards keep a busy battle from
// becoming a din: of the battle events of one frame only the most telling
// is asked for, after the frame's routines, so that the music pack's next
// track (a routine of the manager) is never the one-shot the guard drops.
//
// Per frame: a comparison of six counters.
#pragma once

#include <vector>

#include "battle/battle_stats.h"
#include "feedback/audio_manager.h"
#include "platform/event.h"
#include "platform/ui/button.h"

class GameAudioController : public platform::Component {
 public:
  // Authored; a clip left empty is a sound not played.
  platform::Handle<AudioClip> spawnClip;        // a player character appears
  platform::Handle<AudioClip> mergeClip;        // two characters merge
  platform::Handle<AudioClip> splitClip;        // a character splits on spikes
  platform::Handle<AudioClip> fallClip;         // a character falls through a hole
  platform::Handle<AudioClip> logPushClip;      // a character starts pushing the log
  platform::Handle<AudioClip> obstacleHitClip;  // a bar strikes a character
  platform::Handle<AudioClip> buttonClip;       // a click on any of `buttons`
  platform::Handle<AudioClip> winClip;
  platform::Handle<AudioClip> loseClip;
  platform::Handle<AudioPack> musicPack;  // played as music throughout
  std::vector<platform::Handle<platform::ui::Button>> buttons;
  float musicStartDelay = 0.5f;  // real seconds from the first frame to the first track
  float resultVolume = 1.0f;     // volume scale (0..1) of the win and lose sounds

  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;
  void OnAfterFrame() override;

 private:
  void LevelWin();
  void LevelLose();
  void ButtonClick();
  platform::Routine StartMusic();
  platform::Routine PlayResult(platform::Handle<AudioClip> clip);

  BattleStats seen_;
  platform::Subscriptions subscriptions_;  // while enabled
};
