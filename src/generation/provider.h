// The generic providers, selectors and selector adapters.
//
//   Provider<TSelf, TSelector, TProviderData, TSelectorData>  abstract base
//   Provider<TSelf, TSelector, TData>   provides what its selector selects
//   Provider<TSelf, TData>              the same with a Selector<TSelf, TData, TData>
//   SelectorAdapter<TSelector, TProvider, TProviderData, TData>  an asset forwarding to a selector
//   SelectorAdapter<TProvider, TProviderData, TData>             the same with a Selector
#pragma once

#include <type_traits>

#include "generation/generation_interfaces.h"
#include "generation/role_field.h"
#include "platform/not_implemented.h"
#include "platform/scene/component.h"
#include "platform/scene/data_asset.h"

namespace Hypercasual::Core {

template <class TProvider, class TProviderData, class TData>
class Selector : public ISelector<TProvider, TProviderData, TData> {
 public:
  void Initialize(TProvider& value) override { provider = &value; }

 protected:
  // The provider it selects for; absent once that provider is destroyed.
  platform::Handle<TProvider> provider;
};

template <class TSelf, class... TArgs>
class Provider;

template <class TSelf, class TSelector, class TProviderData, class TSelectorData>
class Provider<TSelf, TSelector, TProviderData, TSelectorData> : public platform::Component,
                                                                 public IProvider<TProviderData> {
 public:
  // Hands the provider to its selector, as its concrete type.
  virtual void Initialize() {
    if (selector) selector->Initialize(static_cast<TSelf&>(*this));
  }

  void Describe(platform::FieldVisitor& visitor) override {
    if constexpr (IS_ENGINE_ROLE<TSelector>) platform::VisitField(visitor, "selector", selector);
  }

  // An asset selector is set in the authoring tools; a plain one is made by
  // the concrete provider's Initialize.
  RoleField<TSelector> selector;

 protected:
  Provider() { static_assert(std::is_base_of_v<Provider, TSelf>, "TSelf derives from this provider"); }
  Provider(const Provider&) = default;
};

template <class TSelf, class TSelector, class TData>
class Provider<TSelf, TSelector, TData> : public Provider<TSelf, TSelector, TData, TData> {
 public:
  // Nothing to provide or reset before a selector is in place.
  TData Provide() override { return this->selector ? this->selector->Select() : TData(); }
  void ResetState() override {
    if (this->selector) this->selector->Reset();
  }

 protected:
  Provider() = default;
  Provider(const Provider&) = default;
};

template <class TSelf, class TData>
class Provider<TSelf, TData> : public Provider<TSelf, Selector<TSelf, TData, TData>, TData> {
 protected:
  Provider() = default;
  Provider(const Provider&) = default;
};

template <class... TArgs>
class SelectorAdapter;

template <class TSelector, class TProvider, class TProviderData, class TData>
class SelectorAdapter<TSelector, TProvider, TProviderData, TData> : public platform::DataAsset,
                                                                    public ISelector<TProvider, TProviderData, TData> {
  static_assert(std::is_base_of_v<Hypercasual::Core::Selector<TProvider, TProviderData, TData>, TSelector>,
                "TSelector is a Selector of the same arguments");

 public:
  // Not stored; made by Initialize where an adapter says so.
  Owned<TSelector> Selector;

  TData Select() final { return Selector->Select(); }
  // Adapters do not forward a reset.
  void Reset() final { throw platform::NotImplementedError(); }
  void Initialize(TProvider& provider) override { Selector->Initialize(provider); }

 protected:
  SelectorAdapter() = default;
};

template <class TProvider, class TProviderData, class TData>
class SelectorAdapter<TProvider, TProviderData, TData>
    : public SelectorAdapter<Selector<TProvider, TProviderData, TData>, TProvider, TProviderData, TData> {
 protected:
  SelectorAdapter() = default;
};

}  // namespace Hypercasual::Core
