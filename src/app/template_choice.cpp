/*
 * Narrows the running level provider to one template. PlayOnlyTemplate gathers the ordinary and
 * special levels, takes the first that matches by object name or by loaded file, and leaves it as
 * the sole entry. The provider is changed only after a match, so a failed call just fills the
 * error text.
 */
#include "app/template_choice.h"

#include <vector>

#include "generation/level_generation_manager.h"
#include "generation/level_provider.h"

namespace app {
namespace {

using Hypercasual::Core::SceneObjectHandle;

// File names are looked up only when they are plain names, so the option
// can never reach outside the levels folder.
bool IsPlainName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

bool PlayOnlyTemplate(platform::AssetDatabase& assets, const std::string& name, std::string& error) {
  LevelGenerationManager* manager = LevelGenerationManager::Instance();
  Hypercasual::Core::LevelProvider* provider = manager ? manager->Provider() : nullptr;
  if (!provider) {
    error = "--template: the scene has no level chain to choose templates from";
    return false;
  }
  // A copy, so candidate stays valid while provider->levels is overwritten below.
  std::vector<SceneObjectHandle> known = provider->levels;
  for (const auto& special : provider->specialLevels) known.push_back(special.Template);

  const platform::SceneObject* byFile = nullptr;
  std::string file = "levels/" + name + ".template.json";
  if (IsPlainName(name) && assets.IsLoaded(file)) byFile = assets.LoadTemplate(file);
  for (const SceneObjectHandle& candidate : known) {
    if (!candidate) continue;
    // "level_06" matches through levels/level_06.template.json if that file is loaded; "Level 06"
    // has a space, so only the object name can match. Empty handles were skipped, so a null byFile
    // matches nothing.
    if (candidate->Name() == name || candidate.Get() == byFile) {
      provider->levels = {candidate};
      provider->specialLevels.clear();
      return true;
    }
  }
  std::string names;
  for (const SceneObjectHandle& candidate : known) {
    if (candidate) names += (names.empty() ? "\"" : ", \"") + candidate->Name() + "\"";
  }
  error = "--template: no level template called \"" + name + "\"; the catalogue has " + names;
  return false;
}

}  // namespace app
