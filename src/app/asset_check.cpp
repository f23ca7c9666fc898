/*
 * Checks an assets folder and gathers every fault it finds as a line of text. CheckAssets starts
 * with the database's own check, then CheckBeforeStart looks for templates copied into themselves,
 * for skin tags outside the catalogue and, when asked, for breaches of the game's contract.
 * Contract goes from the main scene to its level provider, on to the catalogue and into each level
 * template. CopyLoops follows copying fields from object to object instead. One fault does not
 * stop the rest: a part that cannot be found only ends the checks that depend on it.
 */
#include "app/asset_check.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "app/game_session.h"
#include "app/register_types.h"
#include "battle/bot_behaviour.h"
#include "battle/character_behaviour.h"
#include "battle/level_behaviour.h"
#include "battle/log_behaviour.h"
#include "core/input_manager.h"
#include "core/input_panel.h"
#include "core/level_manager.h"
#include "generation/collector.h"
#include "generation/level_controller.h"
#include "generation/level_generation_manager.h"
#include "generation/level_generator.h"
#include "generation/level_provider.h"
#include "platform/assets/asset_database.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "skins/skin_tag_check.h"
#include "skins/skins_manager.h"
#include "ui/lose_panel.h"
#include "ui/start_panel.h"
#include "ui/win_panel.h"

namespace app {
namespace {

using Hypercasual::Core::LevelCatalogue;
using Hypercasual::Core::LevelProvider;
using platform::SceneObject;

// Holds the messages of a single check. A helper that finds a fault adds a message and returns,
// and its caller skips whatever needed the missing part.
class Contract {
 public:
  explicit Contract(platform::AssetDatabase& assets) : assets_(assets) {}

  // Without the main scene there is nothing to look through, so that fault is returned alone.
  std::vector<std::string> Check() {
    const std::string scenePath = GameSession::MAIN_SCENE;
    std::string error;
    const SceneObject* scene = assets_.LoadSceneObjects(scenePath, &error);
    if (!scene) {
      // Only an error that begins with "no asset " is reworded as a missing scene; another one,
      // such as a fault inside the file, is passed on as the loader wrote it.
      Add(error.rfind("no asset ", 0) == 0 ? assets_.FileName(scenePath) + ": the game's main scene is missing"
                                           : error);
      return messages_;
    }
    // Set before the first call of One, which compares its root with scene_ to word the owner, and
    // before Level, which accepts the scene's camera in place of the level's own.
    scene_ = scene;
    const std::string file = assets_.FileName(scenePath);
    // What the game's start and its road through a level call on.
    One<LevelManager>(*scene, file, "LevelManager");
    One<LevelController>(*scene, file, "LevelController");
    One<LevelGenerationManager>(*scene, file, "LevelGenerationManager");
    One<Hypercasual::Core::LevelGenerator>(*scene, file, "LevelGenerator");
    One<InputManager>(*scene, file, "InputManager");
    One<Hypercasual::Core::InputPanel>(*scene, file, "InputPanel");
    One<StartPanel>(*scene, file, "StartPanel");
    One<WinPanel>(*scene, file, "WinPanel");
    One<LosePanel>(*scene, file, "LosePanel");
    // The levels are looked at only when there is exactly one provider, since with two it would be
    // unclear whose catalogue counts.
    if (LevelProvider* provider = One<LevelProvider>(*scene, file, "LevelProvider")) Catalogue(*provider, file);
    return messages_;
  }

 private:
  void Add(const std::string& message) {
    // A template listed as both levels[0] and levels[3] is checked twice, and its own faults come
    // out with the same text; each is kept once, in the order first found.
    if (std::find(messages_.begin(), messages_.end(), message) == messages_.end()) messages_.push_back(message);
  }

  // The one T in `root`'s tree; a message when there is none or more than one.
  template <class T>
  T* One(const SceneObject& root, const std::string& file, const std::string& what, const std::string& role = "") {
    // Only the main scene's own root is worded as the scene; a level template also has no parent,
    // but it is not scene_.
    const std::string owner = root.Parent() == nullptr && scene_ == &root ? "the main scene" : "the level";
    std::vector<T*> found = root.GetComponentsInChildren<T>(true);
    const std::string named = what + (role.empty() ? "" : " (" + role + ")");
    if (found.empty()) {
      Add(file + ": " + owner + " has no " + named + "; the game needs one");
      return nullptr;
    }
    // More than one gives null just as none does, so callers check the fields of a component only
    // when it is the sole one.
    if (found.size() > 1) {
      Add(file + ": " + owner + " has " + std::to_string(found.size()) + " " + what +
          " components; the game needs exactly one");
      return nullptr;
    }
    return found[0];
  }

  std::string AssetName(const platform::Object& object) const {
    std::string path;
    // An object the database has no path for is called by its own name, so a message still points
    // at something.
    return assets_.PathOfAsset(object, path) ? assets_.FileName(path) : object.Name();
  }

  void Catalogue(LevelProvider& provider, const std::string& sceneFile) {
    // The provider's own lists count only while it has no catalogue. A catalogue replaces both
    // lists, even with empty ones, and the messages then name its file instead of the scene's.
    std::vector<Hypercasual::Core::SceneObjectHandle> levels = provider.levels;
    std::vector<Hypercasual::Core::SpecialPiece> specials = provider.specialLevels;
    std::string file = sceneFile + ": LevelProvider";
    if (LevelCatalogue* catalogue = provider.catalogue.Get()) {
      levels = catalogue->levels;
      specials = catalogue->specialLevels;
      file = AssetName(*catalogue);
    }
    // Only the ordinary levels must not be empty; a catalogue without special levels passes.
    if (levels.empty()) {
      Add(file + ": the catalogue lists no levels; the game needs at least one level template");
    }
    for (std::size_t i = 0; i < levels.size(); ++i) Level(levels[i].Get(), file, "levels[" + std::to_string(i) + "]");
    for (std::size_t i = 0; i < specials.size(); ++i) {
      Level(specials[i].Template.Get(), file, "specialLevels[" + std::to_string(i) + "].Template");
    }
  }

  // The entry text, such as "levels[2]", appears only in faults of the catalogue itself. Faults
  // inside the template name the template's file, which lets Add drop the repeats.
  void Level(const SceneObject* level, const std::string& catalogueFile, const std::string& entry) {
    if (!level) {
      Add(catalogueFile + ": " + entry + " names no level template");
      return;
    }
    const std::string file = AssetName(*level);
    // One of the three parts is enough to treat the object as a level and report the others as
    // missing. With none of them it is more likely a wrong reference, so one message replaces a
    // list of missing parts.
    if (!level->GetComponentInChildren<LevelBehaviour>(true) && !level->GetComponentInChildren<BotBehaviour>(true) &&
        !level->GetComponentInChildren<LogBehaviour>(true)) {
      Add(catalogueFile + ": " + entry + " is " + file +
          ", which is not a level template (no LevelBehaviour, BotBehaviour or LogBehaviour in it)");
      return;
    }
    LevelBehaviour* player = One<LevelBehaviour>(*level, file, "LevelBehaviour", "the player's spawner");
    BotBehaviour* bots = One<BotBehaviour>(*level, file, "BotBehaviour", "the bots' spawner");
    LogBehaviour* log = One<LogBehaviour>(*level, file, "LogBehaviour", "the log");
    if (player) {
      const std::string at = file + ": " + player->Owner().Path() + ": LevelBehaviour.";
      if (!player->spawnPointPlayer) Add(at + "spawnPointPlayer is not set");
      if (!player->playerFlag) Add(at + "playerFlag is not set");
      if (!player->botsFlag) Add(at + "botsFlag is not set");
      if (!player->log) Add(at + "log is not set");
      // The template is fetched through its handle and may be null here; Character turns that into
      // a "not set" message.
      Character(player->characterTemplate.Get(), at + "characterTemplate");
    }
    if (bots) {
      const std::string at = file + ": " + bots->Owner().Path() + ": BotBehaviour.";
      if (!bots->spawnPointBot) Add(at + "spawnPointBot is not set");
      Character(bots->botTemplate.Get(), at + "botTemplate");
    }
    // The finger reaches the track through the camera's rays.
    if (!level->GetComponentInChildren<platform::Camera>(true) &&
        !(scene_ && scene_->GetComponentInChildren<platform::Camera>(true))) {
      // One camera in either place is enough, so a level may rely on the scene's.
      Add(file + ": neither the level nor the main scene has a Camera; the finger could not steer the crowd");
    }
    if (log) {
      const std::string at = file + ": " + log->Owner().Path() + ": the log";
      if (!log->GetComponent<platform::Rigidbody>()) Add(at + " has no Rigidbody; nothing could push it");
      if (!log->GetComponent<platform::Collider>()) Add(at + " has no collider; it could strike no flag");
      // Both tags are read from the log component, so a level that uses other tag names is checked
      // against its own.
      Flag(*level, log->finishBotFlagTag, file, "the bots' flag");
      Flag(*level, log->finishPlayerFlagTag, file, "the player's flag");
    }
  }

  void Character(const SceneObject* character, const std::string& field) {
    if (!character) {
      Add(field + " is not set");
    } else if (!character->GetComponentInChildren<CharacterBehaviour>(true)) {
      Add(field + ": " + AssetName(*character) + " has no CharacterBehaviour");
    }
  }

  // An object with the tag and a collider, for the log to strike.
  void Flag(const SceneObject& level, const std::string& tag, const std::string& file, const std::string& what) {
    // The two marks keep apart a tag nobody carries and a tag carried only by objects without a
    // collider. One solid object is enough: of three tagged objects, two may lack a collider.
    bool tagged = false;
    bool solid = false;
    Visit(level, [&](const SceneObject& o) {
      if (!o.CompareTag(tag)) return;
      tagged = true;
      solid = solid || o.GetComponent<platform::Collider>() != nullptr;
    });
    if (!tagged) {
      Add(file + ": the level has no object tagged \"" + tag + "\" (" + what + ")");
    } else if (!solid) {
      Add(file + ": the objects tagged \"" + tag + "\" (" + what + ") have no collider; the log could not strike them");
    }
  }

  template <class F>
  static void Visit(const SceneObject& o, const F& f) {
    // The object itself comes first, then its children, so a tag on the level's root counts too.
    f(o);
    for (std::size_t i = 0; i < o.ChildCount(); ++i) Visit(o.Child(i), f);
  }

  platform::AssetDatabase& assets_;
  // Null until Check has loaded the main scene; the scene is borrowed from the database, not
  // owned.
  const SceneObject* scene_ = nullptr;
  std::vector<std::string> messages_;
};

}  // namespace

std::vector<std::string> CheckGameContract(platform::AssetDatabase& assets) { return Contract(assets).Check(); }

namespace {

// The template and scene files under the root, in path order.
std::vector<std::string> ObjectFiles(const std::string& root) {
  namespace fs = std::filesystem;
  std::vector<std::string> paths;
  std::error_code ec;
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
  // An error ends the walk instead of throwing, so a root that cannot be opened gives an empty
  // list.
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.empty() && name[0] == '.') {
      // Skipping a dot-named folder's entry alone would still list the files inside it, so the
      // walk is also told not to enter.
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    const platform::AssetKind kind = platform::AssetKindOf(name);
    if (kind == platform::AssetKind::Template || kind == platform::AssetKind::Scene) {
      // Paths are relative to the root and use forward slashes, the form in which they are handed
      // back to the database's loaders.
      paths.push_back(fs::relative(it->path(), root, ec).generic_string());
    }
  }
  // The order of a directory walk is unspecified. Sorting keeps the messages in the same order
  // from run to run and settles which scene comes first when a catalogue is chosen.
  std::sort(paths.begin(), paths.end());
  return paths;
}

// The tags held by objects in every file, against the catalogue of the
// first skins manager in a scene. Files that did not load are reported already.
std::vector<std::string> CheckObjectSkinTags(platform::AssetDatabase& assets) {
  using Hypercasual::Core::SkinsManager;
  const std::vector<std::string> paths = ObjectFiles(assets.Root());
  const Hypercasual::Core::SkinsTagManager* catalogue = nullptr;
  // The catalogue needs a pass of its own, because files earlier in the order than its scene must
  // be checked against it too.
  for (const std::string& path : paths) {
    if (platform::AssetKindOf(path) != platform::AssetKind::Scene) continue;
    const platform::SceneObject* holder = assets.LoadSceneObjects(path);
    if (!holder) continue;
    for (SkinsManager* m : holder->GetComponentsInChildren<SkinsManager>(true)) {
      // A manager that gives no catalogue leaves the pointer null, so the next manager is tried;
      // the first catalogue found stays.
      if (!catalogue) catalogue = m->SkinsTagManager();
    }
  }
  std::vector<std::string> messages;
  // With no catalogue there is nothing to compare tags with, so this counts as no fault.
  if (!catalogue) return messages;
  for (const std::string& path : paths) {
    const std::string where = assets.FileName(path) + ": ";
    std::vector<std::string> found;
    if (platform::AssetKindOf(path) == platform::AssetKind::Scene) {
      const platform::SceneObject* holder = assets.LoadSceneObjects(path);
      // A scene's objects are the children of its holder, and each is checked as a tree of its
      // own. The test of holder makes a scene that did not load an empty loop.
      for (std::size_t i = 0; holder && i < holder->ChildCount(); ++i) {
        for (std::string& m : Hypercasual::Core::CheckSkinTags(holder->Child(i), *catalogue, where)) {
          found.push_back(std::move(m));
        }
      }
    } else if (const platform::SceneObject* root = assets.LoadTemplate(path)) {
      found = Hypercasual::Core::CheckSkinTags(*root, *catalogue, where);
    }
    for (std::string& m : found) messages.push_back(std::move(m));
  }
  return messages;
}

// What a component copies: the referenced object, and where the copies go.
struct CopyField {
  const platform::Component* component = nullptr;
  std::string field;
  const SceneObject* target = nullptr;
  const SceneObject* under = nullptr;
};

// A reference to a component stands for the object that owns it. Null and other kinds of object
// give null.
const SceneObject* SceneObjectOf(const platform::Object* object) {
  if (const auto* o = dynamic_cast<const SceneObject*>(object)) return o;
  if (const auto* c = dynamic_cast<const platform::Component*>(object)) return &c->Owner();
  return nullptr;
}

// Appends to the caller's list, so one list can gather the fields of a whole tree although each
// component gets its own collector.
class CopyFieldCollector final : public platform::FieldVisitor {
 public:
  CopyFieldCollector(const platform::Component& component, std::vector<CopyField>& found)
      : component_(component), found_(found) {}

  void VisitCopiedHandle(const char* name, platform::HandleBase& handle, const platform::HandleKind& kind,
                         const platform::HandleBase* under) override {
    (void)kind;
    const SceneObject* target = SceneObjectOf(handle.GetObject());
    // With no handle for the place, copies count as going under the component's own object. A
    // handle that is there but empty gives no place, and the field is then left out.
    const SceneObject* place = under ? SceneObjectOf(under->GetObject()) : &component_.Owner();
    if (target && place) found_.push_back({&component_, name, target, place});
  }

 private:
  const platform::Component& component_;
  std::vector<CopyField>& found_;
};

// Templates copied into themselves: a copy of the object a field copies
// holds that field again (or another leading back to it), so every copy
// makes another inside it and the copying never ends. Each loop is named
// once, at the field that closes it.
class CopyLoops {
 public:
  explicit CopyLoops(platform::AssetDatabase& assets) : assets_(assets) {}

  void From(const SceneObject& root) {
    // An object already walked as the target of an earlier root's field is finished, so its loops
    // are not reported a second time.
    if (state_.count(&root)) return;
    Walk(root);
  }
  std::vector<std::string>& Messages() { return messages_; }

 private:
  static bool Within(const SceneObject* object, const SceneObject& root) {
    // The climb starts at the object itself, so copies placed directly under the root count as
    // inside it.
    for (; object; object = object->Parent()) {
      if (object == &root) return true;
    }
    return false;
  }

  static void Collect(const SceneObject& object, std::vector<CopyField>& found) {
    for (const auto& c : object.Components()) {
      CopyFieldCollector collector(*c, found);
      // Describe only reads here: the visitor writes nothing back.
      const_cast<platform::Component&>(*c).Describe(collector);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Collect(object.Child(i), found);
  }

  // The file an object was read from and its path there.
  std::string Where(const SceneObject& object) const {
    // PathOfAsset is asked about the topmost parent, since the field's owner may lie deep inside
    // the file's tree.
    const SceneObject* top = &object;
    while (top->Parent()) top = top->Parent();
    std::string path;
    return (assets_.PathOfAsset(*top, path) ? assets_.FileName(path) + ": " : std::string()) + object.Path();
  }
  std::string Named(const SceneObject& object) const {
    std::string path;
    return assets_.PathOfAsset(object, path) ? path : object.Path();
  }
  std::string Field(const CopyField& f) const {
    return Where(f.component->Owner()) + ": " + f.component->TypeName() + "." + f.field;
  }

  // A depth-first walk with three states: not in state_, in progress, done. If A copies B and B
  // copies A, Walk(A) enters B, finds A still in progress there and reports the loop.
  void Walk(const SceneObject& root) {
    state_[&root] = IN_PROGRESS;
    std::vector<CopyField> fields;
    Collect(root, fields);
    for (const CopyField& f : fields) {
      // Copies placed outside the object do not make it hold itself.
      if (!Within(f.under, root)) continue;
      const auto known = state_.find(f.target);
      if (known == state_.end()) {
        // The step is pushed before the target is walked and popped after, so path_ always leads
        // from the first root to the object now being walked.
        path_.push_back({&root, f});
        Walk(*f.target);
        path_.pop_back();
      } else if (known->second == IN_PROGRESS) {
        Report(f);
      }
    }
    // Marked done only after every field has been followed; any sooner, a field leading back here
    // would not be seen as a loop.
    state_[&root] = DONE;
  }

  void Report(const CopyField& closing) {
    // The path's size stands for "not found". That happens when the target is the object being
    // walked right now, which joins path_ only when one of its fields is followed.
    std::size_t first = path_.size();
    // Counts down without going below zero: with two steps it visits 1 and 0, with none the body
    // is not entered.
    for (std::size_t i = path_.size(); i-- > 0;) {
      if (path_[i].first == closing.target) {
        first = i;
        break;
      }
    }
    std::string message;
    if (first == path_.size()) {
      message = Field(closing) + " copies " + Named(*closing.target) + ", which holds the field, into itself";
    } else {
      // Steps before the loop are left out. For X to A to B and back to A, the path holds X and A,
      // first is 1, and the message starts with A's field.
      for (std::size_t i = first; i < path_.size(); ++i) {
        message += Field(path_[i].second) + " copies " + Named(*path_[i].second.target) + ", in which ";
      }
      message += Field(closing) + " copies " + Named(*closing.target) + " again: a template copied into itself";
    }
    messages_.push_back(message + "; the copies would never end");
  }

  static constexpr int IN_PROGRESS = 1;
  static constexpr int DONE = 2;
  platform::AssetDatabase& assets_;
  // Keyed by address, so the loaded objects must stay where they are until the last root has been
  // walked.
  std::map<const SceneObject*, int> state_;
  std::vector<std::pair<const SceneObject*, CopyField>> path_;
  std::vector<std::string> messages_;
};

std::vector<std::string> CheckTemplateCopies(platform::AssetDatabase& assets) {
  // One CopyLoops serves all the files, so a loop that runs through two of them is named once,
  // from whichever is walked first.
  CopyLoops loops(assets);
  for (const std::string& path : ObjectFiles(assets.Root())) {
    const SceneObject* root = platform::AssetKindOf(path) == platform::AssetKind::Scene ? assets.LoadSceneObjects(path)
                                                                                        : assets.LoadTemplate(path);
    if (root) loops.From(*root);
  }
  // Messages returns a reference into the local loops, so the list is moved out before loops is
  // destroyed.
  return std::move(loops.Messages());
}

}  // namespace

std::vector<std::string> CheckBeforeStart(platform::AssetDatabase& assets, bool mainScene) {
  std::vector<std::string> messages = CheckTemplateCopies(assets);
  for (std::string& m : CheckObjectSkinTags(assets)) messages.push_back(std::move(m));
  // Without mainScene only the copy and tag checks run, which need no particular scene to exist.
  if (mainScene) {
    for (std::string& m : CheckGameContract(assets)) messages.push_back(std::move(m));
  }
  return messages;
}

int CheckAssets(const std::string& root, const std::function<void(const std::string&)>& report) {
  RegisterTypes();
  platform::AssetDatabase assets(root);
  // The database's own messages come first, and later ones are dropped only when their text is
  // exactly the same. Reporting waits until every check has run.
  std::vector<std::string> messages = assets.CheckAll();
  for (const std::string& message : CheckBeforeStart(assets)) {
    // A file already refused on its own is not reported again.
    if (std::find(messages.begin(), messages.end(), message) == messages.end()) messages.push_back(message);
  }
  for (const std::string& message : messages) report(message);
  return messages.empty() ? 0 : 1;
}

}  // namespace app
