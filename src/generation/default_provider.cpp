/*
 * Chooses piece templates by piece number and remembers each choice, so asking for a number again
 * gives the same piece. Init clears the remembered choices and seeds the random state; Select
 * fills the gaps up to the current number and then advances it. Each choice also records when a
 * piece was last used, which feeds the distances behind later choices. The selector keeps the
 * number and random state, while the provider holds the two maps.
 */
#include "generation/default_provider.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "core/level_info.h"

namespace Hypercasual::Core {

DefaultProvider* DefaultProvider::Selector::Owner() const { return dynamic_cast<DefaultProvider*>(provider.Get()); }

void DefaultProvider::Selector::Initialize(SceneObjectProvider& value) {
  SceneObjectSelector::Initialize(value);
  Init();
  // Initializing again must not subscribe twice, or one level change would run Init more than
  // once.
  if (levelChange_.Connected()) return;
  if (LevelManager* manager = LevelManager::Instance())
    levelChange_ = manager->OnLevelChange().Connect(this, &Selector::Init);
}

void DefaultProvider::Selector::Init() {
  DefaultProvider* p = Owner();
  if (!p) return;
  p->map.clear();
  p->occurrency.clear();

  auto now = std::chrono::system_clock::now().time_since_epoch();
  // The clock seed is the millisecond part, 0 to 999.
  auto seed = static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000);
  if (p->KeepSameLevels) {
    if (LevelManager* manager = LevelManager::Instance()) seed = static_cast<std::uint32_t>(manager->Level());
    // Runs second so that an enclosing LevelInfo overrides the level manager; with neither, the
    // clock seed stands.
    if (auto* info = p->GetComponentInParent<LevelInfo>(true)) seed = static_cast<std::uint32_t>(info->Level());
  }
  randomState = selection::SeededState(seed);
}

// Needs a DefaultProvider set through Initialize, since the owner is dereferenced unchecked.
SceneObjectHandle DefaultProvider::Selector::Select() {
  DefaultProvider& p = *Owner();
  const int n = pieceNumber;
  if (auto found = p.map.find(n); found != p.map.end()) {
    ++pieceNumber;
    return found->second;
  }

  selection::RandomStateScope scope(randomState);
  // Keys run from 1 without gaps, so the map's size is the last number chosen. If Init clears the
  // map while the number is 5, pieces 1 to 5 are all drawn again, which keeps the sequence tied to
  // the seed.
  for (int k = static_cast<int>(p.map.size()) + 1; k <= n; ++k) {
    std::vector<PieceWithDistance> candidates = selection::Candidates(k, p.pieces, p.specialPieces, p.occurrency);
    if (candidates.empty()) throw std::out_of_range("DefaultProvider: the piece catalogue is empty");
    // Stable, so equal distances keep the catalogue order whatever the library.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const PieceWithDistance& a, const PieceWithDistance& b) { return a.Distance > b.Distance; });
    const int count = static_cast<int>(candidates.size());
    int r = 0;
    // The sort puts the smallest distance last, so a zero there means some candidates have
    // distance 0, and the draw is among those alone. Distances 7, 4, 0, 0 leave indices 2 and 3.
    if (candidates.back().Distance == 0) {
      auto firstNew = std::find_if(candidates.begin(), candidates.end(),
                                   [](const PieceWithDistance& c) { return c.Distance == 0; });
      r = platform::Random::Range(static_cast<int>(firstNew - candidates.begin()), count);
    } else {
      // Otherwise draws from the farther half, rounded up: 5 candidates give indices 0 to 2, and a
      // single one still gives index 0.
      r = platform::Random::Range(0, (count + 1) / 2);
    }
    const PieceWithDistance& choice = candidates[static_cast<std::size_t>(r)];
    // Stored before the next k, whose candidates are worked out from it.
    p.occurrency[selection::IdentityOf(choice.Template, p.pieces, p.specialPieces)] = k;
    p.map[k] = choice.Template;
  }
  ++pieceNumber;
  return p.map[n];
}

void DefaultProvider::Initialize() {
  selector.Reset(std::make_unique<Selector>());
  SceneObjectProvider::Initialize();
}

void DefaultProvider::Describe(platform::FieldVisitor& visitor) {
  SceneObjectProvider::Describe(visitor);
  platform::VisitField(visitor, "pieces", pieces);
  platform::VisitField(visitor, "specialPieces", specialPieces);
  platform::VisitField(visitor, "KeepSameLevels", KeepSameLevels);
}

}  // namespace Hypercasual::Core
