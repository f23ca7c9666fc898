// The generic generator and the positioner adapter.
//
// `Generator<TSelf, TCollector, TPositioner, TPositionerData, TOutValue, TInValue>`
// is the base of every generator; `Generator<TSelf, TCollector, TPositioner,
// TPositionerData, TValue>` is the same with one value type for input and
// output, which is what every generator of the game derives from.
#pragma once

#include <type_traits>

#include "generation/collector.h"
#include "generation/generation_interfaces.h"
#include "generation/role_field.h"
#include "platform/scene/component.h"
#include "platform/scene/data_asset.h"

namespace Hypercasual::Core {

template <class TSelf, class... TArgs>
class Generator;

template <class TSelf, class TCollector, class TPositioner, class TPositionerData, class TOutValue, class TInValue>
class Generator<TSelf, TCollector, TPositioner, TPositionerData, TOutValue, TInValue>
    : public platform::Component, public ICollectingGenerator<TOutValue, TInValue> {
  static_assert(std::is_base_of_v<Collector, TCollector>, "TCollector is a Collector");
  static_assert(std::is_base_of_v<IPositioner<TPositionerData, TSelf>, TPositioner>,
                "TPositioner places TPositionerData for TSelf");

 public:
  using ICollectingGenerator<TOutValue, TInValue>::Generate;

  TCollector* GetCollector() const { return collector.Get(); }
  void SetCollector(TCollector* value) { collector = value; }
  Collector* BaseCollector() const final { return collector.Get(); }
  TPositioner* Positioner() const { return positioner.Get(); }

  void Clear() override {
    if (collector) collector->Clear();
  }
  void Clear(platform::Object* object) override {
    if (collector) collector->Clear(object);
  }
  // Hands the generator to its positioner, as its concrete type.
  virtual void Initialize() {
    if (positioner) positioner->Initialize(static_cast<TSelf&>(*this));
  }

  void Describe(platform::FieldVisitor& visitor) override {
    platform::VisitField(visitor, "collector", collector);
    if constexpr (IS_ENGINE_ROLE<TPositioner>) platform::VisitField(visitor, "positioner", positioner);
  }

 protected:
  Generator() { static_assert(std::is_base_of_v<Generator, TSelf>, "TSelf derives from this generator"); }
  Generator(const Generator&) = default;

  // Receives every generated object; set in the authoring tools.
  platform::Handle<TCollector> collector;
  // The placement rule; replaced by a fresh one in Initialize where a generator says so.
  RoleField<TPositioner> positioner;
};

template <class TSelf, class TCollector, class TPositioner, class TPositionerData, class TValue>
class Generator<TSelf, TCollector, TPositioner, TPositionerData, TValue>
    : public Generator<TSelf, TCollector, TPositioner, TPositionerData, TValue, TValue> {
 protected:
  Generator() = default;
  Generator(const Generator&) = default;
};

// An asset that places for a generator by forwarding to a positioner it holds.
template <class TPositioner, class TData, class TGenerator>
class PositionerAdapter : public platform::DataAsset, public IPositioner<TData, TGenerator> {
 public:
  // Not stored; made with the adapter, replaced by Initialize where an adapter says so.
  Owned<TPositioner> Positioner;

  glm::vec3 Place(TData data) final { return Positioner->Place(data); }
  void Initialize(TGenerator& generator) override { Positioner->Initialize(generator); }
};

}  // namespace Hypercasual::Core
