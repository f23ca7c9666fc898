// Data assets: records that live in the asset folder on their own, with no
// scene object (skins, catalogues, settings). A type is registered by name
// like a component (TypeRegistry::RegisterDataAsset) and authored as a
// ".data.json" file; every asset that refers to it shares the one loaded copy.
#pragma once

#include "platform/scene/fields.h"
#include "platform/scene/object.h"

namespace platform {

class DataAsset : public Object, public Serializable {
 public:
  // The authored fields; the defaults are whatever the constructor sets.
  void Describe(FieldVisitor& visitor) override { (void)visitor; }
};

}  // namespace platform
