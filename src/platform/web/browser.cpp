#include "platform/web/browser.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>
#endif

namespace platform::web {

#if defined(__EMSCRIPTEN__)

namespace {

// clang-format off
EM_JS(int, JsStorageGet, (const char* key), {
  try {
    var value = window.localStorage.getItem(UTF8ToString(key));
    if (value === null) return 0;
    // The UTF-8 length leaves out the terminator: a lone "é" takes 2 bytes, so 3 are allocated. An
    // empty stored value still yields a buffer, which is how StorageGet tells it from a missing
    // key.
    var size = lengthBytesUTF8(value) + 1;
    var text = _malloc(size);
    stringToUTF8(value, text, size);
    return text;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, JsStorageSet, (const char* key, const char* text), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
    return 1;
  } catch (e) {
    console.warn("logjam: the browser refused to store " + UTF8ToString(key) + ": " + e);
    return 0;
  }
});

EM_JS(void, JsStorageRemove, (const char* key), {
  try { window.localStorage.removeItem(UTF8ToString(key)); } catch (e) {}
});

EM_JS(void, JsVibrate, (const int* pattern, int count), {
  if (!navigator.vibrate) return;
  var list = [];
  for (var i = 0; i < count; ++i) list.push(HEAP32[(pattern >> 2) + i]);
  try { navigator.vibrate(list); } catch (e) {}
});

EM_JS(void, JsNotifyPage, (const char* event, const char* text), {
  if (Module.logjamEvent) Module.logjamEvent(UTF8ToString(event), UTF8ToString(text));
});
// clang-format on

using Clock = std::chrono::steady_clock;

struct Loop {
  std::function<bool(double)> frame;
  Clock::time_point last;
  bool started = false;
};

void Step(void* data) {
  auto* loop = static_cast<Loop*>(data);
  Clock::time_point now = Clock::now();
  double seconds = loop->started ? std::chrono::duration<double>(now - loop->last).count() : 0.0;
  loop->last = now;
  // The first step has no earlier time to measure from, so it reports 0 seconds.
  loop->started = true;
  if (!loop->frame(seconds)) {
    emscripten_cancel_main_loop();
    // Drops whatever the callback captured; the small Loop itself stays allocated.
    loop->frame = nullptr;
  }
}

std::vector<std::function<void(bool)>>& VisibilityListeners() {
  static std::vector<std::function<void(bool)>> listeners;
  return listeners;
}

EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  bool hidden = event->hidden != 0;
  // A listener must not register another from inside this call: growing the vector would
  // invalidate the iteration.
  for (auto& listener : VisibilityListeners()) listener(hidden);
  return EM_FALSE;
}

}  // namespace

bool InBrowser() { return true; }

void RunAnimationFrames(std::function<bool(double seconds)> frame) {
  // Lives as long as the page: the loop outlasts the caller's stack.
  auto* loop = new Loop{std::move(frame), {}, false};
  // A rate of 0 means the page's animation frames, and the final 1 makes the call leave by
  // unwinding instead of returning, so code after it does not run.
  emscripten_set_main_loop_arg(Step, loop, 0, 1);
}

bool PageHidden() {
  EmscriptenVisibilityChangeEvent status{};
  // A failed query counts as shown.
  if (emscripten_get_visibility_status(&status) != EMSCRIPTEN_RESULT_SUCCESS) return false;
  return status.hidden != 0;
}

void OnVisibilityChange(std::function<void(bool hidden)> changed) {
  // The one browser callback serves every listener, so it is installed only while the list is
  // still empty, before the push below.
  if (VisibilityListeners().empty()) {
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, VisibilityChanged);
  }
  VisibilityListeners().push_back(std::move(changed));
}

bool StorageGet(const std::string& key, std::string& text) {
  char* value = reinterpret_cast<char*>(JsStorageGet(key.c_str()));
  if (!value) return false;
  text = value;
  std::free(value);
  return true;
}

bool StorageSet(const std::string& key, const std::string& text) {
  return JsStorageSet(key.c_str(), text.c_str()) != 0;
}

void StorageRemove(const std::string& key) { JsStorageRemove(key.c_str()); }

void Vibrate(const std::vector<int>& pattern) {
  if (!pattern.empty()) JsVibrate(pattern.data(), static_cast<int>(pattern.size()));
}

void NotifyPage(const std::string& event, const std::string& text) { JsNotifyPage(event.c_str(), text.c_str()); }

#else

bool InBrowser() { return false; }
void RunAnimationFrames(std::function<bool(double)>) {}
bool PageHidden() { return false; }
void OnVisibilityChange(std::function<void(bool)>) {}
bool StorageGet(const std::string&, std::string&) { return false; }
bool StorageSet(const std::string&, const std::string&) { return false; }
void StorageRemove(const std::string&) {}
void Vibrate(const std::vector<int>&) {}
void NotifyPage(const std::string&, const std::string&) {}

#endif

}  // namespace platform::web
