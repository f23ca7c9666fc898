/*
 * Drives a level through its states and raises the matching events. A level starts only from
 * NotPlaying and is won or lost only while Playing; CompleteLevel brings it back to NotPlaying. A
 * win does not change the level number at once: it marks an advance as pending, which
 * CompleteLevel or quitting carries out through the tracker.
 */
#include "core/level_manager.h"

#include "platform/scene/time.h"

void LevelManager::OnCreated() {
  SceneSingleton::OnCreated();
  // Reads the stored level number before the first frame raises OnLevelInit, so handlers of that
  // event see the right level.
  levelTracker.Initialize();
}

void LevelManager::OnFirstFrame() {
  platform::Application::SetTargetFrameRate(_DEFAULT_TARGET_FRAME_RATE);
  Initialize();
}

void LevelManager::OnQuit() {
  if (shouldCompleteLevelOnLevelComplete) GoToNextLevelImmediate();
}

void LevelManager::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "GoToNextLevelOnLevelWin", GoToNextLevelOnLevelWin);
}

void LevelManager::Initialize() {
  levelState = LevelStateType::NotPlaying;
  OnLevelInit.Invoke();
}

void LevelManager::StartLevel() {
  if (levelState != LevelStateType::NotPlaying) return;
  // Makes PeakGain measure from the progress at this moment: a start at 0.5 and a peak of 0.75
  // give 0.25 / 0.5 = 0.5.
  levelTracker.ResetPeakProgress();
  // The state is still NotPlaying while these two events run, so a WinLevel or LoseLevel called
  // from a handler is ignored.
  OnLevelAwake.Invoke();
  OnLevelStart.Invoke();
  levelState = LevelStateType::Playing;
}

void LevelManager::PauseLevel() {
  OnLevelPause.Invoke();
  levelState = LevelStateType::Paused;
}

void LevelManager::ResumeLevel() {
  OnLevelResume.Invoke();
  levelState = LevelStateType::Playing;
}

void LevelManager::WinLevel() {
  if (levelState != LevelStateType::Playing) return;
  // The state and the pending advance are set before the event, so a handler may call
  // CompleteLevel straight away.
  levelState = LevelStateType::Won;
  if (GoToNextLevelOnLevelWin) shouldCompleteLevelOnLevelComplete = true;
  OnLevelWin.Invoke();
}

void LevelManager::LoseLevel() {
  if (levelState != LevelStateType::Playing) return;
  shouldCompleteLevelOnLevelComplete = false;
  levelState = LevelStateType::Lost;
  OnLevelLose.Invoke();
}

void LevelManager::CompleteLevel() {
  // Handlers here still see the old state and level number; the number rises before OnLevelInit,
  // whose handlers read the new one.
  OnLevelComplete.Invoke();
  levelState = LevelStateType::NotPlaying;
  if (shouldCompleteLevelOnLevelComplete) GoToNextLevelImmediate();
  OnLevelInit.Invoke();
}

void LevelManager::RestartLevel() {
  // Carries out a pending advance too; a loss clears it, so restarting after a loss keeps the
  // level number.
  CompleteLevel();
  StartLevel();
}

void LevelManager::GoToNextLevel(bool immediate) {
  if (immediate) {
    GoToNextLevelImmediate();
  } else {
    shouldCompleteLevelOnLevelComplete = true;
  }
}

void LevelManager::GoToNextLevelImmediate() {
  // At MAX_LEVEL the tracker refuses the new number and the level stays.
  levelTracker.SetLevel(levelTracker.Level() + 1);
  shouldCompleteLevelOnLevelComplete = false;
}

void LevelManager::GoToPreviousLevelImmediate() {
  levelTracker.SetLevel(levelTracker.Level() - 1);
  shouldCompleteLevelOnLevelComplete = false;
}

void LevelManager::GoToLevelImmediate(int level) {
  levelTracker.SetLevel(level);
  shouldCompleteLevelOnLevelComplete = false;
}
