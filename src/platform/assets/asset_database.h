// The asset database: everything authored ahead of time, read from one
// folder ("assets" by default) and addressed by paths under it with '/'
// between folders ("levels/level1.template.json"). The kind of an asset
// comes from its file name:
//
//   *.template.json  a template (a scene object to copy)
//   *.scene.json     a scene
//   *.data.json      a data asset of a registered record type
//   *.png            a picture
//   *.wav            a sound (8- or 16-bit PCM, mono or stereo)
//   *.ogg            a sound (Ogg Vorbis, mono or stereo; decoded as it
//                    plays when longer than STREAM_SECONDS)
//
// An asset is read once and shared: every reference to it, from any file,
// points at the same object. A load reads whatever the asset needs (the
// assets it refers to, the templates it copies) as one step: when any of
// them is bad, none of them is kept, and the one message names the bad file.
// References to an asset test absent once the database forgets it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/scene_file.h"
#include "platform/formats/picture.h"
#include "platform/formats/sound.h"
#include "platform/scene/data_asset.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace platform {

enum class AssetKind { None, Template, Scene, Data, Picture, Sound };

// The kind of an asset path, by its ending; None for any other file.
AssetKind AssetKindOf(std::string_view path);

class PictureAsset final : public Object {
 public:
  Picture picture;
};

// An audio clip. The samples (or, streamed, the encoded file) are shared
// with the mixer, which may still be playing them on the audio thread after
// the database has forgotten the clip.
class SoundAsset final : public Object {
 public:
  SoundAsset() : data_(std::make_shared<const Sound>()) {}
  explicit SoundAsset(Sound sound) : data_(std::make_shared<const Sound>(std::move(sound))) {}

  const Sound& Data() const { return *data_; }
  const std::shared_ptr<const Sound>& SharedData() const { return data_; }
  // Seconds.
  float Length() const { return data_->Duration(); }

 private:
  std::shared_ptr<const Sound> data_;
};

class AssetDatabase final : public AssetSource {
 public:
  static constexpr const char* DEFAULT_ROOT = "assets";
  // Longest chain of assets that need one another (a template copying one
  // that copies another, ...).
  static constexpr std::size_t MAX_LOAD_DEPTH = 32;
  static constexpr std::size_t MAX_RAW_ASSET_BYTES = 64u * 1024u * 1024u;
  static constexpr int MAX_PICTURE_SIDE = 8192;  // pixels
  // What decoding one picture may take (its pixels at 4 bytes, or at the
  // file's own depth when deeper: 8 bytes for 16-bit RGBA), and what the
  // pictures held at once may take.
  static constexpr std::size_t MAX_PICTURE_BYTES = std::size_t{64} << 20;
  static constexpr std::size_t MAX_PICTURES_BYTES = std::size_t{256} << 20;
  // Ogg Vorbis clips longer than this are kept encoded and decoded as they play.
  static constexpr float STREAM_SECONDS = 4;

  explicit AssetDatabase(std::string root = DEFAULT_ROOT);
  ~AssetDatabase() override;
  AssetDatabase(const AssetDatabase&) = delete;
  AssetDatabase& operator=(const AssetDatabase&) = delete;

  const std::string& Root() const { return root_; }
  // Forgets every loaded asset, then reads from `root`.
  void SetRoot(std::string root);
  void Clear();

  // Each returns the shared asset, reading it on first use; on failure null,
  // with the message in `error`.
  Object* Load(const std::string& path, std::string* error = nullptr);
  SceneObject* LoadTemplate(const std::string& path, std::string* error = nullptr);
  DataAsset* LoadData(const std::string& path, std::string* error = nullptr);
  template <class T>
  T* LoadData(const std::string& path, std::string* error = nullptr);
  PictureAsset* LoadPicture(const std::string& path, std::string* error = nullptr);
  SoundAsset* LoadSound(const std::string& path, std::string* error = nullptr);
  // A scene file's top-level objects, as the children of one holder template.
  const SceneObject* LoadSceneObjects(const std::string& path, std::string* error = nullptr);

  // Loads a scene file into `world` as a scene named after the file
  // ("scenes/main.scene.json" is "main"), with the engine calls of
  // World::LoadScene. The file and all it needs are read and checked first:
  // on failure null, and the world is left as it was.
  Scene* LoadScene(World& world, const std::string& path, std::string* error = nullptr,
                   LoadMode mode = LoadMode::Single);

  // Write files under the root. The loaded assets are not changed.
  bool SaveTemplate(const SceneObject& root, const std::string& path, std::string* error = nullptr);
  bool SaveScene(const Scene& scene, const std::string& path, std::string* error = nullptr);
  bool SaveData(DataAsset& asset, const std::string& path, std::string* error = nullptr);

  bool IsLoaded(const std::string& path) const;
  // True when `fileName` (an existing file or folder), with every link on its
  // way resolved, is the root folder or lies inside it.
  bool InsideRoot(const std::string& fileName);
  // "<root>/<path>", as messages name files.
  std::string FileName(const std::string& path) const;

  // Reads every asset under the root (files and folders whose names start
  // with '.', and notes in *.md files, are skipped), streamed sounds to
  // their end. A picture nothing loaded holds is let go once checked.
  // Returns one message per fault, in path order; empty when every file is good.
  std::vector<std::string> CheckAll();

  // AssetSource
  Object* AssetForReference(const std::string& path, std::string& error) override;
  const SceneObject* TemplateForCopy(const std::string& path, std::string& error) override;
  bool PathOfAsset(const Object& object, std::string& path) const override;

 private:
  struct Entry {
    AssetKind kind = AssetKind::None;
    std::unique_ptr<SceneObject> tree;  // templates and scenes
    std::unique_ptr<Object> object;     // data assets, pictures, sounds
    // What references get; set as soon as it exists, before it is complete.
    Object* target = nullptr;
    bool complete = false;
  };

  // One load: the assets it reads are kept only if it succeeds.
  template <class F>
  Object* Transact(std::string& error, F&& load);
  Object* LoadEntry(const std::string& path, bool forCopy, std::string& error);
  bool Build(const std::string& path, Entry& entry, std::string& error);
  Object* LoadKind(const std::string& path, AssetKind kind, const char* kindName, std::string* error);
  void Forget(const std::string& path);
  // The bytes of the pictures loaded now.
  std::size_t PictureBytes() const;
  // A loaded sound that streams, decoded to its end; true for anything else.
  bool CheckStreamedSound(const std::string& path, std::string& message);

  std::string root_;
  std::string realRoot_;  // the root with every link resolved; found on first use
  std::map<std::string, std::unique_ptr<Entry>> entries_;
  // Paths read during the current load, forgotten if it fails.
  std::vector<std::string> pending_;
  // Files being read, outermost first, for cycle messages.
  std::vector<std::string> reading_;
  // The message of the first file of the current load that failed to read.
  std::string firstFault_;
  int depth_ = 0;
};

template <class T>
T* AssetDatabase::LoadData(const std::string& path, std::string* error) {
  DataAsset* asset = LoadData(path, error);
  if (!asset) return nullptr;
  T* typed = dynamic_cast<T*>(asset);
  if (!typed && error) *error = FileName(path) + ": is not a data asset of the type asked for";
  return typed;
}

}  // namespace platform
