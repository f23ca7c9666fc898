/*
 * Draws the log as a column of one-row labels that are reused as the text moves through them. Each
 * frame follows the drag, then rebuilds the labels if the rectangle or font changed, and finally
 * refills their text if something marked the view dirty. The refill wraps history lines from the
 * newest backward until it has the scrolled-past rows plus the visible ones. Scroll position is
 * counted in wrapped rows, not log lines, so it depends on the current width.
 */
#include "platform/overlay/log_console_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_rect.h"

namespace platform::overlay {
namespace {

constexpr const char* ROWS_NAME = "ConsoleRows";
// Continuation rows of a wrapped line start under the message, not the time.
constexpr const char* CONTINUATION = "      ";
// Measured for the width of an average character of the console's text.
constexpr const char* SAMPLE = "12:03:44.123 level 3 built: 14 pieces, Track/Log (LevelGenerator)";

// UTF-8 continuation bytes have 10 as their top two bits. In the pair C3 A9, the second byte
// masked with C0 gives 80, so a cut must not fall before it.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

LogConsoleManager::LogConsoleManager(const LogConsoleManager& other)
    : Component(other),
      PointerHandler(other),
      fontSize(other.fontSize),
      padding(other.padding),
      backgroundColor(other.backgroundColor),
      infoColor(other.infoColor),
      warningColor(other.warningColor),
      errorColor(other.errorColor),
      history_(other.history_) {}

void LogConsoleManager::Describe(FieldVisitor& visitor) {
  VisitField(visitor, "fontSize", fontSize);
  VisitField(visitor, "padding", padding);
  VisitField(visitor, "backgroundColor", backgroundColor);
  VisitField(visitor, "infoColor", infoColor);
  VisitField(visitor, "warningColor", warningColor);
  VisitField(visitor, "errorColor", errorColor);
}

// Null returns to the shared history. The view starts again at the newest line, and the next
// OnFrame redraws it.
void LogConsoleManager::SetHistory(const LogHistory* history) {
  history_ = history;
  scrollRows_ = 0;
  dirty_ = true;
}

const LogHistory& LogConsoleManager::History() const { return history_ ? *history_ : LogHistory::Shared(); }

Color LogConsoleManager::ColorOf(LogLevel level) const {
  switch (level) {
    case LogLevel::Warning:
      return warningColor;
    case LogLevel::Error:
      return errorColor;
    case LogLevel::Info:
      break;
  }
  return infoColor;
}

// The floor of 1 keeps a zero or negative font size from giving a zero height, by which
// FitRowCount and FollowDrag divide.
float LogConsoleManager::RowHeight() const { return std::max(fontSize, 1.0f) * ui::Label::LINE_HEIGHT; }

// Parts already on the object are reused, so an authored rectangle, image or row container is not
// doubled. The container is stretched over the whole element; BuildRows applies the padding to
// each row.
void LogConsoleManager::OnCreated() {
  if (!GetComponent<ui::LayoutRect>()) Owner().AddComponent<ui::LayoutRect>();
  // The backing draws under the rows and takes the presses for dragging.
  ui::Image* image = GetComponent<ui::Image>();
  if (!image) image = &Owner().AddComponent<ui::Image>();
  image->color = backgroundColor;
  background_ = Handle<ui::Image>(image);
  if (!Owner().Find(ROWS_NAME)) {
    ui::LayoutRect& rows = Owner().CreateChild(ROWS_NAME).AddComponent<ui::LayoutRect>();
    rows.SetAnchorMin({0, 0});
    rows.SetAnchorMax({1, 1});
    rows.SetSizeDelta({0, 0});
  }
}

void LogConsoleManager::OnEnabled() {
  dirty_ = true;
  dragging_ = false;
}

void LogConsoleManager::OnDisabled() { dragging_ = false; }

void LogConsoleManager::OnPointerDown(const ui::PointerEvent& event) {
  // A second finger takes the drag over.
  dragging_ = true;
  dragPointer_ = event.pointerId;
  dragLastY_ = event.position.y;
  // Drops the fraction of a row left from an earlier drag, which would otherwise make this one
  // scroll early or late.
  dragRemainder_ = 0;
}

void LogConsoleManager::OnPointerUp(const ui::PointerEvent& event) {
  // The release of a finger that has lost the drag to a later one must not end it.
  if (dragging_ && event.pointerId == dragPointer_) dragging_ = false;
}

void LogConsoleManager::ScrollBy(int rows) {
  // Only the lower end is limited here. The upper end depends on how the lines wrap, so Refresh
  // limits it.
  int next = std::max(0, scrollRows_ + rows);
  if (next == scrollRows_) return;
  scrollRows_ = next;
  dirty_ = true;
}

std::vector<std::string> LogConsoleManager::ShownRows() const {
  std::vector<std::string> shown;
  for (const auto& row : rows_) shown.push_back(row ? row->text : std::string());
  return shown;
}

int LogConsoleManager::FitRowCount() {
  auto* rect = GetComponent<ui::LayoutRect>();
  if (!rect) return 0;
  float height = rect->Size().y - 2 * padding;
  // The small addition keeps float rounding from losing a row: a quotient of 9.99999 still counts
  // as 10.
  return height > 0 ? static_cast<int>(std::floor(height / RowHeight() + 1e-4f)) : 0;
}

// Brings the container to `count` labels, then lays out every one again, since padding and font
// size may have changed for the kept rows too. The handles in rows_ follow child order, which is
// top to bottom.
void LogConsoleManager::BuildRows(int count) {
  SceneObject* parent = Owner().Find(ROWS_NAME);
  if (!parent) return;
  while (static_cast<int>(parent->ChildCount()) > count) {
    // Removal must take effect at once, because the loop tests the child count again. Taking the
    // last child leaves the indices of the others alone.
    World::Current().DestroyImmediate(parent->Child(parent->ChildCount() - 1));
  }
  while (static_cast<int>(parent->ChildCount()) < count) {
    SceneObject& row = parent->CreateChild("Row");
    auto& rect = row.AddComponent<ui::LayoutRect>();
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({0, 1});
    auto& label = row.AddComponent<ui::Label>();
    label.alignment = ui::TextAlignment::MiddleLeft;
    label.richText = false;
    label.raycastTarget = false;
  }
  rows_.clear();
  const float height = RowHeight();
  for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
    SceneObject& row = parent->Child(i);
    auto* rect = row.GetComponent<ui::LayoutRect>();
    // The anchors span the parent's width, so the negative size leaves `padding` free on each
    // side. With padding 12 and height 30, the row at index 2 has its top 12 + 60 = 72 units below
    // the element's top.
    rect->SetSizeDelta({-2 * padding, height});
    rect->SetAnchoredPosition({padding, -padding - static_cast<float>(i) * height});
    auto* label = row.GetComponent<ui::Label>();
    label->fontSize = fontSize;
    rows_.emplace_back(label);
  }
}

// Estimates how much text fits across from the mean character width of the sample. That width is
// cached until the font size changes or OnFrame zeroes it after a rebuild.
int LogConsoleManager::CharactersPerRow() {
  auto* rect = GetComponent<ui::LayoutRect>();
  if (!rect || rows_.empty() || !rows_[0]) return 1;
  if (measuredFontSize_ != fontSize || charWidth_ <= 0) {
    // Measured with a row's own label, so the renderer's font metrics count.
    ui::Label& probe = *rows_[0];
    std::string kept = probe.text;
    probe.text = SAMPLE;
    glm::vec2 size = probe.PreferredSize();
    // The probe is a row on display, so its own text has to be put back.
    probe.text = kept;
    charWidth_ = size.x / static_cast<float>(std::char_traits<char>::length(SAMPLE));
    measuredFontSize_ = fontSize;
  }
  float width = rect->Size().x - 2 * padding;
  if (charWidth_ <= 0 || width <= 0) return 1;
  // A little short of the measured width: capitals and digits are wider than the mean.
  return std::max(8, static_cast<int>(width / charWidth_ * 0.92f));
}

void LogConsoleManager::Wrap(const LogLine& line, int width, std::vector<Row>& out) const {
  // The limit is compared with string sizes, so it counts bytes: text outside ASCII wraps sooner
  // than its character count suggests.
  const std::size_t limit = static_cast<std::size_t>(std::max(width, 8));
  const std::string prefix = LogHistory::FormatTime(line.time) + " ";
  std::size_t start = 0;
  bool first = true;
  // The test comes last so that an empty message still yields a row with its time.
  do {
    std::size_t newline = line.text.find('\n', start);
    std::string piece = line.text.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
    // After the last piece, start goes one past the text's size and ends the loop. A message
    // ending in a newline gets one more pass with an empty piece, which is dropped below.
    start = newline == std::string::npos ? line.text.size() + 1 : newline + 1;
    // Blank lines inside a message take no row. In a do-while, continue goes to the condition, so
    // the loop can still end here.
    if (!first && piece.empty()) continue;
    std::string rest = (first ? prefix : std::string(CONTINUATION)) + piece;
    first = false;
    while (rest.size() > limit) {
      std::size_t cut = limit;
      // Break at the last space of the row's final third, else mid-word.
      std::size_t space = rest.rfind(' ', limit);
      // With a limit of 60, the space must be at index 41 or later; an earlier one would leave the
      // row too short. A space exactly at the limit counts, as the row then holds 60 bytes.
      if (space != std::string::npos && space > limit * 2 / 3) cut = space;
      while (cut > 0 && IsContinuationByte(rest[cut])) --cut;
      if (cut == 0) cut = limit;
      out.push_back({rest.substr(0, cut), line.level});
      std::size_t next = cut;
      while (next < rest.size() && rest[next] == ' ') ++next;
      rest = CONTINUATION + rest.substr(next);
      // If only spaces followed the cut, nothing but the indent is left, and it would show as a
      // blank row.
      if (rest.size() <= std::char_traits<char>::length(CONTINUATION)) rest.clear();
    }
    if (!rest.empty()) out.push_back({rest, line.level});
  } while (start <= line.text.size());
}

// Polls the pointer's position, since the handlers report only the press and the release. The
// mouse and touches are read from different places.
void LogConsoleManager::FollowDrag() {
  if (!dragging_) return;
  bool found = false;
  float y = dragLastY_;
  if (dragPointer_ == Input::MOUSE_FINGER_ID) {
    found = Input::GetMouseButton(0);
    y = Input::MousePosition().y;
  } else {
    for (const Touch& touch : Input::Touches()) {
      if (touch.fingerId == dragPointer_) {
        found = true;
        y = touch.position.y;
      }
    }
  }
  // The pointer can vanish without a release reaching this component, so its absence also ends the
  // drag.
  if (!found) {
    dragging_ = false;
    return;
  }
  auto* rect = GetComponent<ui::LayoutRect>();
  const ui::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
  // Positions are in screen pixels and row height is in canvas units, so the canvas scale converts
  // between them.
  float pixelsPerRow = RowHeight() * (canvas ? canvas->ScaleFactor() : 1.0f);
  // Screen y grows upward: a finger going down pulls older lines in from the top.
  dragRemainder_ += (dragLastY_ - y) / pixelsPerRow;
  dragLastY_ = y;
  // The cast drops the fraction toward zero in both directions. At 30 pixels per row, a 45 pixel
  // move down gives 1.5: one row scrolls and 0.5 waits for the next frame. A move up gives -1 and
  // keeps -0.5.
  int whole = static_cast<int>(dragRemainder_);
  if (whole != 0) {
    dragRemainder_ -= static_cast<float>(whole);
    ScrollBy(whole);
  }
}

void LogConsoleManager::OnFrame() {
  if (background_) background_->color = backgroundColor;
  // Comes before the redraw, so a drag shows in the same frame.
  FollowDrag();
  auto* rect = GetComponent<ui::LayoutRect>();
  glm::vec2 size = rect ? rect->Size() : glm::vec2(0);
  if (size != lastSize_ || static_cast<int>(rows_.size()) != FitRowCount() ||
      (!rows_.empty() && rows_[0] && rows_[0]->fontSize != fontSize)) {
    lastSize_ = size;
    BuildRows(FitRowCount());
    // Forces the character width to be measured again with the rebuilt labels.
    charWidth_ = 0;
    dirty_ = true;
  }
  // The total is compared rather than the size, which stops changing once the ring is full.
  const std::uint64_t added = History().TotalAdded();
  if (added != shownAdded_) dirty_ = true;
  if (dirty_) Refresh();
}

void LogConsoleManager::Refresh() {
  dirty_ = false;
  const LogHistory& history = History();
  const std::uint64_t added = history.TotalAdded();
  const std::size_t size = history.Size();
  const int width = CharactersPerRow();
  std::vector<Row> wrapped;
  // Scrolled back, the view stays on its lines while new ones arrive below.
  if (scrollRows_ > 0 && added > shownAdded_) {
    // Lines that arrived and were already dropped can't be read back, so the count is limited to
    // what is kept. If two new lines wrap into 3 rows, a scroll of 5 becomes 8 and the same text
    // stays in view.
    const std::size_t fresh = static_cast<std::size_t>(std::min<std::uint64_t>(added - shownAdded_, size));
    for (std::size_t i = size - fresh; i < size; ++i) Wrap(history.At(i), width, wrapped);
    scrollRows_ += static_cast<int>(wrapped.size());
  }
  shownAdded_ = added;

  const std::size_t visible = rows_.size();
  const std::size_t wanted = static_cast<std::size_t>(scrollRows_) + visible;
  // Rows from the newest backward, each line's rows kept in their order.
  std::vector<Row> backward;
  std::vector<Row> lineRows;
  // Stops once enough rows are gathered, so the cost grows with the scroll depth and not with the
  // whole history.
  for (std::size_t k = 0; k < size && backward.size() < wanted; ++k) {
    lineRows.clear();
    Wrap(history.At(size - 1 - k), width, lineRows);
    for (auto it = lineRows.rbegin(); it != lineRows.rend(); ++it) backward.push_back(*it);
  }
  // Falling short means the whole history was wrapped. With 50 rows in all and 20 visible, a
  // scroll of 100 becomes 30; when everything fits, it becomes 0.
  if (backward.size() < wanted) {
    // Scrolled past the oldest line: the oldest sits at the top.
    scrollRows_ = static_cast<int>(backward.size() > visible ? backward.size() - visible : 0);
  }
  // The newest shown row goes to the bottom; empty rows fill the top.
  for (std::size_t i = 0; i < visible; ++i) {
    const std::size_t fromBottom = visible - 1 - i;
    // With 20 visible rows and a scroll of 3, the bottom label takes entry 3 and the top one takes
    // entry 22.
    const std::size_t index = static_cast<std::size_t>(scrollRows_) + fromBottom;
    ui::Label* label = rows_[i].Get();
    if (!label) continue;
    if (index < backward.size()) {
      label->text = backward[index].text;
      label->color = ColorOf(backward[index].level);
    } else {
      label->text.clear();
    }
  }
}

}  // namespace platform::overlay
