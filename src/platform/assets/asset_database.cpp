/*
 * Reads asset files under one root folder into shared objects kept in a map by path, and writes
 * objects back as JSON. A load enters through Transact, LoadEntry checks the path and the map, and
 * Build decodes the file. Template, scene and data builders receive the database as their asset
 * source, so a load can nest inside another through AssetForReference and TemplateForCopy. The
 * nested loads share depth_, pending_, reading_ and firstFault_, and the outermost one decides
 * whether what was read stays. CheckAll drives the same loading path over the whole folder.
 */
#include "platform/assets/asset_database.h"

#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/scene/scene.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

const char* const OUTSIDE = "leads outside the assets folder (through a link); every asset must lie inside it";

// Shown in messages only; AssetKindOf makes the decision, so a new ending has to be added in both.
const char* const KIND_ENDINGS = ".template.json, .scene.json, .data.json, .png, .wav or .ogg";

bool EndsWith(std::string_view text, std::string_view ending) {
  // The length test comes first because the unsigned subtraction would wrap for a text shorter
  // than the ending.
  return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

std::string Quote(const std::string& text) { return QuoteJson(Json(text)); }

// Relative, '/' between names, and never leaving the folder.
bool ValidAssetPath(const std::string& path) {
  if (path.empty() || path.size() > 1024 || path.front() == '/') return false;
  std::size_t start = 0;
  // The bound is <= so that a trailing slash is caught: for "a/" the second pass starts at 2, the
  // length, finds an empty part and refuses the path.
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    std::string_view part(path.data() + start, (slash == std::string::npos ? path.size() : slash) - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part) {
      if (c == '\\' || c == '\0' || c == ':') return false;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return true;
}

bool ReadFile(const std::string& fileName, std::size_t maxBytes, std::string& bytes, std::string& error) {
  std::error_code ec;
  std::uintmax_t size = fs::file_size(fileName, ec);
  if (ec) {
    error = fileName + ": cannot be read: " + ec.message();
    return false;
  }
  // Tested before the file is opened, so an oversized one costs no memory. A file of exactly
  // maxBytes is accepted.
  if (size > maxBytes) {
    error = fileName + ": the file is larger than " + std::to_string(maxBytes / (1024 * 1024)) + " MB";
    return false;
  }
  std::ifstream in(fileName, std::ios::binary);
  if (!in) {
    error = fileName + ": cannot be opened";
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = fileName + ": cannot be read";
    return false;
  }
  return true;
}

// "scenes/main.scene.json" -> "main".
std::string SceneNameOf(const std::string& path) {
  std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  // Needs a path that ends in .scene.json, as the length is subtracted unchecked. Build gets here
  // only for the Scene kind, and LoadScene only after LoadKind has accepted the ending.
  return name.substr(0, name.size() - std::strlen(".scene.json"));
}

const std::uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

}  // namespace

// The full ending must match, in lower case: "notes.json" and "icon.PNG" are both None.
AssetKind AssetKindOf(std::string_view path) {
  if (EndsWith(path, ".template.json")) return AssetKind::Template;
  if (EndsWith(path, ".scene.json")) return AssetKind::Scene;
  if (EndsWith(path, ".data.json")) return AssetKind::Data;
  if (EndsWith(path, ".png")) return AssetKind::Picture;
  if (EndsWith(path, ".wav") || EndsWith(path, ".ogg")) return AssetKind::Sound;
  return AssetKind::None;
}

AssetDatabase::AssetDatabase(std::string root) : root_(std::move(root)) {}

AssetDatabase::~AssetDatabase() { Clear(); }

void AssetDatabase::SetRoot(std::string root) {
  Clear();
  root_ = std::move(root);
  // InsideRoot caches the resolved root here; left in place, it would go on comparing files with
  // the previous folder.
  realRoot_.clear();
}

// Resolves both sides and compares them name by name, so a root of /a/assets does not take in
// /a/assets2, as a plain text prefix would. The root itself counts as inside. A path that cannot
// be resolved, such as a missing file, gives false.
bool AssetDatabase::InsideRoot(const std::string& fileName) {
  std::error_code ec;
  if (realRoot_.empty()) {
    fs::path real = fs::canonical(root_.empty() ? std::string(".") : root_, ec);
    if (ec) return false;
    realRoot_ = real.string();
  }
  fs::path real = fs::canonical(fileName, ec);
  if (ec) return false;
  const fs::path root(realRoot_);
  return std::mismatch(root.begin(), root.end(), real.begin(), real.end()).first == root.end();
}

// The entries own the assets, so this destroys them, and plain pointers returned by earlier loads
// must not be used afterwards.
void AssetDatabase::Clear() {
  pending_.clear();
  entries_.clear();
}

// Roots "assets" and "assets/" both turn "a.png" into "assets/a.png"; an empty root leaves the
// path as it is.
std::string AssetDatabase::FileName(const std::string& path) const {
  if (root_.empty()) return path;
  return root_.back() == '/' ? root_ + path : root_ + "/" + path;
}

bool AssetDatabase::IsLoaded(const std::string& path) const {
  auto it = entries_.find(path);
  // An entry is in the map while its file is still being read, so being found is not enough.
  return it != entries_.end() && it->second->complete;
}

// --- Loading

template <class F>
Object* AssetDatabase::Transact(std::string& error, F&& load) {
  // Only the outermost call resets and settles the load; a nested call just passes its result up.
  // The depth count tells the two apart.
  if (depth_ == 0) firstFault_.clear();
  ++depth_;
  Object* asset = load();
  --depth_;
  if (depth_ == 0) {
    if (!asset) {
      // Drops the assets that were read well for a load that then failed. If A needs a good
      // picture P and a bad template B, LoadEntry has already forgotten B and A, and P goes here.
      // Forgetting a path twice does nothing. Assets kept by earlier loads are not in pending_ and
      // stay.
      for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) Forget(*it);
      // The file at fault, not each file that needed it, is what a designer must fix.
      if (!firstFault_.empty()) error = firstFault_;
    }
    pending_.clear();
  }
  return asset;
}

Object* AssetDatabase::Load(const std::string& path, std::string* error) {
  std::string message;
  // The lambda and Transact share one message: LoadEntry fills it, and Transact may then replace
  // it with that of the first file at fault.
  Object* asset = Transact(message, [&] { return LoadEntry(path, false, message); });
  if (!asset && error) *error = message;
  return asset;
}

Object* AssetDatabase::LoadKind(const std::string& path, AssetKind kind, const char* kindName, std::string* error) {
  // This test is what makes the static_casts in the callers below valid, since the kind fixes the
  // type Build creates. A wrong ending is refused before anything is read.
  if (AssetKindOf(path) != kind) {
    if (error) *error = Quote(path) + " is not " + kindName + " (the file name decides: " + KIND_ENDINGS + ")";
    return nullptr;
  }
  return Load(path, error);
}

SceneObject* AssetDatabase::LoadTemplate(const std::string& path, std::string* error) {
  return static_cast<SceneObject*>(LoadKind(path, AssetKind::Template, "a template", error));
}

DataAsset* AssetDatabase::LoadData(const std::string& path, std::string* error) {
  return static_cast<DataAsset*>(LoadKind(path, AssetKind::Data, "a data asset", error));
}

PictureAsset* AssetDatabase::LoadPicture(const std::string& path, std::string* error) {
  return static_cast<PictureAsset*>(LoadKind(path, AssetKind::Picture, "a picture", error));
}

SoundAsset* AssetDatabase::LoadSound(const std::string& path, std::string* error) {
  return static_cast<SoundAsset*>(LoadKind(path, AssetKind::Sound, "a sound", error));
}

const SceneObject* AssetDatabase::LoadSceneObjects(const std::string& path, std::string* error) {
  return static_cast<const SceneObject*>(LoadKind(path, AssetKind::Scene, "a scene", error));
}

Object* AssetDatabase::LoadEntry(const std::string& path, bool forCopy, std::string& error) {
  if (!ValidAssetPath(path)) {
    error = Quote(path) + " is not an asset path: names with '/' between folders, inside " + Quote(root_);
    return nullptr;
  }
  AssetKind kind = AssetKindOf(path);
  if (kind == AssetKind::None) {
    error = Quote(path) + " is not an asset: asset file names end in " + KIND_ENDINGS;
    return nullptr;
  }
  auto found = entries_.find(path);
  if (found != entries_.end()) {
    Entry& entry = *found->second;
    // A plain reference may point at an asset still being read once its target is set, so two
    // templates can refer to each other. A copy needs the finished tree, and so do references that
    // arrive before there is a target; both fall through to the cycle error.
    if (entry.complete || (!forCopy && entry.target)) return entry.target;
    // Still being read, and needed whole: the files need each other.
    std::string chain;
    // Starts the chain at the repeated file, leaving out those that merely led to it: with x, a
    // and b being read and a needed again, the message shows "a -> b -> a".
    auto first = std::find(reading_.begin(), reading_.end(), path);
    for (auto it = first; it != reading_.end(); ++it) chain += *it + " -> ";
    error = "reference cycle between templates: " + chain + path;
    return nullptr;
  }
  // Bounds the recursion: 32 files may be open at once, and the next one needed is refused.
  if (reading_.size() >= MAX_LOAD_DEPTH) {
    error = FileName(path) + ": assets need one another more than " + std::to_string(MAX_LOAD_DEPTH) + " deep";
    return nullptr;
  }
  std::error_code ec;
  // Follows links, so a link whose goal is gone is reported as no asset. This has to come before
  // InsideRoot, which also fails for a missing file and would lead to the wrong message.
  fs::file_status status = fs::status(FileName(path), ec);
  if (!fs::exists(status)) {
    error = "no asset " + Quote(path) + " in " + Quote(root_);
    return nullptr;
  }
  // Links may arrange files within the folder, but no route leads out of it.
  if (!InsideRoot(FileName(path))) {
    error = FileName(path) + ": " + OUTSIDE;
    return nullptr;
  }
  // Never open a pipe or a device: reading one could block for ever.
  if (!fs::is_regular_file(status)) {
    error = FileName(path) + ": not a regular file";
    return nullptr;
  }

  auto owned = std::make_unique<Entry>();
  Entry& entry = *owned;
  entry.kind = kind;
  // Registered before Build so that files read from within it can find this entry, either to refer
  // to it or to detect a cycle. The map holds pointers, so `entry` stays valid while nested loads
  // add more.
  entries_[path] = std::move(owned);
  pending_.push_back(path);
  reading_.push_back(path);
  bool ok = Build(path, entry, error);
  reading_.pop_back();
  if (!ok) {
    // Nested files fail before the file that needs them, so the first message kept is the
    // innermost. The refusals above return without setting it; for a missing file, the fault
    // recorded is that of the file that asked for it.
    if (firstFault_.empty()) firstFault_ = error;
    // Destroys the entry, so `entry` must not be touched after this. The path may stay in
    // pending_, as erasing it again has no effect.
    Forget(path);
    return nullptr;
  }
  entry.complete = true;
  return entry.target;
}

bool AssetDatabase::Build(const std::string& path, Entry& entry, std::string& error) {
  const std::string fileName = FileName(path);
  std::string bytes;
  bool json = entry.kind == AssetKind::Template || entry.kind == AssetKind::Scene || entry.kind == AssetKind::Data;
  if (!ReadFile(fileName, json ? MAX_JSON_FILE_BYTES : MAX_RAW_ASSET_BYTES, bytes, error)) return false;

  if (json) {
    Json document;
    if (!ParseJsonText(bytes, fileName, document, error)) return false;
    if (entry.kind == AssetKind::Template) {
      // The callback publishes the root before the tree is finished, which lets files read
      // meanwhile refer back to it. The assignment below sets the final value, null if building
      // failed.
      entry.tree = BuildTemplate(
          document, fileName, this, [&entry](SceneObject& root) { entry.target = &root; }, error);
      entry.target = entry.tree.get();
      return entry.tree != nullptr;
    }
    if (entry.kind == AssetKind::Scene) {
      // No early target is needed here, since AssetForReference refuses scenes.
      entry.tree = BuildScene(document, fileName, SceneNameOf(path), this, error);
      entry.target = entry.tree.get();
      return entry.tree != nullptr;
    }
    std::unique_ptr<DataAsset> data = BuildDataAsset(
        document, fileName, this, [&entry](DataAsset& asset) { entry.target = &asset; }, error);
    // Taken before the move on the next line empties `data`.
    entry.target = data.get();
    entry.object = std::move(data);
    return entry.object != nullptr;
  }

  if (entry.kind == AssetKind::Picture) {
    static const char SIGNATURE[] = "\x89PNG\r\n\x1a\n";
    int width = 0, height = 0, channels = 0;
    // The signature test keeps out the other formats the decoder can read. The size tests come
    // first: memcmp needs 8 bytes, and the decoder takes the length as an int. Only the header is
    // read here, so the limits below apply before memory is taken for pixels.
    if (bytes.size() < 8 || std::memcmp(bytes.data(), SIGNATURE, 8) != 0 || bytes.size() > INT_MAX ||
        !stbi_info_from_memory(Bytes(bytes), static_cast<int>(bytes.size()), &width, &height, &channels)) {
      error = fileName + ": not a PNG picture";
      return false;
    }
    if (width > MAX_PICTURE_SIDE || height > MAX_PICTURE_SIDE) {
      error = fileName + ": the picture is larger than " + std::to_string(MAX_PICTURE_SIDE) + " pixels a side";
      return false;
    }
    // The decoder holds the pixels at the file's depth before making them 8-bit RGBA.
    const bool deep = stbi_is_16_bit_from_memory(Bytes(bytes), static_cast<int>(bytes.size())) != 0;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Counts at least 4 bytes a pixel, the size of the result: 8-bit RGB counts 4, 16-bit grey 4,
    // 16-bit RGBA 8. A 4096 x 4096 picture thus takes exactly 64 MB at 8 bits and passes, but 128
    // MB as 16-bit RGBA and is refused.
    const std::size_t decoded = pixels * std::max<std::size_t>(4, static_cast<std::size_t>(channels) * (deep ? 2 : 1));
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + (deep ? " 16-bit" : "");
    if (decoded > MAX_PICTURE_BYTES) {
      error = fileName + ": the picture (" + size + " pixels) would take " +
              std::to_string((decoded + (std::size_t{1} << 20) - 1) >> 20) + " MB to decode, over the " +
              std::to_string(MAX_PICTURE_BYTES >> 20) + " MB one picture may take";
      return false;
    }
    // Uses 4 bytes a pixel and not `decoded`, because only the 8-bit RGBA result stays in memory.
    // This picture's own entry is already in the map but has no object yet, so it is not counted
    // twice. Four pictures of 64 MB just fit.
    if (PictureBytes() + pixels * 4 > MAX_PICTURES_BYTES) {
      error = fileName + ": the picture (" + size + " pixels) would bring the pictures held at once over " +
              std::to_string(MAX_PICTURES_BYTES >> 20) + " MB";
      return false;
    }
    auto picture = std::make_unique<PictureAsset>();
    std::string why;
    if (!Picture::LoadPngFromMemory(Bytes(bytes), bytes.size(), picture->picture, why)) {
      error = fileName + ": not a readable PNG picture: " + why;
      return false;
    }
    picture->SetName(path);
    entry.target = picture.get();
    entry.object = std::move(picture);
    return true;
  }

  Sound decoded;
  std::string why;
  bool read = false;
  if (EndsWith(path, ".ogg")) {
    // Long clips (the music) are decoded as they play; short ones once, here.
    read = Sound::StreamOggFromMemory(Bytes(bytes), bytes.size(), decoded, why);
    // Opening the clip as a stream gives the duration this choice needs. A clip of exactly
    // STREAM_SECONDS is decoded whole, replacing the streamed form in `decoded`.
    if (read && decoded.Duration() <= STREAM_SECONDS) {
      read = Sound::LoadOggFromMemory(Bytes(bytes), bytes.size(), decoded, why);
    }
  } else {
    read = Sound::LoadWavFromMemory(Bytes(bytes), bytes.size(), decoded, why);
  }
  if (!read) {
    error = fileName + ": " + why;
    return false;
  }
  auto sound = std::make_unique<SoundAsset>(std::move(decoded));
  sound->SetName(path);
  entry.target = sound.get();
  entry.object = std::move(sound);
  return true;
}

void AssetDatabase::Forget(const std::string& path) { entries_.erase(path); }

std::size_t AssetDatabase::PictureBytes() const {
  std::size_t bytes = 0;
  for (const auto& [path, entry] : entries_) {
    // A picture still being built has no object yet and adds nothing.
    if (entry->kind == AssetKind::Picture && entry->object) {
      bytes += static_cast<const PictureAsset&>(*entry->object).picture.rgba.size();
    }
  }
  return bytes;
}

Object* AssetDatabase::AssetForReference(const std::string& path, std::string& error) {
  if (AssetKindOf(path) == AssetKind::Scene) {
    error = Quote(path) + " is a scene; a field can refer to templates, data assets, pictures and sounds";
    return nullptr;
  }
  // Called by a builder, this joins the load in progress and leaves the tidying to the outermost
  // Transact; called on its own, it is a load in its own right.
  return Transact(error, [&] { return LoadEntry(path, false, error); });
}

const SceneObject* AssetDatabase::TemplateForCopy(const std::string& path, std::string& error) {
  if (AssetKindOf(path) != AssetKind::Template) {
    error = Quote(path) + " is not a template (template file names end in .template.json)";
    return nullptr;
  }
  // Passing true for forCopy refuses a template that is still being read, as a copy would take
  // only the part built so far.
  return static_cast<const SceneObject*>(Transact(error, [&] { return LoadEntry(path, true, error); }));
}

bool AssetDatabase::PathOfAsset(const Object& object, std::string& path) const {
  for (const auto& [p, entry] : entries_) {
    // Compares addresses with the asset itself, so an object deeper inside a template is not
    // found. `path` is left alone when nothing matches.
    if (entry->complete && entry->target == &object) {
      path = p;
      return true;
    }
  }
  return false;
}

// --- Scenes in the world

Scene* AssetDatabase::LoadScene(World& world, const std::string& path, std::string* error, LoadMode mode) {
  // Everything is read and checked before the world is asked to do anything, which is why a bad
  // file leaves the world untouched.
  const SceneObject* holder = LoadSceneObjects(path, error);
  if (!holder) return nullptr;
  return &world.LoadScene(
      SceneNameOf(path),
      [&](Scene&) {
        // One copy of the whole holder re-points references between the
        // top-level objects; its children then become the scene's roots.
        SceneObject& copy = world.Instantiate(*holder);
        while (copy.ChildCount() > 0) copy.Child(0).SetParent(nullptr, false);
        // By now the holder has no children left; destroyed any earlier, it would take the scene's
        // objects with it.
        world.DestroyImmediate(copy);
      },
      mode);
}

// --- Saving

namespace {

bool SaveUnder(AssetDatabase& db, const std::string& path, const OrderedJson& json, std::string* error) {
  std::string message;
  std::error_code ec;
  if (!ValidAssetPath(path)) {
    if (error)
      *error = Quote(path) + " is not an asset path: names with '/' between folders, inside " + Quote(db.Root());
    return false;
  }
  // InsideRoot can resolve only a folder that exists, so the parent is made first.
  fs::create_directories(fs::path(db.FileName(path)).parent_path(), ec);
  if (!db.InsideRoot(fs::path(db.FileName(path)).parent_path().string())) {
    if (error) *error = db.FileName(path) + ": " + OUTSIDE;
    return false;
  }
  bool ok = SaveJsonFile(db.FileName(path), json, message);
  if (!ok && error) *error = message;
  return ok;
}

}  // namespace

bool AssetDatabase::SaveTemplate(const SceneObject& root, const std::string& path, std::string* error) {
  OrderedJson json;
  std::string message;
  // The whole document is built in memory first, so an object that cannot be written leaves the
  // disk as it was. SaveScene and SaveData keep the same order.
  if (!WriteTemplate(root, this, json, message)) {
    if (error) *error = FileName(path) + ": " + message;
    return false;
  }
  return SaveUnder(*this, path, json, error);
}

bool AssetDatabase::SaveScene(const Scene& scene, const std::string& path, std::string* error) {
  OrderedJson json;
  std::string message;
  if (!WriteScene(scene, this, json, message)) {
    if (error) *error = FileName(path) + ": " + message;
    return false;
  }
  return SaveUnder(*this, path, json, error);
}

bool AssetDatabase::SaveData(DataAsset& asset, const std::string& path, std::string* error) {
  OrderedJson json;
  std::string message;
  if (!WriteDataAsset(asset, this, json, message)) {
    if (error) *error = FileName(path) + ": " + message;
    return false;
  }
  return SaveUnder(*this, path, json, error);
}

// --- Checking

bool AssetDatabase::CheckStreamedSound(const std::string& path, std::string& message) {
  auto found = entries_.find(path);
  // Anything that is not a loaded sound passes. The object below is used without a null test,
  // which holds because CheckAll calls this only after Load has succeeded.
  if (found == entries_.end() || found->second->kind != AssetKind::Sound) return true;
  const Sound& sound = static_cast<const SoundAsset*>(found->second->object.get())->Data();
  if (!sound.Streamed()) return true;
  std::string why;
  if (Sound::CheckOgg(sound.encoded.data(), sound.encoded.size(), why)) return true;
  message = FileName(path) + ": " + why;
  return false;
}

std::vector<std::string> AssetDatabase::CheckAll() {
  std::vector<std::string> messages;
  std::error_code ec;
  if (!fs::is_directory(root_, ec)) return {Quote(root_) + ": no such assets folder"};
  std::vector<std::string> paths;
  fs::recursive_directory_iterator it(root_, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.empty() && name[0] == '.') {
      // Without this the walk would still enter the hidden folder and report what is in it.
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (it->is_symlink(ec) && it->is_directory(ec)) {
      // Not walked into; a link leading out of the folder is a fault of its own.
      if (!InsideRoot(it->path().string())) {
        messages.push_back(FileName(it->path().lexically_relative(root_).generic_string()) + ": " + OUTSIDE);
      }
      // The iterator does not follow folder links by default, so moving on is enough to stay out.
      continue;
    }
    if (it->is_directory(ec) || EndsWith(name, ".md")) continue;
    // Named as found, never as resolved: a link is reported under its own name.
    paths.push_back(it->path().lexically_relative(root_).generic_string());
  }
  if (ec) messages.push_back(Quote(root_) + ": cannot be walked: " + ec.message());
  // A folder walk has no set order; sorting makes the files load and report in path order.
  std::sort(paths.begin(), paths.end());
  for (const std::string& path : paths) {
    std::string message;
    // Asked before Load, which would make the answer true in every good case. It protects pictures
    // that were loaded earlier, such as for a template already checked, from being forgotten
    // below.
    const bool held = IsLoaded(path);
    if (AssetKindOf(path) == AssetKind::None) {
      message = FileName(path) + ": not an asset file: asset file names end in " + KIND_ENDINGS;
    } else if (!Load(path, &message)) {
      // message set by Load
    } else if (!CheckStreamedSound(path, message)) {
      // a streamed sound is read to its end once here, as it will never be at a start
    } else {
      // Kept only while something holds it: a folder of large pictures is
      // checked one at a time. A template read later loads it again.
      if (!held && AssetKindOf(path) == AssetKind::Picture) Forget(path);
      // Only a file with a fault gets past this point, so an empty message is not added.
      continue;
    }
    // A file refused because an asset it needs is bad repeats that asset's message.
    if (std::find(messages.begin(), messages.end(), message) == messages.end()) messages.push_back(message);
  }
  return messages;
}

}  // namespace platform
