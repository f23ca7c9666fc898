#include "battle/game_audio_controller.h"

#include "core/level_manager.h"
#include "platform/scene/time.h"

namespace {

// How long a win or lose sound keeps asking when a one-shot of the same moment holds it back.
constexpr float RESULT_RETRY_SECONDS = 0.5f;

}  // namespace

void GameAudioController::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "spawnClip", spawnClip);
  platform::VisitField(visitor, "mergeClip", mergeClip);
  platform::VisitField(visitor, "splitClip", splitClip);
  platform::VisitField(visitor, "fallClip", fallClip);
  platform::VisitField(visitor, "logPushClip", logPushClip);
  platform::VisitField(visitor, "obstacleHitClip", obstacleHitClip);
  platform::VisitField(visitor, "buttonClip", buttonClip);
  platform::VisitField(visitor, "winClip", winClip);
  platform::VisitField(visitor, "loseClip", loseClip);
  platform::VisitField(visitor, "musicPack", musicPack);
  platform::VisitField(visitor, "buttons", buttons);
  platform::VisitField(visitor, "musicStartDelay", musicStartDelay);
  platform::VisitField(visitor, "resultVolume", resultVolume);
}

void GameAudioController::OnEnabled() {
  if (LevelManager* levels = LevelManager::Instance()) {
    subscriptions_ = {levels->OnLevelWin.Connect(this, &GameAudioController::LevelWin),
                      levels->OnLevelLose.Connect(this, &GameAudioController::LevelLose)};
  }
  for (auto& button : buttons) {
    if (button) subscriptions_.Add(button->onClick.Connect(this, &GameAudioController::ButtonClick));
  }
  seen_ = BattleStats::Current();
}

void GameAudioController::OnDisabled() { subscriptions_.Clear(); }

void GameAudioController::OnFirstFrame() { StartRoutine(StartMusic()); }

platform::Routine GameAudioController::StartMusic() {
  // Past the manager's global interval, which counts from the start of the run.
  co_await platform::WaitRealSeconds{musicStartDelay};
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayAudioPack(musicPack.Get(), AudioManager::AudioType::Music);
}

void GameAudioController::OnAfterFrame() {
  const BattleStats now = BattleStats::Current();
  const BattleStats before = seen_;
  seen_ = now;
  LevelManager* levels = LevelManager::Instance();
  AudioManager* audio = AudioManager::Instance();
  if (!levels || !audio || levels->LevelState() != LevelManager::LevelStateType::Playing) return;
  // The most telling event of the frame; a split's pieces are new characters too, so it ranks above a spawn.
  AudioClip* clip = nullptr;
  if (now.falls > before.falls) {
    clip = fallClip.Get();
  } else if (now.splits > before.splits) {
    clip = splitClip.Get();
  } else if (now.obstacleHits > before.obstacleHits) {
    clip = obstacleHitClip.Get();
  } else if (now.merges > before.merges) {
    clip = mergeClip.Get();
  } else if (now.logPushes > before.logPushes) {
    clip = logPushClip.Get();
  } else if (now.playerCharacters > before.playerCharacters) {
    clip = spawnClip.Get();
  }
  if (clip) audio->PlayOneShot(clip, AudioManager::AudioType::SFX);
}

void GameAudioController::LevelWin() { StartRoutine(PlayResult(winClip)); }

void GameAudioController::LevelLose() { StartRoutine(PlayResult(loseClip)); }

platform::Routine GameAudioController::PlayResult(platform::Handle<AudioClip> clip) {
  // The result must be heard: a one-shot of the same frame (the music's next
  // track, a last pop) would make the manager drop it, so it asks again.
  const float until = platform::Time::RealTime() + RESULT_RETRY_SECONDS;
  while (clip && platform::Time::RealTime() <= until) {
    AudioManager* audio = AudioManager::Instance();
    if (!audio) co_return;
    auto recent = [&] {
      for (const auto& c : audio->RecentlyPlayedAudioClips()) {
        if (c.Get() == clip.Get()) return true;
      }
      return false;
    };
    // A one-shot that plays enters the recent list at once.
    const bool wasRecent = recent();
    audio->PlayOneShot(clip.Get(), AudioManager::AudioType::SFX, resultVolume);
    if (!wasRecent && recent()) co_return;
    co_await platform::NextFrame{};
  }
}

void GameAudioController::ButtonClick() {
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayOneShot(buttonClip.Get(), AudioManager::AudioType::SFX);
}
