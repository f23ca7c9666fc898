/*
 * Checks how scene, template and data asset files are read into objects, written back, and refused
 * with a message that names the place. Zoo carries fields of many kinds, Palette adds data assets
 * that refer to one another, and Probe records engine calls in the shared ProbeCalls list, which
 * the fixture empties before each test. Text goes in through AssetDatabase, or directly through
 * ParseJsonText and BuildScene, and becomes objects outside any world; a World then receives
 * copies of them. WriteScene and WriteTemplate lead back to text, so a save, a load and a second
 * save can be compared as strings.
 */
#include "platform/assets/scene_file.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/asset_database.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "support/asset_folder.h"
#include "support/math_expect.h"

namespace platform {
namespace {

using test_support::AssetFolder;
using test_support::SameRotation;
using test_support::VecNear;

// --- Types of every authored kind, registered under names of their own.

enum class Mood { Calm = 0, Busy = 3 };
// Names and values are matched by position, so Busy is 3 and not its place in the list, 1. The gap
// between the values exposes a reader that confuses the two.
const EnumNames MOOD_NAMES{{"Calm", "Busy"}, {0, 3}};

// A record nested inside a component's fields. As high defaults to 1, an entry that gives just a
// low of -1 reads as -1 to 1, and a field left out can be told from one set to zero.
struct Span final : Serializable {
  float low = 0;
  float high = 1;
  void Describe(FieldVisitor& v) override {
    VisitField(v, "low", low);
    VisitField(v, "high", high);
  }
};

class Palette final : public DataAsset {
 public:
  Color main = Color::Black();
  std::vector<Color> colors;
  // Lets palettes refer to each other; the fixture's warm and cold files form a ring through this
  // field.
  Handle<Palette> next;
  void Describe(FieldVisitor& v) override {
    VisitField(v, "main", main);
    VisitField(v, "colors", colors);
    VisitField(v, "next", next);
  }
};

// The defaults are part of the tests: a file that leaves a field out must give these values, and a
// template save leaves out fields that still have them. Defaults other than zero, such as 7 and
// 2.5, expose a field that was cleared instead of kept.
class Zoo final : public Component {
 public:
  bool flag = true;
  int count = 7;
  float speed = 2.5f;
  std::string label = "zoo";
  glm::vec2 offset{1, 2};
  glm::vec3 direction{0, 0, 1};
  glm::vec4 weights{0, 0, 0, 0};
  glm::quat turn{1, 0, 0, 0};
  Color tint = Color::White();
  Mood mood = Mood::Calm;
  std::vector<int> numbers;
  Span span;
  std::vector<Span> spans;
  // In the test files target, partner and stops name objects of the same file, while prefab, icon,
  // clip and palette name assets. A SceneObject handle occurs in both groups, so the form of the
  // JSON value has to tell them apart, not the type of the field.
  Handle<SceneObject> target;
  Handle<Zoo> partner;
  std::vector<Handle<SceneObject>> stops;
  Handle<SceneObject> prefab;
  Handle<PictureAsset> icon;
  Handle<SoundAsset> clip;
  Handle<Palette> palette;

  // The names are the keys in the files, and their order can be seen in messages: an unknown field
  // is answered with a list that starts with "flag", "count".
  void Describe(FieldVisitor& v) override {
    VisitField(v, "flag", flag);
    VisitField(v, "count", count);
    VisitField(v, "speed", speed);
    VisitField(v, "label", label);
    VisitField(v, "offset", offset);
    VisitField(v, "direction", direction);
    VisitField(v, "weights", weights);
    VisitField(v, "turn", turn);
    VisitField(v, "tint", tint);
    VisitEnumField(v, "mood", mood, MOOD_NAMES);
    VisitField(v, "numbers", numbers);
    VisitField(v, "span", span);
    VisitField(v, "spans", spans);
    VisitField(v, "target", target);
    VisitField(v, "partner", partner);
    VisitField(v, "stops", stops);
    VisitField(v, "prefab", prefab);
    VisitField(v, "icon", icon);
    VisitField(v, "clip", clip);
    VisitField(v, "palette", palette);
  }
};

// Logs its engine calls as "<label>.<call>"; on creation also whether the
// object it watches is already live, as it must be once a whole scene exists.
std::vector<std::string>& ProbeCalls() {
  // Lives for the whole program, because the components that write to it have no link to the test
  // that reads it. A test that wants the calls of one step alone has to clear the list before that
  // step.
  static std::vector<std::string> calls;
  return calls;
}

class Probe final : public Component {
 public:
  std::string label;
  Handle<SceneObject> watch;
  void Describe(FieldVisitor& v) override {
    VisitField(v, "label", label);
    VisitField(v, "watch", watch);
  }

 protected:
  void OnCreated() override {
    // An empty watch adds nothing. With the label a1 and a watched object C that is in the world,
    // the entry becomes a1.OnCreated(C live).
    std::string seen =
        watch ? (watch->IsLive() ? "(" + watch->Name() + " live)" : "(" + watch->Name() + " not live)") : "";
    ProbeCalls().push_back(label + ".OnCreated" + seen);
  }
  void OnEnabled() override { ProbeCalls().push_back(label + ".OnEnabled"); }
  void OnFirstFrame() override { ProbeCalls().push_back(label + ".OnFirstFrame"); }
  void OnDestroyed() override { ProbeCalls().push_back(label + ".OnDestroyed"); }
};

// Encodes the picture inside the given folder and deletes the scratch file again, so that it does
// not remain there as one more asset.
std::string PngBytes(const AssetFolder& folder) {
  Picture picture;
  picture.width = 2;
  picture.height = 1;
  // One opaque red pixel and one half transparent blue pixel, four bytes each.
  picture.rgba = {255, 0, 0, 255, 0, 0, 255, 128};
  std::string error;
  EXPECT_TRUE(picture.SavePng(folder.PathOf("scratch.png"), error)) << error;
  std::string bytes = folder.Read("scratch.png");
  std::filesystem::remove(folder.PathOf("scratch.png"));
  return bytes;
}

class SceneFileTest : public ::testing::Test {
 protected:
  // The registered names differ from the class names, FileZoo for Zoo, so a file or message that
  // shows FileZoo proves that the registered name is the one in use.
  void SetUp() override {
    TypeRegistry::RegisterComponent<Zoo>("FileZoo");
    TypeRegistry::RegisterComponent<Probe>("FileProbe");
    TypeRegistry::RegisterDataAsset<Palette>("FilePalette");
    ProbeCalls().clear();
    folder.Write("props/crate.template.json", R"({"name": "Crate"})");
    folder.Write("icons/star.png", PngBytes(folder));
    folder.Write("sounds/beep.wav", test_support::WavBytes(1, 16, 8000, {0, 16384, -16384}));
    // Colours appear as hex text and as a list of four numbers. The next field closes a ring with
    // cold.data.json, which a load has to follow without going round for ever.
    folder.Write("palettes/warm.data.json", R"({"type": "FilePalette", "main": "#FF8000",
      "colors": ["#000000", [0.25, 0.5, 0.75, 0.5]], "next": {"asset": "palettes/cold.data.json"}})");
    folder.Write("palettes/cold.data.json",
                 R"({"type": "FilePalette", "main": [0, 0, 1], "next": {"asset": "palettes/warm.data.json"}})");
  }

  // The JSON text a list of top-level objects saves as.
  std::string SavedText(const std::vector<const SceneObject*>& tops, AssetDatabase& db) {
    OrderedJson json;
    std::string error;
    // The database is handed over so that handles to loaded assets can be written as asset paths.
    EXPECT_TRUE(WriteScene(tops, &db, json, error)) << error;
    return JsonText(json);
  }

  // A loaded scene file is one holder object whose children are the scene's top-level objects, so
  // the holder itself is left out of what gets saved. The pointers are borrowed and good only
  // while the holder lives.
  static std::vector<const SceneObject*> Tops(const SceneObject& holder) {
    std::vector<const SceneObject*> tops;
    for (std::size_t i = 0; i < holder.ChildCount(); ++i) tops.push_back(&holder.Child(i));
    return tops;
  }

  AssetFolder folder;
};

// Gives some values in two forms: mood by name and by number, tint as hex and as four numbers,
// partner as a path with an index and as a bare path. Track refers to Log and Finish, which come
// later in the text, so references cannot be resolved at the moment they are met.
const char* const EVERY_FIELD_SCENE = R"({
  // Comments are allowed.
  "objects": [
    {"name": "Track", "tag": "Road", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
     "components": [
       {"type": "FileZoo", "enabled": false, "flag": false, "count": -12, "speed": 0.1, "label": "log \"one\"",
        "offset": [3, 4], "direction": [0, 1, 0], "weights": [1, 2, 3, 4], "turn": [0, 0, 45],
        "tint": "#336699", "mood": "Busy", "numbers": [1, 2, 3], "span": {"high": 5},
        "spans": [{"low": 1, "high": 2}, {"low": -1}],
        "target": "Track/Log", "partner": {"path": "Track", "index": 1}, "stops": ["Finish", "Track/Log", null],
        "prefab": {"asset": "props/crate.template.json"}, "icon": {"asset": "icons/star.png"},
        "clip": {"asset": "sounds/beep.wav"}, "palette": {"asset": "palettes/warm.data.json"}},
       {"type": "FileZoo", "mood": 3, "tint": [0.1, 0.2, 0.3, 0.4], "partner": "Track"}
     ],
     "children": [{"name": "Log", "active": false}]},
    {"name": "Finish"}
  ]
})";

TEST_F(SceneFileTest, RoundTripKeepsEveryFieldType) {
  folder.Write("levels/every.scene.json", EVERY_FIELD_SCENE);
  AssetDatabase db(folder.Root());
  std::string error;
  const SceneObject* holder = db.LoadSceneObjects("levels/every.scene.json", &error);
  ASSERT_TRUE(holder) << error;

  // What the file says arrives in the objects.
  ASSERT_EQ(holder->ChildCount(), 2u);
  SceneObject& track = holder->Child(0);
  EXPECT_EQ(track.Tag(), "Road");
  EXPECT_EQ(track.Layer(), 3);
  EXPECT_TRUE(VecNear(track.GetTransform().LocalPosition(), {1, 2, 3}));
  EXPECT_TRUE(SameRotation(track.GetTransform().LocalRotation(), Transform::FromEuler({0, 90, 0})));
  EXPECT_TRUE(VecNear(track.GetTransform().LocalScale(), {2, 2, 2}));
  SceneObject& log = *track.Find("Log");
  EXPECT_FALSE(log.ActiveSelf());
  std::vector<Zoo*> zoos = track.GetComponents<Zoo>();
  ASSERT_EQ(zoos.size(), 2u);
  const Zoo& z = *zoos[0];
  EXPECT_FALSE(z.Enabled());
  EXPECT_FALSE(z.flag);
  EXPECT_EQ(z.count, -12);
  EXPECT_FLOAT_EQ(z.speed, 0.1f);
  EXPECT_EQ(z.label, "log \"one\"");
  EXPECT_EQ(z.offset, glm::vec2(3, 4));
  EXPECT_EQ(z.direction, glm::vec3(0, 1, 0));
  EXPECT_EQ(z.weights, glm::vec4(1, 2, 3, 4));
  EXPECT_TRUE(SameRotation(z.turn, Transform::FromEuler({0, 0, 45})));
  // Each pair of hex digits is divided by 255: 0x33 is 51, which gives 0.2. Alpha is 1 when the
  // text has no fourth pair.
  EXPECT_EQ(z.tint, Color(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1));
  EXPECT_EQ(z.mood, Mood::Busy);
  EXPECT_EQ(z.numbers, (std::vector<int>{1, 2, 3}));
  // The file gives just high for this record, so low keeps its default.
  EXPECT_EQ(z.span.low, 0);
  EXPECT_EQ(z.span.high, 5);
  ASSERT_EQ(z.spans.size(), 2u);
  EXPECT_EQ(z.spans[1].low, -1);
  EXPECT_EQ(z.spans[1].high, 1);  // left out: the default
  EXPECT_EQ(z.target.Get(), &log);
  // Index 1 picks the second FileZoo on Track, and the bare path "Track" in that second one picks
  // the first, so the two point at each other.
  EXPECT_EQ(z.partner.Get(), zoos[1]);
  EXPECT_EQ(zoos[1]->partner.Get(), zoos[0]);
  ASSERT_EQ(z.stops.size(), 3u);
  EXPECT_EQ(z.stops[0].Get(), &holder->Child(1));
  EXPECT_EQ(z.stops[1].Get(), &log);
  // A null in the list gives an empty handle that keeps its place; dropping it would change the
  // size and the positions of later entries.
  EXPECT_FALSE(z.stops[2]);
  // Loading the path again gives the pointer that the field already holds, so the field and the
  // database share one object.
  EXPECT_EQ(z.prefab.Get(), db.LoadTemplate("props/crate.template.json"));
  EXPECT_EQ(z.icon.Get(), db.LoadPicture("icons/star.png"));
  EXPECT_EQ(z.icon->picture.width, 2);
  EXPECT_EQ(z.clip.Get(), db.LoadSound("sounds/beep.wav"));
  EXPECT_EQ(z.clip->Data().samples.size(), 3u);
  ASSERT_TRUE(z.palette);
  EXPECT_EQ(z.palette->main, Color(1, 128 / 255.0f, 0, 1));
  ASSERT_EQ(z.palette->colors.size(), 2u);
  EXPECT_EQ(z.palette->colors[1], Color(0.25f, 0.5f, 0.75f, 0.5f));
  // Data assets may refer to each other in a ring.
  ASSERT_TRUE(z.palette->next);
  // Two steps round the ring, from warm to cold and back to warm, end at the very object they
  // started from.
  EXPECT_EQ(z.palette->next->next.Get(), z.palette.Get());
  EXPECT_EQ(zoos[1]->mood, Mood::Busy);
  EXPECT_EQ(zoos[1]->tint, Color(0.1f, 0.2f, 0.3f, 0.4f));

  // Save, load the saved file, save again: the same text, so the same
  // objects and values.
  const std::string saved = SavedText(Tops(*holder), db);
  folder.Write("levels/saved.scene.json", saved);
  // A second database starts with nothing loaded, so the reloaded objects come from the saved text
  // and not from db.
  AssetDatabase fresh(folder.Root());
  const SceneObject* reloaded = fresh.LoadSceneObjects("levels/saved.scene.json", &error);
  ASSERT_TRUE(reloaded) << error << "\n" << saved;
  EXPECT_EQ(SavedText(Tops(*reloaded), fresh), saved);
  // Equal texts alone would not notice a reference that is wrong in the same way both times, so
  // some are followed in the reloaded objects.
  const Zoo& again = *reloaded->Child(0).GetComponents<Zoo>()[0];
  EXPECT_EQ(again.partner.Get(), reloaded->Child(0).GetComponents<Zoo>()[1]);
  EXPECT_EQ(again.target.Get(), reloaded->Find("Track/Log"));
  EXPECT_EQ(again.palette.Get(), fresh.LoadData("palettes/warm.data.json"));
  EXPECT_TRUE(SameRotation(reloaded->Child(0).GetTransform().LocalRotation(), Transform::FromEuler({0, 90, 0})));

  // Written the way a designer writes them.
  EXPECT_NE(saved.find(R"("tint": "#336699")"), std::string::npos) << saved;
  EXPECT_NE(saved.find(R"("mood": "Busy")"), std::string::npos) << saved;
  // The rotation is held as a quaternion but written as angles in degrees, and it has to come back
  // as the whole numbers the file had.
  EXPECT_NE(saved.find(R"("turn": [0, 0, 45])"), std::string::npos) << saved;
  // The comma in the pattern matters: 0.1f widened to a double is about 0.1000000015, and a save
  // that printed those digits would not match.
  EXPECT_NE(saved.find(R"("speed": 0.1,)"), std::string::npos) << saved;
  EXPECT_NE(saved.find(R"("partner": {"path": "Track", "index": 1})"), std::string::npos) << saved;
  EXPECT_NE(saved.find(R"("rotation": [0, 90, 0])"), std::string::npos) << saved;
}

TEST_F(SceneFileTest, FieldsLeftOutKeepTheConstructorDefaultsAndAreNotWritten) {
  folder.Write("one.template.json", R"({"name": "One", "components": [{"type": "FileZoo", "speed": 4}]})");
  AssetDatabase db(folder.Root());
  std::string error;
  SceneObject* one = db.LoadTemplate("one.template.json", &error);
  ASSERT_TRUE(one) << error;
  Zoo& loaded = *one->GetComponent<Zoo>();
  EXPECT_EQ(loaded.speed, 4);

  // Every other field reads as a freshly constructed one's.
  auto fields = [](Zoo& zoo) {
    OrderedJson out;
    std::string ignored;
    WriteFields([&](FieldVisitor& v) { zoo.Describe(v); }, "FileZoo", nullptr, out, ignored);
    return out;
  };
  // A component needs an object to live on, so a throwaway template carries the fresh Zoo used for
  // comparison.
  std::unique_ptr<SceneObject> scratch = SceneObject::CreateTemplate("scratch");
  Zoo& fresh = scratch->AddComponent<Zoo>();
  OrderedJson expected = fields(fresh);
  // The one field that the file states is set by hand; the rest has to match the defaults as they
  // are.
  expected["speed"] = 4;
  EXPECT_EQ(fields(loaded), expected);

  // And a save states only what changed.
  OrderedJson saved;
  ASSERT_TRUE(WriteTemplate(*one, &db, saved, error)) << error;
  EXPECT_EQ(saved, OrderedJson::parse(R"({"name": "One", "components": [{"type": "FileZoo", "speed": 4}]})"));
}

// A cart whose references point inside itself, at itself as an asset, and at a shared picture.
const char* const CART = R"({"name": "Cart",
  "components": [{"type": "FileZoo", "target": "Cart/Wheel", "partner": {"path": "Cart/Wheel"},
                  "prefab": {"asset": "things/cart.template.json"}, "icon": {"asset": "icons/star.png"}},
                 {"type": "FileProbe", "label": "cart", "watch": "Cart/Wheel"}],
  "children": [{"name": "Wheel", "position": [0, -1, 0],
                "components": [{"type": "FileZoo", "target": "Cart", "stops": ["Cart", "Cart/Wheel"]},
                               {"type": "FileProbe", "label": "wheel"}]}]})";

// Builds in code what CART describes, with the components in the same order and the same
// references. A change to one needs the same change in the other, or the comparisons of engine
// calls and saved texts fail. The caller owns the result; the handles to it stay good because
// returning the pointer does not move the object itself.
std::unique_ptr<SceneObject> CartInCode(AssetDatabase& db) {
  auto cart = SceneObject::CreateTemplate("Cart");
  SceneObject& wheel = cart->CreateChild("Wheel");
  wheel.GetTransform().SetLocalPosition({0, -1, 0});
  Zoo& zoo = cart->AddComponent<Zoo>();
  Probe& probe = cart->AddComponent<Probe>();
  Zoo& wheelZoo = wheel.AddComponent<Zoo>();
  wheel.AddComponent<Probe>().label = "wheel";
  zoo.target = &wheel;
  zoo.partner = &wheelZoo;
  // Corresponds to the file's reference to its own asset path: for the root of the template both
  // mean the object itself.
  zoo.prefab = cart.get();
  zoo.icon = db.LoadPicture("icons/star.png");
  probe.label = "cart";
  probe.watch = &wheel;
  wheelZoo.target = cart.get();
  wheelZoo.stops = {cart.get(), &wheel};
  return cart;
}

TEST_F(SceneFileTest, TemplateFromFileCopiesLikeOneBuiltInCode) {
  folder.Write("things/cart.template.json", CART);
  AssetDatabase db(folder.Root());
  std::string error;
  SceneObject* fromFile = db.LoadTemplate("things/cart.template.json", &error);
  ASSERT_TRUE(fromFile) << error;
  std::unique_ptr<SceneObject> inCode = CartInCode(db);

  World world;
  SceneObject& copy = world.Instantiate(*fromFile);
  // Taken as a copy and not as a reference, since the list is cleared before the second object is
  // made.
  const std::vector<std::string> fileCalls = ProbeCalls();
  ProbeCalls().clear();
  SceneObject& codeCopy = world.Instantiate(*inCode);
  EXPECT_EQ(ProbeCalls(), fileCalls);
  // The exact list also shows that neither loading the file nor building the cart in code made an
  // engine call. Wheel is already live when cart is told of its creation, though it is the child:
  // the whole copy exists before the first call. No OnFirstFrame appears because no frame has run.
  EXPECT_EQ(fileCalls, (std::vector<std::string>{"cart.OnCreated(Wheel live)", "cart.OnEnabled", "wheel.OnCreated",
                                                 "wheel.OnEnabled"}));

  // References inside the copy point into the copy, the self reference
  // included; the picture stays the one shared asset.
  SceneObject& wheel = *copy.Find("Wheel");
  Zoo& zoo = *copy.GetComponent<Zoo>();
  EXPECT_EQ(zoo.target.Get(), &wheel);
  EXPECT_EQ(zoo.partner.Get(), wheel.GetComponent<Zoo>());
  EXPECT_EQ(zoo.prefab.Get(), &copy);
  EXPECT_EQ(zoo.icon.Get(), db.LoadPicture("icons/star.png"));
  EXPECT_EQ(wheel.GetComponent<Zoo>()->stops[1].Get(), &wheel);
  // The template keeps pointing into itself.
  EXPECT_EQ(fromFile->GetComponent<Zoo>()->target.Get(), fromFile->Find("Wheel"));

  // Both copies save to the same text: the same objects, fields and references.
  OrderedJson a, b;
  // The live copies are written here, not the templates, so a reference that still led back to the
  // template would not come out as one inside the file.
  ASSERT_TRUE(WriteTemplate(copy, &db, a, error)) << error;
  ASSERT_TRUE(WriteTemplate(codeCopy, &db, b, error)) << error;
  EXPECT_EQ(JsonText(a), JsonText(b));
}

TEST_F(SceneFileTest, NestedTemplateCopiesAreRepointedAndCanBeOverridden) {
  folder.Write("things/cart.template.json", CART);
  // Places two copies of one template under one parent. Renaming the first to Front keeps the path
  // Train/Cart unambiguous, and paths go by the new name, so Train/Front/Wheel reaches the wheel
  // of the first copy. The position and tag given beside the template replace the copy's own,
  // while the component and the child are added to it.
  folder.Write("things/train.template.json", R"({"name": "Train",
    "components": [{"type": "FileZoo", "target": "Train/Front/Wheel", "stops": ["Train/Cart"]}],
    "children": [
      {"template": "things/cart.template.json", "name": "Front", "position": [0, 0, 5], "tag": "Lead",
       "components": [{"type": "FileProbe", "label": "front", "watch": "Train/Front/Wheel"}],
       "children": [{"name": "Lamp"}]},
      {"template": "things/cart.template.json"}]})");
  AssetDatabase db(folder.Root());
  std::string error;
  SceneObject* train = db.LoadTemplate("things/train.template.json", &error);
  ASSERT_TRUE(train) << error;

  SceneObject& front = *train->Find("Front");
  SceneObject& cart = *train->Find("Cart");  // a copy keeps the template's name when the file gives none
  EXPECT_EQ(front.Tag(), "Lead");
  EXPECT_TRUE(VecNear(front.GetTransform().LocalPosition(), {0, 0, 5}));
  EXPECT_TRUE(front.Find("Lamp"));
  EXPECT_EQ(front.GetComponents<Probe>().size(), 2u);  // the copy's own, then the one the file adds
  Zoo& frontZoo = *front.GetComponent<Zoo>();
  // The cart's own references follow the copy: Cart/Wheel in the cart file now means the wheel
  // under Front, and the reference to its own asset path means Front itself.
  EXPECT_EQ(frontZoo.target.Get(), front.Find("Wheel"));
  EXPECT_EQ(frontZoo.prefab.Get(), &front);
  EXPECT_EQ(cart.GetComponent<Zoo>()->target.Get(), cart.Find("Wheel"));
  Zoo& trainZoo = *train->GetComponent<Zoo>();
  EXPECT_EQ(trainZoo.target.Get(), front.Find("Wheel"));
  EXPECT_EQ(trainZoo.stops[0].Get(), &cart);
  // The copied template is untouched.
  SceneObject* original = db.LoadTemplate("things/cart.template.json");
  // Wheel is still the one child and there is one probe: the Lamp and the extra component went to
  // the copy alone.
  EXPECT_EQ(original->ChildCount(), 1u);
  EXPECT_EQ(original->GetComponents<Probe>().size(), 1u);
}

TEST_F(SceneFileTest, SceneLoadsIntoTheWorldWithTheEngineCallsInOrder) {
  // A watches C and C watches A/B, so whichever is created first looks at an object that comes
  // later. a2 is disabled and Off is inactive, to show which calls each of them misses.
  folder.Write("scenes/calls.scene.json", R"({"objects": [
    {"name": "A", "components": [{"type": "FileProbe", "label": "a1", "watch": "C"},
                                 {"type": "FileProbe", "label": "a2", "enabled": false}],
     "children": [{"name": "B", "components": [{"type": "FileProbe", "label": "b"}]},
                  {"name": "Off", "active": false, "components": [{"type": "FileProbe", "label": "off"}]}]},
    {"name": "C", "components": [{"type": "FileProbe", "label": "c", "watch": "A/B"}]}]})");
  AssetDatabase db(folder.Root());
  World world;
  std::string error;
  Scene* scene = db.LoadScene(world, "scenes/calls.scene.json", &error);
  ASSERT_TRUE(scene) << error;
  // The scene is named after its file, without the folder and the ending.
  EXPECT_EQ(scene->Name(), "calls");
  EXPECT_EQ(&world.ActiveScene(), scene);
  ASSERT_EQ(scene->RootCount(), 2u);
  // Creation calls once the whole scene exists, depth first, component by component.
  EXPECT_EQ(ProbeCalls(),
            (std::vector<std::string>{"a1.OnCreated(C live)", "a1.OnEnabled", "a2.OnCreated", "b.OnCreated",
                                      "b.OnEnabled", "c.OnCreated(B live)", "c.OnEnabled"}));
  // References between top-level objects point at the live objects.
  EXPECT_EQ(scene->Find("A")->GetComponent<Probe>()->watch.Get(), scene->Find("C"));
  // First-frame calls wait until a frame runs, which is why the list above has none. c was created
  // last and is also called last here.
  world.Frame(1.0f / 60);
  EXPECT_EQ(ProbeCalls().back(), "c.OnFirstFrame");

  // The loaded scene file stays a template: loading it again gives a second, separate copy.
  ProbeCalls().clear();
  // Additive keeps the first scene in the world, so its objects can still be compared with those
  // of the second.
  Scene* second = db.LoadScene(world, "scenes/calls.scene.json", &error, LoadMode::Additive);
  ASSERT_TRUE(second) << error;
  EXPECT_NE(second->Find("C"), scene->Find("C"));
  // The watched object has to be the one in the second scene; a reference that was copied without
  // being repointed would lead elsewhere.
  EXPECT_EQ(second->Find("C")->GetComponent<Probe>()->watch.Get(), second->Find("A/B"));
}

TEST_F(SceneFileTest, ABadSceneLeavesTheRunningWorldAlone) {
  folder.Write("scenes/good.scene.json",
               R"({"objects": [{"name": "Keep", "components": [{"type": "FileProbe", "label": "keep"}]}]})");
  // New is sound and stands before Broken, so a loader that created objects in the world while
  // reading would have made it already, and its probe would have logged a call.
  folder.Write("scenes/bad.scene.json", R"({"objects": [
    {"name": "New", "components": [{"type": "FileProbe", "label": "new"}]},
    {"name": "Broken", "components": [{"type": "FileZoo", "speed": "fast"}]}]})");
  AssetDatabase db(folder.Root());
  World world;
  std::string error;
  Scene* good = db.LoadScene(world, "scenes/good.scene.json", &error);
  ASSERT_TRUE(good) << error;
  ProbeCalls().clear();

  EXPECT_EQ(db.LoadScene(world, "scenes/bad.scene.json", &error), nullptr);
  EXPECT_NE(error.find("bad.scene.json: Broken: FileZoo.speed: expected a number, got \"fast\""), std::string::npos)
      << error;
  // Neither a creation of new nor a destruction of keep was logged: the load failed before it
  // touched the world.
  EXPECT_TRUE(ProbeCalls().empty());
  EXPECT_EQ(world.Scenes(), std::vector<Scene*>{good});
  EXPECT_TRUE(good->Find("Keep"));
  EXPECT_FALSE(db.IsLoaded("scenes/bad.scene.json"));
}

// Describes one refused input: the files to write, the one to load and a piece of the message
// expected. The file at fault can be a different one from the file loaded, as when a sound
// template needs a broken one.
struct BadCase {
  const char* what;
  // Pairs of path and content. The content is a std::string and not a C string, so it can hold the
  // NUL byte that one case needs.
  std::vector<std::pair<std::string, std::string>> files;
  std::string load;
  std::string message;
};

TEST_F(SceneFileTest, EachKindOfBadInputIsRefusedWithOneMessage) {
  // More than the 128 levels allowed. The 129th bracket is the first one refused, hence column 129
  // in the case without a comment before it.
  const std::string deep(200, '[');
  const std::vector<BadCase> cases = {
      {"invalid JSON",
       {{"bad.template.json", "{\"name\": \"A\",\n  \"tag\": }"}},
       "bad.template.json",
       "bad.template.json: line 2, column 10: invalid JSON: syntax error"},
      {"empty file",
       {{"bad.template.json", ""}},
       "bad.template.json",
       "bad.template.json: line 1, column 1: invalid JSON"},
      {"NaN",
       {{"bad.template.json", R"({"name": "A", "components": [{"type": "FileZoo", "speed": NaN}]})"}},
       "bad.template.json",
       "bad.template.json: line 1, column 59: invalid JSON"},
      {"too deep",
       {{"bad.template.json", deep}},
       "bad.template.json",
       "bad.template.json: line 1, column 129: invalid JSON: nested more than 128 levels deep"},
      // The JSON library ends a line comment at a carriage return too: the
      // nesting after one must count.
      {"too deep after a comment ended by a carriage return",
       {{"bad.template.json", "// note\r" + deep}},
       "bad.template.json",
       "invalid JSON: nested more than 128 levels deep"},
      {"too deep after comments with CRLF line endings",
       {{"bad.template.json", "/* a */ // b\r\n// c\r\n" + deep}},
       "bad.template.json",
       "invalid JSON: nested more than 128 levels deep"},
      {"too deep after a comment ended by a NUL byte",
       {{"bad.template.json", std::string("// note") + '\0' + deep}},
       "bad.template.json",
       "invalid JSON: nested more than 128 levels deep"},
      {"number beyond a double",
       {{"bad.template.json", R"({"name": "A", "components": [{"type": "FileZoo", "speed": 1e999}]})"}},
       "bad.template.json",
       "line 1, column 59: invalid JSON: the number 1e999 is too large"},
      {"key twice",
       {{"bad.template.json", "{\"name\": \"A\",\n\"name\": \"B\"}"}},
       "bad.template.json",
       "bad.template.json: line 2, column 1: invalid JSON: the key \"name\" appears twice in one object"},
      {"unknown component type",
       {{"bad.template.json", R"({"name": "A", "components": [{"type": "Nope"}]})"}},
       "bad.template.json",
       "bad.template.json: A: unknown component type \"Nope\""},
      {"component without a type",
       {{"bad.template.json", R"({"name": "A", "components": ["FileZoo"]})"}},
       "bad.template.json",
       "bad.template.json: A: a component is {\"type\": \"TypeName\""},
      {"unknown field",
       {{"bad.template.json", R"({"name": "A", "components": [{"type": "FileZoo", "sped": 1}]})"}},
       "bad.template.json",
       "bad.template.json: A: FileZoo: unknown field \"sped\"; its fields are \"flag\", \"count\""},
      {"unknown object key",
       {{"bad.template.json", R"({"name": "A", "children": [{"name": "B", "colour": 1}]})"}},
       "bad.template.json",
       "bad.template.json: A/B: unknown key \"colour\""},
      {"wrong type",
       {{"bad.template.json", R"({"name": "A", "components": [{"type": "FileZoo", "speed": "fast"}]})"}},
       "bad.template.json",
       "bad.template.json: A: FileZoo.speed: expected a number, got \"fast\""},
      {"float out of range",
       {{"bad.template.json", R"({"name": "A", "components": [{"type": "FileZoo", "speed": 1e39}]})"}},
       "bad.template.json",
       "A: FileZoo.speed: expected a number within +-3.4e38, got 1e+39"},
      {"int out of range",
       {{"bad.template.json", R"({"name": "A", "components": [{"type": "FileZoo", "count": 3000000000}]})"}},
       "bad.template.json",
       "A: FileZoo.count: expected a whole number from -2147483648 to 2147483647, got 3000000000"},
      {"int not whole",
       {{"bad.template.json", R"({"name": "A", "components": [{"type": "FileZoo", "count": 2.5}]})"}},
       "bad.template.json",
       "A: FileZoo.count: expected a whole number, got 2.5"},
      {"wrong type in a list",
       {{"bad.template.json", R"({"name": "A", "components": [{"type": "FileZoo", "numbers": [1, "x"]}]})"}},
       "bad.template.json",
       "A: FileZoo.numbers[1]: expected a whole number, got \"x\""},
      {"vector of the wrong size",
       {{"bad.template.json", R"({"name": "A", "components": [{"type": "FileZoo", "direction": [1, 2]}]})"}},
       "bad.template.json",
       "A: FileZoo.direction: expected a list of 3 numbers, got a list of 2"},
      {"bad colour",
       {{"bad.template.json", R"({"name": "A", "components": [{"type": "FileZoo", "tint": "#12345"}]})"}},
       "bad.template.json",
       "A: FileZoo.tint: expected a colour"},
      {"wrong type in a record",
       {{"bad.template.json", R"({"name": "A", "components": [{"type": "FileZoo", "span": {"low": "x"}}]})"}},
       "bad.template.json",
       "A: FileZoo.span.low: expected a number, got \"x\""},
      {"unknown field in a record",
       {{"bad.template.json", R"({"name": "A", "components": [{"type": "FileZoo", "spans": [{"mid": 1}]}]})"}},
       "bad.template.json",
       "A: FileZoo.spans[0]: unknown field \"mid\"; its fields are \"low\", \"high\""},
      {"enum out of range",
       {{"bad.template.json", R"({"name": "A", "components": [{"type": "FileZoo", "mood": 7}]})"}},
       "bad.template.json",
       "A: FileZoo.mood: expected one of Calm, Busy (or 0, 3), got 7"},
      {"enum unknown name",
       {{"bad.template.json", R"({"name": "A", "components": [{"type": "FileZoo", "mood": "Angry"}]})"}},
       "bad.template.json",
       "A: FileZoo.mood: expected one of Calm, Busy (or 0, 3), got \"Angry\""},
      {"layer out of range",
       {{"bad.template.json", R"({"name": "A", "layer": 40})"}},
       "bad.template.json",
       "bad.template.json: A: \"layer\": expected a layer number from 0 to 31, got 40"},
      {"missing object",
       {{"bad.template.json", R"({"name": "A", "components": [{"type": "FileZoo", "target": "A/Nope"}]})"}},
       "bad.template.json",
       "bad.template.json: A: FileZoo.target: no object \"A/Nope\" in this file"},
      {"object without the component",
       {{"bad.template.json",
         R"({"name": "A", "children": [{"name": "B"}], "components": [{"type": "FileZoo", "partner": "A/B"}]})"}},
       "bad.template.json",
       "A: FileZoo.partner: \"A/B\" has no FileZoo"},
      {"ambiguous path",
       {{"bad.template.json", R"({"name": "A", "children": [{"name": "B"}, {"name": "B"}],
                                  "components": [{"type": "FileZoo", "target": "A/B"}]})"}},
       "bad.template.json",
       "A: FileZoo.target: \"A/B\" names more than one object"},
      {"reference of the wrong shape",
       {{"bad.template.json", R"({"name": "A", "components": [{"type": "FileZoo", "target": 5}]})"}},
       "bad.template.json",
       "A: FileZoo.target: expected a reference to a SceneObject"},
      {"missing asset",
       {{"bad.template.json",
         R"({"name": "A", "components": [{"type": "FileZoo", "prefab": {"asset": "nope.template.json"}}]})"}},
       "bad.template.json",
       "bad.template.json: A: FileZoo.prefab: no asset \"nope.template.json\""},
      {"asset of the wrong kind",
       {{"bad.template.json",
         R"({"name": "A", "components": [{"type": "FileZoo", "icon": {"asset": "sounds/beep.wav"}}]})"}},
       "bad.template.json",
       "A: FileZoo.icon: \"sounds/beep.wav\" has no PictureAsset"},
      {"asset path leaving the folder",
       {{"bad.template.json",
         R"({"name": "A", "components": [{"type": "FileZoo", "icon": {"asset": "../star.png"}}]})"}},
       "bad.template.json",
       "A: FileZoo.icon: \"../star.png\" is not an asset path"},
      {"scene in a field",
       {{"s.scene.json", "{}"},
        {"bad.template.json",
         R"({"name": "A", "components": [{"type": "FileZoo", "prefab": {"asset": "s.scene.json"}}]})"}},
       "bad.template.json",
       "A: FileZoo.prefab: \"s.scene.json\" is a scene"},
      {"copy of a missing template",
       {{"bad.template.json", R"({"name": "A", "children": [{"template": "gone.template.json"}]})"}},
       "bad.template.json",
       "bad.template.json: A/(copy of gone.template.json): no asset \"gone.template.json\""},
      {"copy of something not a template",
       {{"bad.template.json", R"({"name": "A", "children": [{"template": "icons/star.png"}]})"}},
       "bad.template.json",
       "\"icons/star.png\" is not a template"},
      {"cycle between templates",
       {{"a.template.json", R"({"name": "A", "children": [{"template": "b.template.json"}]})"},
        {"b.template.json", R"({"name": "B", "children": [{"template": "a.template.json", "name": "Back"}]})"}},
       "a.template.json",
       "b.template.json: B/Back: reference cycle between templates: a.template.json -> b.template.json -> "
       "a.template.json"},
      {"template copying itself",
       {{"a.template.json", R"({"name": "A", "children": [{"template": "a.template.json"}]})"}},
       "a.template.json",
       "reference cycle between templates: a.template.json -> a.template.json"},
      {"bad asset needed by a good one",
       {{"a.template.json",
         R"({"name": "A", "components": [{"type": "FileZoo", "prefab": {"asset": "b.template.json"}}]})"},
        {"b.template.json", R"({"name": "B", "components": [{"type": "FileZoo", "speed": "fast"}]})"}},
       "a.template.json",
       "b.template.json: B: FileZoo.speed: expected a number"},
      {"scene that is not a list of objects",
       {{"bad.scene.json", R"({"objects": {"name": "A"}})"}},
       "bad.scene.json",
       "bad.scene.json: \"objects\": expected a list"},
      {"unknown data asset type",
       {{"bad.data.json", R"({"type": "Nope"})"}},
       "bad.data.json",
       "bad.data.json: unknown data asset type \"Nope\""},
      {"data asset referring to an object",
       {{"bad.data.json", R"({"type": "FilePalette", "next": "A"})"}},
       "bad.data.json",
       "bad.data.json: FilePalette.next: this file has no objects to refer to"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a folder and a database of its own, since many of them write a file of the
    // same name. The sound and the picture are brought along for the cases that refer to them.
    AssetFolder bad;
    bad.Write("sounds/beep.wav", folder.Read("sounds/beep.wav"));
    bad.Write("icons/star.png", folder.Read("icons/star.png"));
    for (const auto& [path, text] : c.files) bad.Write(path, text);
    AssetDatabase db(bad.Root());
    std::string error;
    EXPECT_EQ(db.Load(c.load, &error), nullptr);
    // The expected texts are pieces of the message, some without the file name or the end, so they
    // are searched for and not compared whole.
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // Some inputs contain line breaks, and these must not find their way into the message.
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    // A message starts with the full path of the file at fault, and that path begins with this
    // folder.
    EXPECT_EQ(error.rfind(bad.Root(), 0), 0u) << "names the file: " << error;
    // Refused whole: nothing it read stays loaded.
    for (const auto& [path, text] : c.files) EXPECT_FALSE(db.IsLoaded(path)) << path;
  }
}

TEST_F(SceneFileTest, NoInputCrashesTheReader) {
  // Every cut and a deterministic spread of byte changes of a file with
  // every construct: each is read or refused, never a crash or a hang.
  const std::string text = std::string(EVERY_FIELD_SCENE);
  AssetDatabase db(folder.Root());
  // Takes a variant as far as it will go: text that does not parse stops at the first step, the
  // rest is built into objects. The result is not looked at, because a refusal is as good as a
  // success here and what counts is that the calls return.
  auto tryText = [&](const std::string& variant) {
    Json document;
    std::string error;
    if (!ParseJsonText(variant, "fuzz.scene.json", document, error)) return;
    BuildScene(document, "fuzz.scene.json", "fuzz", &db, error);
  };
  // Runs from the empty text to one character short of the whole.
  for (std::size_t cut = 0; cut < text.size(); ++cut) tryText(text.substr(0, cut));
  // Characters that shape JSON, pieces of numbers, escapes and comments, a NUL, and a byte that is
  // not valid UTF-8. This is an array of single characters without a terminator, so sizeof gives
  // exactly the 14 choices.
  const char replacements[] = {'"', '{', '}', '[', ']', ',', ':', '0', '-', 'e', '/', '\\', '\0', '\xff'};
  std::uint32_t state = 12345;
  for (int i = 0; i < 1000; ++i) {
    // A linear congruential step; unsigned arithmetic wraps, and the fixed start value gives the
    // same variants on each run, so a failure can be repeated. The first step turns 12345 into
    // 87628868.
    state = state * 1664525u + 1013904223u;
    std::string variant = text;
    // The low bits of such a generator repeat after short periods, so both picks shift them away
    // first. For the first state, 87628868 >> 4 is 5476804, which leaves 4 modulo 14 and picks the
    // closing square bracket.
    variant[(state >> 8) % variant.size()] = replacements[(state >> 4) % sizeof replacements];
    tryText(variant);
  }
  // There is nothing else to assert; getting this far is the result.
  SUCCEED();
}

TEST_F(SceneFileTest, WritingRefusesWhatAFileCannotHold) {
  World world;
  // Lives in a world while Root is a template, so no path inside the file can lead to it. With no
  // database passed to the writer, it cannot be written as an asset either.
  SceneObject& outside = world.CreateObject("Outside");
  auto root = SceneObject::CreateTemplate("Root");
  Zoo& zoo = root->AddComponent<Zoo>();
  OrderedJson json;
  std::string error;

  zoo.target = &outside;
  EXPECT_FALSE(WriteTemplate(*root, nullptr, json, error));
  EXPECT_NE(error.find("Root: FileZoo.target: refers to Outside, which is neither in this file nor an asset"),
            std::string::npos)
      << error;

  // Undoes the previous fault, so that the next message has to come from speed. JSON has no number
  // that stands for NaN.
  zoo.target = nullptr;
  zoo.speed = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(WriteTemplate(*root, nullptr, json, error));
  EXPECT_NE(error.find("Root: FileZoo.speed: is not a finite number"), std::string::npos) << error;

  zoo.speed = 1;
  root->CreateChild("Twin");
  // Points at the second of two children with one name. The path Root/Twin fits both, and a reader
  // refuses such a path as ambiguous, so the writer must not produce it.
  zoo.target = &root->CreateChild("Twin");
  EXPECT_FALSE(WriteTemplate(*root, nullptr, json, error));
  EXPECT_NE(error.find("\"Root/Twin\" names more than one object"), std::string::npos) << error;
}

TEST_F(SceneFileTest, TypeNameIsTheRegisteredName) {
  auto root = SceneObject::CreateTemplate("Root");
  // The class is called Zoo; the expected text is the name given to the registry in SetUp, which
  // the "type" key in the files also uses.
  EXPECT_STREQ(root->AddComponent<Zoo>().TypeName(), "FileZoo");
}

}  // namespace
}  // namespace platform
