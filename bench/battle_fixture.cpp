/*
 * Finds the catalogue level with the highest collider count, runs a game session on it until its
 * battle plays, and refills both crowds between frames. Chosen() scans the catalogue once, and
 * EnsurePlaying() passes its level number to a new Battle. Playing() looks up the level and bot
 * objects afresh, and the counts, flags, Slot() and TopUp() all read those two pointers, so it has
 * to be called before them. TopUp() spawns whatever is short, placing each character by Slot().
 */
#include "battle_fixture.h"

#include <stdlib.h>  // mkdtemp
#include <unistd.h>  // rmdir

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/autoplayer.h"
#include "battle/bot_behaviour.h"
#include "battle/character_behaviour.h"
#include "battle/level_behaviour.h"
#include "core/level_manager.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace bench {

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Takes the vector by value, so sorting leaves the caller's frame order alone. The rank is rounded
// to the nearest index: 1200 values at 0.99 give 1187.01 + 0.5, so index 1187.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  std::size_t i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

// --- Choosing the level

namespace {

// Counts objects that carry a collider, not colliders: one object with two boxes adds 1.
int CountColliders(const platform::SceneObject& o) {
  int n = o.GetComponent<platform::Collider>() ? 1 : 0;
  for (std::size_t i = 0; i < o.GetTransform().ChildCount(); ++i)
    n += CountColliders(o.GetTransform().Child(i).Owner());
  return n;
}

bool HasBattle(const platform::SceneObject& o) {
  if (o.GetComponent<LevelBehaviour>()) return true;
  for (std::size_t i = 0; i < o.GetTransform().ChildCount(); ++i) {
    if (HasBattle(o.GetTransform().Child(i).Owner())) return true;
  }
  return false;
}

LevelChoice BusiestLevel() {
  LevelChoice best;
  app::Options options;
  app::GameSession session(options, false);
  std::string root = session.Assets().Root();
  std::ifstream in(root + "/levels/level_catalogue.data.json");
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, bad JSON comes back as a discarded value, and so does the empty text of a
  // file that did not open. Comments in the JSON are allowed.
  nlohmann::json catalogue = nlohmann::json::parse(text.str(), nullptr, false, true);
  if (catalogue.is_discarded() || !catalogue.contains("levels")) {
    best.note = "catalogue unreadable; level 1";
    return best;
  }
  // The level number that plays each catalogue entry on the first pass:
  // special levels take their own numbers (From, From + Repeat, ...).
  auto isSpecial = [&](int number) {
    if (!catalogue.contains("specialLevels")) return false;
    for (const nlohmann::json& special : catalogue["specialLevels"]) {
      int from = special.value("From", 0), repeat = special.value("Repeat", 0);
      // From 5 with Repeat 10 claims 5, 15, 25 and so on. Repeat 0 claims 5 alone, and testing it
      // first keeps the modulo from dividing by zero.
      if (from > 0 && number >= from && (number == from || (repeat > 0 && (number - from) % repeat == 0))) return true;
    }
    return false;
  };
  int number = 0;
  for (const nlohmann::json& entry : catalogue["levels"]) {
    // The number moves on before an entry can be skipped, so a failed or battle-less level still
    // uses up its own. If 3 is special, the first three entries play as 1, 2 and 4.
    do {
      ++number;
    } while (isSpecial(number));
    std::string asset = entry.value("asset", "");
    std::string error;
    platform::SceneObject* level = session.Assets().LoadTemplate(asset, &error);
    if (!level) {
      best.note += asset + " failed to load (" + error + "); ";
      continue;
    }
    if (!HasBattle(*level)) continue;
    int n = CountColliders(*level);
    // On a tie the earlier entry stays.
    if (n > best.colliders) {
      best.number = number;
      best.asset = asset;
      best.colliders = n;
    }
  }
  if (best.asset.empty()) best.note += "no catalogue level has a battle; level 1";
  return best;
}

}  // namespace

const LevelChoice& Chosen() {
  static LevelChoice choice = BusiestLevel();
  return choice;
}

// --- The game

Battle::PrivatePrefs::PrivatePrefs(bool wanted) {
  if (!wanted) return;
  // mkdtemp writes the finished name over the X's, so this must be a writable array.
  char name[] = "/tmp/logjam-bench-XXXXXX";
  if (!mkdtemp(name)) return;
  folder = name;
  file = folder + "/prefs.json";
}

Battle::PrivatePrefs::~PrivatePrefs() {
  // The file goes first, because rmdir only removes an empty folder.
  if (!file.empty()) std::remove(file.c_str());
  if (!folder.empty()) rmdir(folder.c_str());
}

app::Options Battle::PrivatePrefs::SessionOptions() const {
  app::Options options;
  options.prefsPath = file;
  return options;
}

// Without a private file a windowed session would write the player's own
// preferences: it keeps them in memory then.
Battle::Battle(int levelNumber, bool windowed)
    : prefs_(windowed), session_(prefs_.SessionOptions(), !prefs_.file.empty()) {
  // Must come before Start(), so that the session starts with the level already chosen.
  session_.Preferences().SetInt("Level", levelNumber);
  std::string error;
  if (!session_.Start(error)) {
    error_ = error;
    return;
  }
  world().CreateObject("Autoplay").AddComponent<app::Autoplayer>();
  while (world().GameTime() < MAX_WAIT_SECONDS && !Playing()) world().Frame(FRAME);
  if (!Playing()) error_ = "the battle did not start within 30 game seconds";
}

Battle::~Battle() = default;

bool Battle::Playing() {
  LevelManager* manager = LevelManager::Instance();
  // Both pointers are replaced even when the answer turns out false, and become null when nothing
  // active is found.
  level_ = world().FindFirstActive<LevelBehaviour>();
  bots_ = world().FindFirstActive<BotBehaviour>();
  return manager && level_ && bots_ && level_->InGame() &&
         manager->LevelState() == LevelManager::LevelStateType::Playing;
}

int Battle::Players() const { return level_ ? level_->Players() : 0; }
int Battle::Bots() const { return bots_ ? bots_->Bots() : 0; }

const platform::SceneObject* Battle::LevelRoot() const {
  const platform::SceneObject* o = level_ ? &level_->Owner() : nullptr;
  while (o && o->GetTransform().Parent()) o = &o->GetTransform().Parent()->Owner();
  return o;
}

std::string Battle::LevelName() const {
  const platform::SceneObject* root = LevelRoot();
  return root ? root->Name() : "?";
}

// Needs a level found by Playing(), as level_ is not checked here.
float Battle::PlayerZ() const { return level_->playerFlag ? level_->playerFlag->GetTransform().Position().z : 0; }
const platform::SceneObject* Battle::Log() const { return level_ && level_->log ? &level_->log->Owner() : nullptr; }

float Battle::BotsZ() const { return level_->botsFlag ? level_->botsFlag->GetTransform().Position().z : 44; }

void Battle::TopUp(int players, int bots) {
  if (!level_ || !bots_ || !level_->characterTemplate || !bots_->botTemplate) return;
  // Characters count themselves at their first frame: those made since the
  // last frame are not in the counts yet.
  if (world().FrameCount() == lastTopUpFrame_) return;
  lastTopUpFrame_ = world().FrameCount();
  // Slots continue from the live count: with 48 of 50 alive, i runs over 48 and 49.
  for (int i = Players(); i < players; ++i) Spawn(*level_->characterTemplate, level_->Owner(), level_, false, i);
  for (int i = Bots(); i < bots; ++i) Spawn(*bots_->botTemplate, bots_->Owner(), bots_, true, i);
}

glm::vec3 Battle::Slot(bool bot, int i) const {
  constexpr int COLUMNS = 19;
  float half = (BotsZ() - PlayerZ()) / 2;
  // Flags at 0 and 44 give half = 22 and rows 1.0 apart, so 20 rows and 380 slots a layer. Slot
  // 400 is then column 1, row 1, layer 1: x about -8.44, y 3.7, z 2 for players or 42 for bots.
  // The lower bound of 1 keeps the divisions below valid on a short track.
  int rows = std::max(1, static_cast<int>(half / (2 * CHARACTER_RADIUS + 0.1f)) - 2);
  int column = i % COLUMNS;
  int row = (i / COLUMNS) % rows;
  int layer = i / (COLUMNS * rows);
  float x = -HALF_TRACK + static_cast<float>(column) * (2 * HALF_TRACK / (COLUMNS - 1));
  float dz = static_cast<float>(row) * (2 * CHARACTER_RADIUS + 0.1f) + 1.0f;
  float z = bot ? BotsZ() - dz : PlayerZ() + dz;
  return {x, 1.5f + static_cast<float>(layer) * (CHARACTER_HEIGHT + 0.2f), z};
}

void Battle::Spawn(const platform::SceneObject& original, platform::SceneObject& parent, CharacterCounter* counter,
                   bool bot, int i) {
  // glm takes w first: bots get a half turn about y, players no rotation.
  glm::quat facing = bot ? glm::quat(0, 0, 1, 0) : glm::quat(1, 0, 0, 0);
  // The running count shifts the slot by 0 to 6, so refilling the same i twice in a row uses
  // neighbouring slots, not the same one.
  platform::SceneObject& copy = world().Instantiate(original, Slot(bot, i + spawned_++ % 7), facing, &parent);
  // spawned_ has already been incremented, so each suffix is new within this battle.
  if (!merging_) copy.SetTag(original.Tag() + "#" + std::to_string(spawned_));
  if (CharacterBehaviour* c = copy.GetComponent<CharacterBehaviour>()) c->SetCounter(counter);
}

std::string LevelLabel(const Battle& battle) {
  std::string label = battle.LevelName() + " <- level " + std::to_string(Chosen().number) + " " + Chosen().asset;
  if (!Chosen().note.empty()) label += " (" + Chosen().note + ")";
  return label;
}

#if !defined(LOGJAM_BENCH_PLAIN)
void Label(benchmark::State& state, const Battle& battle) { state.SetLabel(LevelLabel(battle)); }

bool EnsurePlaying(std::unique_ptr<Battle>& battle, benchmark::State& state, bool windowed) {
  if (battle && battle->Playing()) return true;
  // A new Battle starts with merging on and empty counters, so callers must repeat SetMerging().
  // The old one is released only after the new one is built, unless the caller resets it first.
  battle = std::make_unique<Battle>(Chosen().number, windowed);
  if (!battle->Error().empty()) {
    state.SkipWithError(battle->Error().c_str());
    return false;
  }
  return true;
}
#endif

}  // namespace bench
