// The piece chain's provider: which piece template comes next. The rule is
// the level selector's, counted in piece numbers, re-seeded on every level
// change (from the level number when the pieces must repeat per level).
#pragma once

#include <map>
#include <vector>

#include "core/level_manager.h"
#include "generation/provider.h"
#include "generation/special_piece.h"
#include "platform/random.h"

namespace Hypercasual::Core {

class SceneObjectProvider;

// SceneObjectProvider::SceneObjectSelector.
class SceneObjectSelector : public Selector<SceneObjectProvider, SceneObjectHandle, SceneObjectHandle> {
 protected:
  SceneObjectSelector() = default;
};

class SceneObjectProvider : public Provider<SceneObjectProvider, SceneObjectSelector, SceneObjectHandle> {
 public:
  using SceneObjectSelector = Hypercasual::Core::SceneObjectSelector;

 protected:
  SceneObjectProvider() = default;
  SceneObjectProvider(const SceneObjectProvider&) = default;
};

class DefaultProvider : public SceneObjectProvider {
 public:
  class Selector final : public SceneObjectSelector {
   public:
    Selector() = default;
    Selector(const Selector&) = delete;
    Selector& operator=(const Selector&) = delete;

    // Stores the provider, seeds (Init) and re-seeds on every level change.
    void Initialize(SceneObjectProvider& value) override;
    // Forgets the choices and seeds again; the piece number runs on.
    void Init();
    // The piece for the current piece number; the number then goes up by 1.
    SceneObjectHandle Select() override;
    // Piece numbers start again at 1.
    void Reset() override { pieceNumber = 1; }

    int PieceNumber() const { return pieceNumber; }

   private:
    DefaultProvider* Owner() const;

    platform::Random::State randomState;
    int pieceNumber = 1;
    // Init on the level changes, for as long as the selector lives.
    platform::Subscription levelChange_;
  };

  // The piece catalogue; set in the authoring tools.
  std::vector<SceneObjectHandle> pieces;
  // Pieces forced at given piece numbers; set in the authoring tools.
  std::vector<SpecialPiece> specialPieces;
  // Seed from the level number (the enclosing level's LevelInfo, else the
  // current level) instead of the clock, so a level's pieces repeat. Default false.
  bool KeepSameLevels = false;

  DefaultProvider() = default;
  // A copy keeps the authored fields and none of the choices made.
  DefaultProvider(const DefaultProvider& other)
      : SceneObjectProvider(other),
        pieces(other.pieces),
        specialPieces(other.specialPieces),
        KeepSameLevels(other.KeepSameLevels) {}

  // A new selector, with piece number 1, handed this provider.
  void Initialize() override;

  const std::map<int, int>& Occurrency() const { return occurrency; }
  const std::map<int, SceneObjectHandle>& Map() const { return map; }

  void Describe(platform::FieldVisitor& visitor) override;

 private:
  std::map<int, int> occurrency;
  std::map<int, SceneObjectHandle> map;
};

}  // namespace Hypercasual::Core
