// The generic generation manager: asks its provider for an input and its
// generator for the copy, with an event before and after each generation.
// It owns neither: inputs belong to the provider's catalogue, results to the
// generator's collector.
#pragma once

#include <stdexcept>
#include <type_traits>

#include "core/coroutine_processors_collection.h"
#include "generation/collector.h"
#include "generation/generation_interfaces.h"
#include "platform/event.h"
#include "platform/log.h"
#include "platform/scene/component.h"

template <class TSelf, class TProvider, class TGenerator, class TGenerationData, class TGenerationResult>
class GenerationManagerBase : public platform::Component, public Hypercasual::Core::IGenerationManager {
  static_assert(std::is_base_of_v<Hypercasual::Core::IProvider<TGenerationData>, TProvider>,
                "TProvider provides TGenerationData");
  static_assert(
      std::is_base_of_v<Hypercasual::Core::ICollectingGenerator<TGenerationResult, TGenerationData>, TGenerator>,
      "TGenerator makes TGenerationResult from TGenerationData");

 public:
  using DataObject = typename Hypercasual::Core::HandleTarget<TGenerationData>::Type;
  using ResultObject = typename Hypercasual::Core::HandleTarget<TGenerationResult>::Type;

  platform::Event<>& OnBeforeGenerate() final { return onBeforeGenerate; }
  platform::Event<TGenerationResult>& OnGenerate() { return onGenerate; }

  TProvider* Provider() const { return provider.Get(); }
  void SetProvider(TProvider* value) { provider = value; }
  TGenerator* Generator() const { return generator.Get(); }

  void Generate() final {
    if (onBeforeGenerate.Count() > 0) onBeforeGenerate.Invoke();
    TGenerationResult result = InlineGenerate();
    if (onGenerate.Count() > 0) onGenerate.Invoke(result);
  }
  void Generate(int quantity) override {
    for (int i = 0; i < quantity; ++i) Generate();
  }
  platform::Handle<platform::Object> Generate(platform::Object* object) override {
    onBeforeGenerate.Invoke();
    TGenerationResult result = InlineGenerate(object);
    if (onGenerate.Count() > 0) onGenerate.Invoke(result);
    return platform::Handle<platform::Object>(result.Get());
  }

  Hypercasual::Core::Collector* BaseCollector() const final { return generator ? generator->BaseCollector() : nullptr; }
  void Clear() final {
    if (generator) generator->Clear();
  }
  void Clear(float seconds) final {
    StartRoutine(Hypercasual::Core::CoroutineProcessorsCollection::InvokeAfter(seconds, [this] { Clear(); }));
  }
  void Clear(platform::Object* object) final {
    if (generator) generator->Clear(object);
  }

  platform::SceneObject& Self() final { return Owner(); }

  void Describe(platform::FieldVisitor& visitor) override { platform::VisitField(visitor, "provider", provider); }

 protected:
  GenerationManagerBase() {
    static_assert(std::is_base_of_v<GenerationManagerBase, TSelf>, "TSelf derives from this manager");
  }
  GenerationManagerBase(const GenerationManagerBase&) = default;

  // Without events.
  virtual TGenerationResult InlineGenerate() {
    if (!ReadyToGenerate(true)) return {};
    return generator->Generate(provider->Provide());
  }
  // `object` bypasses the provider; it must be a DataObject or null.
  virtual TGenerationResult InlineGenerate(platform::Object* object) {
    auto* input = dynamic_cast<DataObject*>(object);
    if (object && !input) {
      throw std::invalid_argument("Generate: " + object->DebugName() +
                                  " is not an input this manager can generate from");
    }
    if (!ReadyToGenerate(false)) return {};
    return generator->Generate(TGenerationData(input));
  }

  // A scene that lacks the provider or generator is reported, and nothing is generated.
  bool ReadyToGenerate(bool needsProvider) const {
    if (generator && (provider || !needsProvider)) return true;
    platform::Log::Error(Owner().Path() + ": generation manager without its " + (generator ? "provider" : "generator"),
                         this);
    return false;
  }

  // Finds the generator: the first one on its own object, else on its active
  // descendants, depth first.
  void OnCreated() override { generator = GetComponentInChildren<TGenerator>(); }

  // The provider component; set in the authoring tools.
  platform::Handle<TProvider> provider;
  // Found at creation.
  platform::Handle<TGenerator> generator;

 private:
  platform::Event<> onBeforeGenerate;
  platform::Event<TGenerationResult> onGenerate;
};
