// A component that writes every engine call it receives into a shared log,
// as "<label>.<call>" ("A.OnCreated", "A.OnTriggerEntered(B)"), so tests can
// check the order of calls across objects.
//
//   auto log = std::make_shared<test_support::CallLog>();
//   obj.AddComponent<test_support::Recorder>(log);
//   world.Frame(1.0f / 60);
//   EXPECT_EQ(log->Except({"OnFrame", "OnAfterFrame"}), (Calls{"A.OnFirstFrame"}));
//
// The log is shared so it outlives the world's teardown calls whatever the
// declaration order in the test.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"

namespace test_support {

using Calls = std::vector<std::string>;

class CallLog {
 public:
  void Add(std::string entry) { entries_.push_back(std::move(entry)); }
  const Calls& Entries() const { return entries_; }
  void Clear() { entries_.clear(); }
  // The entries so far, leaving the log empty.
  Calls Take();

  // Entries whose call is `call` ("OnFrame" matches "A.OnFrame").
  Calls Only(std::string_view call) const;
  Calls Only(std::initializer_list<std::string_view> calls) const;
  // Entries whose call is none of `calls`; the usual way to drop per-frame noise.
  Calls Except(std::initializer_list<std::string_view> calls) const;
  // Entries of the recorder labelled `label`.
  Calls Of(std::string_view label) const;
  // How many entries equal `entry` exactly ("A.OnPhysicsStep").
  int Count(std::string_view entry) const;
  // Position of the first entry equal to `entry`; -1 when absent.
  int IndexOf(std::string_view entry) const;

  // The call part of an entry: "OnTriggerEntered" for "A.OnTriggerEntered(B)".
  static std::string_view CallOf(std::string_view entry);
  static std::string_view LabelOf(std::string_view entry);

 private:
  Calls entries_;
};

class Recorder : public platform::Component {
 public:
  // Runs after the call is logged, with the call's name ("OnCreated"), so a
  // test can act from inside any engine call.
  using Hook = std::function<void(Recorder& self, std::string_view call)>;

  Recorder() = default;
  // `label`: the name entries carry; empty: the object's name at the time of the call.
  explicit Recorder(std::shared_ptr<CallLog> callLog, std::string name = {}, Hook onCall = {})
      : log(std::move(callLog)), label(std::move(name)), hook(std::move(onCall)) {}

  std::shared_ptr<CallLog> log;
  std::string label;
  Hook hook;

  // The label in use: `label`, or the owner's name.
  std::string Label() const;

  // The lifecycle calls are public here so that tests may also call them directly.
  void OnCreated() override { Record("OnCreated"); }
  void OnEnabled() override { Record("OnEnabled"); }
  void OnDisabled() override { Record("OnDisabled"); }
  void OnFirstFrame() override { Record("OnFirstFrame"); }
  void OnFrame() override { Record("OnFrame"); }
  void OnAfterFrame() override { Record("OnAfterFrame"); }
  void OnPhysicsStep() override { Record("OnPhysicsStep"); }
  void OnTriggerEntered(platform::SceneObject& other) override;
  void OnTriggerExited(platform::SceneObject& other) override;
  void OnCollisionStarted(const platform::Collision& collision) override;
  void OnDestroyed() override { Record("OnDestroyed"); }
  void OnQuit() override { Record("OnQuit"); }

 private:
  void Record(std::string_view call, std::string_view detail = {});
};

}  // namespace test_support
