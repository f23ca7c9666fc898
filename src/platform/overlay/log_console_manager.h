// The in-game log console: the program's log inside the app, for testers on
// a device. Every level, newest at the bottom, each line with its time of
// day and coloured by its level; long lines wrap. A drag on the console
// scrolls it (the lines follow the finger); scrolled back, it stays on the
// lines shown while new ones arrive, and at the bottom it follows the log.
//
// Place it on an element under a canvas: it fills the element's rectangle
// with a dark backing (which takes the presses on its area) and rows of text.
// It is shown while its object is active; the lines come from a LogHistory
// (the program's own by default), so lines logged before it was first shown
// are there. Hidden, it costs nothing; shown, it sets text only when a line
// arrives or it scrolls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/overlay/log_history.h"
#include "platform/scene/component.h"
#include "platform/ui/pointer.h"

namespace platform::ui {
class Image;
class Label;
}  // namespace platform::ui

namespace platform::overlay {

class LogConsoleManager : public Component, public ui::PointerHandler {
 public:
  float fontSize = 26;  // canvas units, above 0
  float padding = 12;   // canvas units between the edge and the text
  Color backgroundColor{0.03f, 0.04f, 0.07f, 0.78f};
  Color infoColor{0.86f, 0.89f, 0.93f, 1};
  Color warningColor{1.0f, 0.82f, 0.3f, 1};
  Color errorColor{1.0f, 0.45f, 0.4f, 1};

  LogConsoleManager() = default;
  // A copy takes the authored values and the history, none of the rows or the scroll.
  LogConsoleManager(const LogConsoleManager& other);

  // Where the lines come from; the program's history when never set. Not owned.
  void SetHistory(const LogHistory* history);
  const LogHistory& History() const;

  // Rows scrolled back from the newest (0: the newest line at the bottom).
  int ScrollRows() const { return scrollRows_; }
  // Scrolls back (positive) or forward, within what the history holds.
  void ScrollBy(int rows);
  // Rows of text that fit the rectangle.
  int VisibleRowCount() const { return static_cast<int>(rows_.size()); }
  // The rows shown now, top to bottom, as drawn (empty rows included).
  std::vector<std::string> ShownRows() const;
  // The colour of a line of `level`.
  Color ColorOf(LogLevel level) const;
  // Canvas units from one row to the next.
  float RowHeight() const;

  // A press on the console starts a drag; its release ends it.
  void OnPointerDown(const ui::PointerEvent& event) override;
  void OnPointerUp(const ui::PointerEvent& event) override;

  void Describe(FieldVisitor& visitor) override;

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  struct Row {
    std::string text;
    LogLevel level = LogLevel::Info;
  };
  void BuildRows(int count);
  int FitRowCount();
  int CharactersPerRow();
  // The rows one line wraps into.
  void Wrap(const LogLine& line, int width, std::vector<Row>& out) const;
  void FollowDrag();
  void Refresh();

  const LogHistory* history_ = nullptr;
  std::vector<Handle<ui::Label>> rows_;  // top to bottom
  Handle<ui::Image> background_;
  int scrollRows_ = 0;
  std::uint64_t shownAdded_ = 0;
  bool dirty_ = true;
  float measuredFontSize_ = 0;
  float charWidth_ = 0;  // canvas units per character, measured at measuredFontSize_
  glm::vec2 lastSize_{-1, -1};
  // The drag: the finger and where it was last frame (screen pixels).
  bool dragging_ = false;
  int dragPointer_ = 0;
  float dragLastY_ = 0;
  float dragRemainder_ = 0;  // rows of drag not yet scrolled
};

}  // namespace platform::overlay
