/*
 * Checks how an AudioPack's cursor moves over three clips at both ends of the list, that random
 * draws leave it alone, and that an empty pack answers null.
 */
#include "feedback/audio_pack.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/random.h"

namespace {

class AudioPackTest : public ::testing::Test {
 protected:
  void SetUp() override { pack.audioClips = {&a, &b, &c}; }
  AudioClip a, b, c;
  AudioPack pack;
};

TEST_F(AudioPackTest, NextAndPreviousWrapWithLoopAndStopAtTheEndsWithout) {
  EXPECT_EQ(pack.SelectedAudioClip(), &a);
  EXPECT_EQ(pack.Next(), &b);
  EXPECT_EQ(pack.Next(), &c);
  EXPECT_EQ(pack.Next(false), &c) << "clamped to the last";
  EXPECT_EQ(pack.Next(true), &a) << "wraps to 0";
  EXPECT_EQ(pack.Previous(true), &c) << "from 0 to the last";
  EXPECT_EQ(pack.SelectedAudioClipIndex(), 2);
  // Puts the cursor back on 0, so the next call meets the lower end without looping.
  pack.Reset();
  EXPECT_EQ(pack.Previous(false), &a) << "clamped to 0";
  EXPECT_EQ(pack.SelectedAudioClip(), &a);
}

TEST_F(AudioPackTest, GetRandomDrawsEveryClipAndLeavesTheCursor) {
  // The fixed seed makes the draws repeatable, and 60 of them over three clips make missing one
  // practically impossible.
  platform::Random::InitState(7);
  // Moves the cursor off 0, so that a draw resetting it would be noticed.
  pack.Next();
  std::set<AudioClip*> seen;
  for (int i = 0; i < 60; ++i) seen.insert(pack.GetRandom());
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(pack.SelectedAudioClipIndex(), 1);
}

TEST_F(AudioPackTest, AnEmptyPackGivesNoClipRatherThanReadingPastTheList) {
  AudioPack empty;
  EXPECT_EQ(empty.SelectedAudioClip(), nullptr);
  EXPECT_EQ(empty.Next(), nullptr);
  EXPECT_EQ(empty.Previous(), nullptr);
  EXPECT_EQ(empty.GetRandom(), nullptr);
}

}  // namespace
