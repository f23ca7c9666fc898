// fuzz-seeds: assets/**/*.json
// A scene, a template or a data asset read from text, with references and
// template copies resolved against the shipped assets; what is built is
// written back out.
#include "app/register_types.h"
#include "fuzz_support.h"
#include "fuzz_target.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/scene_file.h"
#include "platform/formats/json_text.h"

LOGJAM_FUZZ_TARGET(asset_text) {
  using platform::Json;
  static platform::AssetDatabase& shipped = *[] {
    fuzz::Quiet();
    app::RegisterTypes();
    return new platform::AssetDatabase(LOGJAM_SOURCE_DIR "/assets");
  }();
  Json document;
  std::string error;
  if (!platform::ParseJsonText(fuzz::Text(data, size), "fuzz.json", document, error)) return;

  platform::OrderedJson out;
  if (auto tree = platform::BuildTemplate(document, "fuzz.template.json", &shipped, nullptr, error)) {
    if (platform::WriteTemplate(*tree, &shipped, out, error)) (void)platform::JsonText(out);
  }
  error.clear();
  if (auto holder = platform::BuildScene(document, "fuzz.scene.json", "fuzz", &shipped, error)) {
    std::vector<const platform::SceneObject*> tops;
    for (std::size_t i = 0; i < holder->ChildCount(); ++i) tops.push_back(&holder->Child(i));
    if (platform::WriteScene(tops, &shipped, out, error)) (void)platform::JsonText(out);
  }
  error.clear();
  if (auto asset = platform::BuildDataAsset(document, "fuzz.data.json", &shipped, nullptr, error)) {
    if (platform::WriteDataAsset(*asset, &shipped, out, error)) (void)platform::JsonText(out);
  }
}
