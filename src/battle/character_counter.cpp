#include "battle/character_counter.h"

// Out of line so the interface's type information lives in one object file.
CharacterCounter::~CharacterCounter() = default;
