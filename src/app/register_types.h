// Registers the game's component and data-asset types with the engine's
// type registry, so that scene files can name them. Call once before
// reading any asset; calling it again does nothing.
#pragma once

namespace app {

void RegisterTypes();

}  // namespace app
