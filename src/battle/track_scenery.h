// Scenery along the outer side of a wall: a strip of grass and a row of
// trees and rocks, copies of authored templates that only draw (no
// colliders), coloured by the skins through their own skin setters. They are
// placed once, when the level's wall is first live, from a hash of their
// number, so a level always grows the same scenery and the game's shared
// random numbers are left alone. The wall's object is a box scaled to the
// wall (x its thickness, z its length) beside a track centred on x = 0.
#pragma once

#include "platform/scene/scene_object.h"

class TrackScenery : public platform::Component {
 public:
  platform::Handle<platform::SceneObject> grass;  // a 1 x 1 plane at its origin
  platform::Handle<platform::SceneObject> tree;   // standing on its origin
  platform::Handle<platform::SceneObject> rock;
  float spacing = 5.5f;      // units between neighbours along the wall
  float grassWidth = 26.0f;  // how far out from the wall the grass reaches

  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  void OnCreated() override;
};
