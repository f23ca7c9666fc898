#include "app/asset_check.h"

#include "app/register_types.h"
#include "platform/asset_database.h"

namespace app {

int CheckAssets(const std::string& root, const std::function<void(const std::string&)>& report) {
  RegisterTypes();
  platform::AssetDatabase assets(root);
  const std::vector<std::string> messages = assets.CheckAll();
  for (const std::string& message : messages) report(message);
  return messages.empty() ? 0 : 1;
}

}  // namespace app
