/*
 * Checks the lookup that takes a dotted path, such as "settings.inner.alpha", and returns the
 * field that holds the object its last name belongs to. The records and the component declared
 * first offer a field of each shape the walk must handle: nested records, filled and empty lists,
 * a list of lists, a reference and an enum. Their Describe methods name the fields, and those
 * names are what the paths refer to. The tests then cover the list-step names, a table of paths,
 * the form taking separate names, and empty lists.
 */
#include "utilities/type_extensions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/scene/world.h"

namespace {

using Hypercasual::Assistance::FieldInfo;
using Hypercasual::Assistance::FieldKind;
using Hypercasual::Assistance::TypeExtensions;

// Used inside both Piece and Settings, so the same record is reached through a list element and
// through a plain field.
struct Tint : platform::Serializable {
  float alpha = 1;
  platform::Color color;
  void Describe(platform::FieldVisitor& v) override {
    platform::VisitField(v, "alpha", alpha);
    platform::VisitField(v, "color", color);
  }
};

// The element type of Track's lists; with a record and a list of its own, it lets a path go on
// below an element.
struct Piece : platform::Serializable {
  std::string label;
  Tint tint;
  std::vector<int> weights;
  void Describe(platform::FieldVisitor& v) override {
    platform::VisitField(v, "label", label);
    platform::VisitField(v, "tint", tint);
    platform::VisitField(v, "weights", weights);
  }
};

struct Settings : platform::Serializable {
  float speed = 2;
  Tint inner;
  void Describe(platform::FieldVisitor& v) override {
    platform::VisitField(v, "speed", speed);
    platform::VisitField(v, "inner", inner);
  }
};

enum class Mode { Slow, Fast };

class Track : public platform::Component {
 public:
  float speed = 1;
  Settings settings;
  std::vector<Piece> pieces = std::vector<Piece>(3);
  std::vector<float> lengths = {1, 2};
  // Stays empty on purpose: there is no element from which the walk could read the fields.
  std::vector<Piece> emptyPieces;
  // The inner lists are elements without a field name, so paths into them can only report "grid".
  std::vector<std::vector<int>> grid = {{1}};
  platform::Handle<platform::SceneObject> target;
  Mode mode = Mode::Slow;

  void Describe(platform::FieldVisitor& v) override {
    platform::VisitField(v, "speed", speed);
    platform::VisitField(v, "settings", settings);
    platform::VisitField(v, "pieces", pieces);
    platform::VisitField(v, "lengths", lengths);
    platform::VisitField(v, "emptyPieces", emptyPieces);
    platform::VisitField(v, "grid", grid);
    platform::VisitField(v, "target", target);
    // Names and values pair up by position, so the numbers must follow the order of Mode: Slow is
    // 0 and Fast is 1.
    platform::VisitEnumField(v, "mode", mode, {{"Slow", "Fast"}, {0, 1}});
  }
};

// Turns a result into text so that a mismatch prints something readable; an empty result becomes
// "none".
std::string Show(const std::optional<FieldInfo>& info) {
  if (!info) return "none";
  return info->name + " kind " + std::to_string(static_cast<int>(info->kind)) + (info->isList ? " list" : "");
}

TEST(TypeExtensionsTest, IsExceptionMatchesTheListStepPrefixes) {
  struct Case {
    const char* name;
    bool expected;
  };
  // The match is case-sensitive and starts at the first character, and "data" counts only with its
  // bracket. Names shorter than a prefix, down to the empty one, must give false.
  for (const Case& c : std::vector<Case>{{"Array", true},
                                         {"ArrayLike", true},
                                         {"data[0]", true},
                                         {"data[12]", true},
                                         {"data", false},
                                         {"array", false},
                                         {"xArray", false},
                                         {"A", false},
                                         {"d", false},
                                         {"", false}}) {
    EXPECT_EQ(TypeExtensions::IsException(c.name), c.expected) << c.name;
  }
}

TEST(TypeExtensionsTest, PathsFindTheFieldHoldingTheLastNamesObject) {
  platform::World world;
  Track& track = world.CreateObject("Track").AddComponent<Track>();
  struct Case {
    const char* path;
    std::optional<FieldInfo> expected;
  };
  // The last name is not looked up, only the ones before it. So "speed.x" gives speed although a
  // float has no x, while "speed.x.y" gives nothing because x now has to be found. A single name
  // has no holder.
  const std::vector<Case> cases = {
      {"speed", std::nullopt},
      {"", std::nullopt},
      {"settings.speed", FieldInfo{"settings", FieldKind::Record, false}},
      {"settings.inner.alpha", FieldInfo{"inner", FieldKind::Record, false}},
      {"speed.x", FieldInfo{"speed", FieldKind::Float, false}},
      {"target.x", FieldInfo{"target", FieldKind::Reference, false}},
      {"mode.x", FieldInfo{"mode", FieldKind::Enum, false}},
      // A list element's holder is the list, with the element kind.
      {"pieces.Array.data[2]", FieldInfo{"pieces", FieldKind::Record, true}},
      {"pieces.Array.size", FieldInfo{"pieces", FieldKind::Record, true}},
      {"lengths.Array.data[1]", FieldInfo{"lengths", FieldKind::Float, true}},
      {"grid.Array.data[0]", FieldInfo{"grid", FieldKind::List, true}},
      // A field of a list element belongs to the element, which the list holds.
      {"pieces.Array.data[0].label", FieldInfo{"pieces", FieldKind::Record, true}},
      {"lengths.Array.data[0].x", FieldInfo{"lengths", FieldKind::Float, true}},
      // Deeper inside an element the walk goes on through its fields.
      {"pieces.Array.data[1].tint.alpha", FieldInfo{"tint", FieldKind::Record, false}},
      {"pieces.Array.data[1].weights.Array.data[3]", FieldInfo{"weights", FieldKind::Int, true}},
      {"pieces.Array.data[1].tint.color.r", FieldInfo{"color", FieldKind::Color, false}},
      {"grid.Array.data[0].Array.data[0]", FieldInfo{"grid", FieldKind::List, true}},
      // Names that are not fields of the type they are looked up on.
      {"missing.speed", std::nullopt},
      {"settings.missing.x", std::nullopt},
      {"speed.x.y", std::nullopt},
      {"lengths.Array.data[0].x.y", std::nullopt},
      {"settings..speed", std::nullopt},
  };
  for (const Case& c : cases) {
    // Compares the text forms, and the path in the message tells which row failed.
    EXPECT_EQ(Show(TypeExtensions::GetParentObjectFieldInfoViaPath(track, c.path)), Show(c.expected)) << c.path;
  }
}

TEST(TypeExtensionsTest, TheNameListFormWalksTheSameWayAndRecordsCanStartTheWalk) {
  platform::World world;
  Track& track = world.CreateObject("Track").AddComponent<Track>();
  // The parentheses round the expected FieldInfo keep the macro from splitting it at the commas
  // inside its braces.
  EXPECT_EQ(TypeExtensions::GetParentObjectFieldInfoViaPath(track, {"pieces", "Array", "data[0]", "tint", "alpha"}),
            (FieldInfo{"tint", FieldKind::Record, false}));
  // The spelled-out vector type selects the name-list form; without names there is no holder to
  // report.
  EXPECT_EQ(TypeExtensions::GetParentObjectFieldInfoViaPath(track, std::vector<std::string>{}), std::nullopt);

  // A bare record needs neither a world nor a component around it.
  Piece piece;
  EXPECT_EQ(TypeExtensions::GetParentObjectFieldInfoViaPath(piece, "tint.alpha"),
            (FieldInfo{"tint", FieldKind::Record, false}));
  EXPECT_EQ(TypeExtensions::GetParentObjectFieldInfoViaPath(piece, "weights.Array.data[0]"),
            (FieldInfo{"weights", FieldKind::Int, true}));
}

TEST(TypeExtensionsTest, AnEmptyListIsReadThroughAndLeftEmpty) {
  platform::World world;
  Track& track = world.CreateObject("Track").AddComponent<Track>();
  // No element exists here, yet the walk must still know the element type's fields and get to
  // tint.
  EXPECT_EQ(TypeExtensions::GetParentObjectFieldInfoViaPath(track, "emptyPieces.Array.data[0].tint.alpha"),
            (FieldInfo{"tint", FieldKind::Record, false}));
  // Here the path ends at the element itself, so the list is the holder, just as for a filled one.
  EXPECT_EQ(TypeExtensions::GetParentObjectFieldInfoViaPath(track, "emptyPieces.Array.data[0]"),
            (FieldInfo{"emptyPieces", FieldKind::Record, true}));
  // The lookup takes a live object, so an element added just to learn its fields and left behind
  // would show here.
  EXPECT_TRUE(track.emptyPieces.empty());

  Piece piece;
  EXPECT_EQ(TypeExtensions::GetParentObjectFieldInfoViaPath(piece, "weights.Array.size"),
            (FieldInfo{"weights", FieldKind::Int, true}));
  // The same must hold for a list of plain numbers.
  EXPECT_TRUE(piece.weights.empty());
  // Lists with elements keep them.
  EXPECT_EQ(track.pieces.size(), 3u);
  EXPECT_EQ(track.lengths, (std::vector<float>{1, 2}));
}

}  // namespace
