// The roles of every generation chain: a generation manager asks its provider
// for an input, the provider leaves the choice to its selector, the generator
// copies the input, asks its positioner where it goes and hands it to its
// collector, which keeps it until it is cleared.
//
// Naming: forms of one role that differ only in their number of type
// arguments share one name and are told apart by that number, as in
// `IGenerator<TOut, TIn>` and `IGenerator<>`: each family is a variadic
// template that is declared only, with one partial specialisation per arity.
// The one generic base whose name a concrete class also carries, the generic
// generation manager, is `GenerationManagerBase` (generation_manager_base.h).
//
// Values that stand for engine objects (templates, generated objects) are
// handles, so that a destroyed object tests absent wherever it is still held.
#pragma once

#include <glm/vec3.hpp>

#include "platform/event.h"
#include "platform/scene/object.h"
#include "platform/scene/scene_object.h"

namespace Hypercasual::Core {

class Collector;

using SceneObjectHandle = platform::Handle<platform::SceneObject>;

// The object type a handle value stands for (the kind an untyped input must have).
template <class THandle>
struct HandleTarget;
template <class T>
struct HandleTarget<platform::Handle<T>> {
  using Type = T;
};

template <class... TArgs>
class IGenerator;

template <>
class IGenerator<> {
 public:
  virtual ~IGenerator() = default;
  virtual void Generate() = 0;
};

template <class TOutValue, class TInValue>
class IGenerator<TOutValue, TInValue> {
 public:
  virtual ~IGenerator() = default;
  virtual TOutValue Generate(TInValue inValue) = 0;
};

template <class... TArgs>
class ICollectingGenerator;

template <>
class ICollectingGenerator<> : public IGenerator<> {
 public:
  virtual Collector* BaseCollector() const = 0;
  virtual void Clear() = 0;
  // `object`: any engine object; only a collected scene object is cleared.
  virtual void Clear(platform::Object* object) = 0;
};

template <class TOutValue, class TInValue>
class ICollectingGenerator<TOutValue, TInValue> : public IGenerator<TOutValue, TInValue> {
 public:
  virtual Collector* BaseCollector() const = 0;
  virtual void Clear() = 0;
  virtual void Clear(platform::Object* object) = 0;
  virtual void ResetPosition() = 0;
};

template <class TData, class TGenerator>
class IPositioner {
 public:
  virtual ~IPositioner() = default;
  // Moves the object the data describes to its place; returns that place.
  virtual glm::vec3 Place(TData data) = 0;
  virtual void Initialize(TGenerator& generator) = 0;
};

template <class TData>
class IProvider {
 public:
  virtual ~IProvider() = default;
  virtual TData Provide() = 0;
  virtual void ResetState() = 0;
};

template <class TProvider, class TProviderData, class TData>
class ISelector {
 public:
  virtual ~ISelector() = default;
  virtual TData Select() = 0;
  virtual void Reset() = 0;
  virtual void Initialize(TProvider& provider) = 0;
};

class IGenerationManager {
 public:
  virtual ~IGenerationManager() = default;

  // Raised before every generation, also those of Generate(object).
  virtual platform::Event<>& OnBeforeGenerate() = 0;

  virtual void Generate() = 0;
  // Nothing when `quantity` is 0 or less.
  virtual void Generate(int quantity) = 0;
  // One copy of `object` (which must be of the manager's input kind, or
  // null), bypassing the provider. A wrong kind throws std::invalid_argument.
  virtual platform::Handle<platform::Object> Generate(platform::Object* object) = 0;

  virtual Collector* BaseCollector() const = 0;
  virtual void Clear() = 0;
  // Clears after `seconds` of scaled game time.
  virtual void Clear(float seconds) = 0;
  virtual void Clear(platform::Object* object) = 0;

  // The manager's own scene object.
  virtual platform::SceneObject& Self() = 0;
  // Where the next generated object attaches.
  virtual platform::Transform& EndPoint() = 0;
};

}  // namespace Hypercasual::Core
