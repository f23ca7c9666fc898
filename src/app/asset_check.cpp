#include "app/asset_check.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/register_types.h"
#include "platform/asset_database.h"
#include "skins/skin_tag_check.h"
#include "skins/skins_manager.h"

namespace app {

namespace {

// The template and scene files under the root, in path order.
std::vector<std::string> ObjectFiles(const std::string& root) {
  namespace fs = std::filesystem;
  std::vector<std::string> paths;
  std::error_code ec;
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.empty() && name[0] == '.') {
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    const platform::AssetKind kind = platform::AssetKindOf(name);
    if (kind == platform::AssetKind::Template || kind == platform::AssetKind::Scene) {
      paths.push_back(fs::relative(it->path(), root, ec).generic_string());
    }
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

// The tags held by objects in every file, against the catalogue of the
// first skins manager in a scene. Files that did not load are reported already.
std::vector<std::string> CheckObjectSkinTags(platform::AssetDatabase& assets) {
  using Hypercasual::Core::SkinsManager;
  const std::vector<std::string> paths = ObjectFiles(assets.Root());
  const Hypercasual::Core::SkinsTagManager* catalogue = nullptr;
  for (const std::string& path : paths) {
    if (platform::AssetKindOf(path) != platform::AssetKind::Scene) continue;
    const platform::SceneObject* holder = assets.LoadSceneObjects(path);
    if (!holder) continue;
    for (SkinsManager* m : holder->GetComponentsInChildren<SkinsManager>(true)) {
      if (!catalogue) catalogue = m->SkinsTagManager();
    }
  }
  std::vector<std::string> messages;
  if (!catalogue) return messages;
  for (const std::string& path : paths) {
    const std::string where = assets.FileName(path) + ": ";
    std::vector<std::string> found;
    if (platform::AssetKindOf(path) == platform::AssetKind::Scene) {
      const platform::SceneObject* holder = assets.LoadSceneObjects(path);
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

}  // namespace

int CheckAssets(const std::string& root, const std::function<void(const std::string&)>& report) {
  RegisterTypes();
  platform::AssetDatabase assets(root);
  std::vector<std::string> messages = assets.CheckAll();
  for (std::string& m : CheckObjectSkinTags(assets)) messages.push_back(std::move(m));
  for (const std::string& message : messages) report(message);
  return messages.empty() ? 0 : 1;
}

}  // namespace app
