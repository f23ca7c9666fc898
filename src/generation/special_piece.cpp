/*
 * Holds the arithmetic of the selection rule and the handling of generator state around it.
 * Candidates asks AppliesAt which specials are due, falls back to the catalogue, and uses
 * IdentityOf to look up when a template was last chosen. The random helpers borrow the shared
 * generator and put its state back afterwards.
 */
#include "generation/special_piece.h"

namespace Hypercasual::Core {

bool SpecialPiece::AppliesAt(int number) const {
  int d = number - From;
  // Without this test a number before From could match: From 6 and Repeat 5 give d = -5 at number
  // 1, and -5 % 5 is 0.
  if (d < 0) return false;
  // Repeat 0 is split off because it cannot be a divisor. From 3 with Repeat 5 applies at 3, 8, 13
  // and so on.
  return Repeat == 0 ? d == 0 : d % Repeat == 0;
}

void SpecialPiece::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "Template", Template);
  platform::VisitField(visitor, "From", From);
  platform::VisitField(visitor, "Repeat", Repeat);
}

void PieceWithDistance::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "Template", Template);
  platform::VisitField(visitor, "Index", Index);
  platform::VisitField(visitor, "Distance", Distance);
}

namespace selection {

int IdentityOf(const SceneObjectHandle& templateObject, const std::vector<SceneObjectHandle>& catalogue,
               const std::vector<SpecialPiece>& specials) {
  // Compared as live objects (a missing entry matches only missing entries).
  platform::Object* object = templateObject.GetObject();
  // The count runs on from the catalogue into the specials: after 3 catalogue entries, a template
  // found only as the second special gets 4. Changing either list can shift identities and so
  // detach choices recorded under the old ones.
  int index = 0;
  for (const SceneObjectHandle& entry : catalogue) {
    if (entry.GetObject() == object) return index;
    ++index;
  }
  for (const SpecialPiece& special : specials) {
    if (special.Template.GetObject() == object) return index;
    ++index;
  }
  return index;
}

std::vector<PieceWithDistance> Candidates(int number, const std::vector<SceneObjectHandle>& catalogue,
                                          const std::vector<SpecialPiece>& specials,
                                          const std::map<int, int>& lastChosen) {
  std::vector<SceneObjectHandle> templates;
  for (const SpecialPiece& special : specials) {
    if (special.AppliesAt(number)) templates.push_back(special.Template);
  }
  if (templates.empty()) templates = catalogue;

  std::vector<PieceWithDistance> candidates;
  candidates.reserve(templates.size());
  for (std::size_t j = 0; j < templates.size(); ++j) {
    auto found = lastChosen.find(IdentityOf(templates[j], catalogue, specials));
    // Last chosen at 4 and now at 9 gives 5. Since 0 stands for never chosen, number must be above
    // the recorded ones.
    int distance = found == lastChosen.end() ? 0 : number - found->second;
    candidates.emplace_back(templates[j], static_cast<int>(j), distance);
  }
  return candidates;
}

// The shared state is saved in the initialiser, before the body overwrites it. The scope keeps a
// reference, so own must outlive it.
RandomStateScope::RandomStateScope(platform::Random::State& own) : own_(own), shared_(platform::Random::GetState()) {
  platform::Random::SetState(own_);
}

RandomStateScope::~RandomStateScope() {
  // The advanced state has to be read before the shared one is put back over it.
  own_ = platform::Random::GetState();
  platform::Random::SetState(shared_);
}

platform::Random::State SeededState(std::uint32_t seed) {
  platform::Random::State shared = platform::Random::GetState();
  platform::Random::InitState(seed);
  platform::Random::State seeded = platform::Random::GetState();
  platform::Random::SetState(shared);
  return seeded;
}

}  // namespace selection

}  // namespace Hypercasual::Core
