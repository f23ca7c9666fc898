// The push battle's component types, registered under the names files use
// for them; with them the game's sound controller, which plays the battle's
// events. Safe to call more than once: a type already registered under its
// name is skipped.
#pragma once

void RegisterBattleTypes();
