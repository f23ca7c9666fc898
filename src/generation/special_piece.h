// Records of the selection rule shared by the level and piece selectors, and
// the pieces of that rule both use.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "generation/generation_interfaces.h"
#include "platform/random.h"
#include "platform/scene/fields.h"

namespace Hypercasual::Core {

// A template forced at given level (or piece) numbers.
struct SpecialPiece final : platform::Serializable {
  SceneObjectHandle Template;
  // First number at which it applies, from 1.
  int From = 1;
  // 0: only at From; otherwise at every From + k * Repeat, k = 0, 1, 2, ...
  int Repeat = 0;

  SpecialPiece() = default;
  SpecialPiece(platform::SceneObject* templateObject, int from, int repeat)
      : Template(templateObject), From(from), Repeat(repeat) {}

  bool AppliesAt(int number) const;
  void Describe(platform::FieldVisitor& visitor) override;
};

// One candidate during a selection.
struct PieceWithDistance final : platform::Serializable {
  SceneObjectHandle Template;
  // Position in the candidate list, from 0.
  int Index = 0;
  // How many numbers ago it was last chosen; 0 if it never was.
  int Distance = 0;

  PieceWithDistance() = default;
  PieceWithDistance(SceneObjectHandle templateObject, int index, int distance)
      : Template(std::move(templateObject)), Index(index), Distance(distance) {}

  void Describe(platform::FieldVisitor& visitor) override;
};

namespace selection {

// A template's identity within a catalogue: the position of its first entry
// in `catalogue` followed by the templates of `specials`. The same catalogue
// gives the same identities in every run and on every machine, and a
// template listed both as a regular and as a special entry has one identity.
int IdentityOf(const SceneObjectHandle& templateObject, const std::vector<SceneObjectHandle>& catalogue,
               const std::vector<SpecialPiece>& specials);

// The candidates at `number`: the specials that apply there, in list order,
// else the whole catalogue; each with its distance from the number at which
// it was last chosen (`lastChosen`: identity to number).
std::vector<PieceWithDistance> Candidates(int number, const std::vector<SceneObjectHandle>& catalogue,
                                          const std::vector<SpecialPiece>& specials,
                                          const std::map<int, int>& lastChosen);

// Installs a selector's own generator state in the shared generator for
// the scope's life, then stores the advanced state back and reinstates the
// shared state as it was, so other users of the shared generator see nothing.
class RandomStateScope {
 public:
  explicit RandomStateScope(platform::Random::State& own);
  ~RandomStateScope();
  RandomStateScope(const RandomStateScope&) = delete;
  RandomStateScope& operator=(const RandomStateScope&) = delete;

 private:
  platform::Random::State& own_;
  platform::Random::State shared_;
};

// The state of the generator seeded with `seed`, leaving the shared one as it was.
platform::Random::State SeededState(std::uint32_t seed);

}  // namespace selection

}  // namespace Hypercasual::Core
