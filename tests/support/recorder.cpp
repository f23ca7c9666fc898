/*
 * Turns component calls into text entries and lets tests filter them. Recorder's overrides all
 * funnel into Record, which joins label, call and optional detail into one string, appends it to
 * the shared CallLog and then runs the hook. The queries work on the same text: they cut each
 * entry at its first dot and first parenthesis, so filtering by label or call relies on labels
 * that hold no dot.
 */
#include "support/recorder.h"

#include <algorithm>

#include "platform/scene/scene_object.h"

namespace test_support {

Calls CallLog::Take() {
  Calls taken;
  // Swapping with a fresh vector hands over the entries without copying the strings and leaves the
  // log empty.
  taken.swap(entries_);
  return taken;
}

std::string_view CallLog::CallOf(std::string_view entry) {
  std::size_t dot = entry.find('.');
  std::string_view call = dot == std::string_view::npos ? entry : entry.substr(dot + 1);
  // Without a parenthesis find gives npos and substr keeps the rest, so both "A.OnFrame" and
  // "OnFrame" yield "OnFrame"; "A.OnTriggerEntered(B)" is cut at the parenthesis to
  // "OnTriggerEntered".
  return call.substr(0, call.find('('));
}

std::string_view CallLog::LabelOf(std::string_view entry) { return entry.substr(0, entry.find('.')); }

Calls CallLog::Only(std::string_view call) const { return Only({call}); }

Calls CallLog::Only(std::initializer_list<std::string_view> calls) const {
  Calls found;
  for (const auto& e : entries_) {
    if (std::find(calls.begin(), calls.end(), CallOf(e)) != calls.end()) found.push_back(e);
  }
  return found;
}

Calls CallLog::Except(std::initializer_list<std::string_view> calls) const {
  Calls found;
  for (const auto& e : entries_) {
    if (std::find(calls.begin(), calls.end(), CallOf(e)) == calls.end()) found.push_back(e);
  }
  return found;
}

Calls CallLog::Of(std::string_view label) const {
  Calls found;
  for (const auto& e : entries_) {
    if (LabelOf(e) == label) found.push_back(e);
  }
  return found;
}

int CallLog::Count(std::string_view entry) const {
  return static_cast<int>(std::count(entries_.begin(), entries_.end(), entry));
}

int CallLog::IndexOf(std::string_view entry) const {
  auto it = std::find(entries_.begin(), entries_.end(), entry);
  return it == entries_.end() ? -1 : static_cast<int>(it - entries_.begin());
}

std::string Recorder::Label() const { return label.empty() ? Owner().Name() : label; }

void Recorder::OnTriggerEntered(platform::SceneObject& other) { Record("OnTriggerEntered", other.Name()); }
void Recorder::OnTriggerExited(platform::SceneObject& other) { Record("OnTriggerExited", other.Name()); }
void Recorder::OnCollisionStarted(const platform::Collision& collision) {
  (void)collision;
  Record("OnCollisionStarted");
}

void Recorder::Record(std::string_view call, std::string_view detail) {
  // A null log skips only the writing; the hook below still runs. Logging comes first so that
  // entries caused by the hook follow this one.
  if (log) {
    std::string entry = Label();
    entry += '.';
    entry += call;
    if (!detail.empty()) {
      entry += '(';
      entry += detail;
      entry += ')';
    }
    log->Add(std::move(entry));
  }
  // A copy: the hook may replace itself or destroy this component's state.
  if (hook) {
    Hook h = hook;
    h(*this, call);
  }
}

}  // namespace test_support
