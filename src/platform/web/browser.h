// What the browser build gets from its page: the frame loop on the page's
// animation frames, whether the tab is shown, storage that outlives the tab,
// and messages to the page's script. Every function is harmless outside the
// browser (the loop runs nothing, storage holds nothing), so callers need
// not test the build.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform::web {

// True in the browser build.
bool InBrowser();

// Calls `frame` once per animation frame of the page with the real seconds
// since the previous call (0 the first time), until it returns false. Does
// not return in the browser: the page's own loop takes over.
void RunAnimationFrames(std::function<bool(double seconds)> frame);

// Whether the tab is hidden now.
bool PageHidden();
// `changed(hidden)` whenever the tab is hidden or shown again.
void OnVisibilityChange(std::function<void(bool hidden)> changed);

// Text kept by the browser under `key`, surviving the tab being closed
// right after the call. False when nothing is stored, or outside the browser.
bool StorageGet(const std::string& key, std::string& text);
// False when the browser refused (storage full or switched off).
bool StorageSet(const std::string& key, const std::string& text);
void StorageRemove(const std::string& key);

// Runs the phone's vibration motor: milliseconds on, off, on, ... A phone
// without a motor, or a browser that refuses, stays still.
void Vibrate(const std::vector<int>& pattern);

// Hands the page's script an event by name, with text (a summary line, "exit"
// with the exit code...). The page decides what to do with it.
void NotifyPage(const std::string& event, const std::string& text);

}  // namespace platform::web
