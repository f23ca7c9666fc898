// The hub of the game: the state of the current level and the level events.
// It decides nothing itself; other components tell it to start, win, lose
// and complete levels, and it turns those calls into guarded state changes.
#pragma once

#include "core/level_tracker.h"
#include "core/scene_singleton.h"
#include "platform/event.h"

class LevelManager : public Hypercasual::Core::SceneSingleton<LevelManager> {
 public:
  enum class LevelStateType { Playing = 0, Paused = 1, Won = 2, Lost = 3, NotPlaying = 4 };

  static constexpr int _DEFAULT_TARGET_FRAME_RATE = 60;

  // Authored. When true, winning schedules the advance to the next level. Default true.
  bool GoToNextLevelOnLevelWin = true;

  platform::Event<> OnLevelInit;
  platform::Event<> OnLevelAwake;
  platform::Event<> OnLevelStart;
  platform::Event<> OnLevelPause;
  platform::Event<> OnLevelResume;
  platform::Event<> OnLevelWin;
  platform::Event<> OnLevelLose;
  platform::Event<> OnLevelComplete;

  // The tracker's events, reachable through the manager.
  platform::Event<>& OnLevelChange() { return levelTracker.OnLevelChange; }
  platform::Event<>& OnProgressChange() { return levelTracker.OnProgressChange; }

  Hypercasual::Core::LevelTracker& LevelTracker() { return levelTracker; }
  // Playing from construction until the first frame, then NotPlaying.
  LevelStateType LevelState() const { return levelState; }

  int Level() const { return levelTracker.Level(); }
  void SetLevel(int level) { levelTracker.SetLevel(level); }
  float Progress() const { return levelTracker.Progress(); }
  void SetProgress(float progress) { levelTracker.SetProgress(progress); }
  // The highest progress of the level being played (or last played), from its start.
  float PeakProgress() const { return levelTracker.PeakProgress(); }
  float PeakGain() const { return levelTracker.PeakGain(); }

  void Initialize();
  void StartLevel();
  void PauseLevel();
  void ResumeLevel();
  void WinLevel();
  void LoseLevel();
  void CompleteLevel();
  void RestartLevel();

  void GoToNextLevel(bool immediate);
  void GoToNextLevelImmediate();
  void GoToPreviousLevelImmediate();
  void GoToLevelImmediate(int level);
  void UpdateProgress(float progress) { SetProgress(progress); }

  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;
  // Replaces the singleton's quit hook: a won level counts even when the
  // player leaves before pressing the win screen's button.
  void OnQuit() override;

 private:
  Hypercasual::Core::LevelTracker levelTracker;
  // The pending advance: the next CompleteLevel (or quit) raises the level number.
  bool shouldCompleteLevelOnLevelComplete = false;
  LevelStateType levelState = LevelStateType::Playing;
};
