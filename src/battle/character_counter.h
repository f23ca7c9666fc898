// A side's spawner as its crowd characters see it: told when one of them has
// had its first frame and when one has been destroyed.
#pragma once

class CharacterCounter {
 public:
  virtual ~CharacterCounter();
  virtual void CharacterAddOne() = 0;
  virtual void CharacterRemoveOne() = 0;
};
