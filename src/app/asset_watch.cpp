/*
 * Polls the assets folder during play and swaps in a rebuilt level when an edit passes the check.
 * OnFirstFrame takes the first snapshot and finds the catalogue's path, and OnFrame limits how
 * often CheckNow runs. CheckNow compares a new snapshot with last_, checks the folder and calls
 * Rebuild only when no fault was found. Without a session or a catalogue path it does nothing.
 */
#include "app/asset_watch.h"

#include <system_error>

#include "app/asset_check.h"
#include "app/autoplayer.h"
#include "app/game_session.h"
#include "app/template_choice.h"
#include "core/level_manager.h"
#include "generation/level_generation_manager.h"
#include "generation/level_provider.h"
#include "platform/log.h"
#include "platform/ui/panels.h"
#include "ui/start_panel.h"

namespace app {

namespace fs = std::filesystem;

FolderSnapshot FolderSnapshot::Take(const fs::path& root) {
  FolderSnapshot snapshot;
  std::error_code ec;
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
  // A file may vanish between listing and reading its time (an editor's
  // swap file): it is simply not in this snapshot.
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code fileError;
    if (!it->is_regular_file(fileError) || fileError) continue;
    Stamp stamp;
    stamp.size = it->file_size(fileError);
    auto modified = it->last_write_time(fileError);
    if (fileError) continue;
    stamp.modified = static_cast<std::int64_t>(modified.time_since_epoch().count());
    // Keys are relative to the root, so two snapshots of the same folder can be compared path by
    // path.
    snapshot.files_[it->path().lexically_relative(root).generic_string()] = stamp;
  }
  return snapshot;
}

std::vector<std::string> FolderSnapshot::ChangedSince(const FolderSnapshot& older) const {
  std::vector<std::string> changed;
  for (const auto& [path, stamp] : files_) {
    auto before = older.files_.find(path);
    // Any difference counts, not only a newer time, so putting an older copy of a file back is
    // noticed too.
    if (before == older.files_.end() || !(before->second == stamp)) changed.push_back(path);
  }
  for (const auto& [path, stamp] : older.files_) {
    // The first loop sees only files that exist now; removed ones are found from the older side.
    if (!files_.count(path)) changed.push_back(path);
  }
  return changed;
}

void AssetWatch::OnFirstFrame() {
  if (session) last_ = FolderSnapshot::Take(session->Assets().Root());
  // The catalogue's path in the database the scene came from: every rebuild
  // reads that file afresh.
  LevelGenerationManager* generation = LevelGenerationManager::Instance();
  Hypercasual::Core::LevelProvider* provider = generation ? generation->Provider() : nullptr;
  if (session && provider && provider->catalogue) session->Assets().PathOfAsset(*provider->catalogue, cataloguePath_);
  if (cataloguePath_.empty()) {
    platform::Log::Warning("--watch: the scene's levels come from no level catalogue, so edits cannot rebuild them");
  } else {
    platform::Log::Info("--watch: watching " + session->Assets().Root() + " for changes");
  }
  nextLook_ = std::chrono::steady_clock::now();
}

void AssetWatch::OnFrame() {
  auto now = std::chrono::steady_clock::now();
  if (now < nextLook_) return;
  // Counted from this look, not from the planned time, so a long pause is followed by one look
  // rather than several. With pollSeconds at 0 the next frame looks again.
  nextLook_ =
      now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(pollSeconds));
  CheckNow();
}

bool AssetWatch::CheckNow() {
  if (!session || cataloguePath_.empty()) return false;
  FolderSnapshot now = FolderSnapshot::Take(session->Assets().Root());
  std::vector<std::string> changed = now.ChangedSince(last_);
  if (changed.empty()) return false;
  // Moved on before the check, so a refused edit is reported once and not at every poll; the next
  // try waits for another change.
  last_ = std::move(now);
  std::string list;
  for (const std::string& path : changed) list += (list.empty() ? "" : ", ") + path;

  std::vector<std::string> faults;
  // CheckAssets opens a database of its own, so checking does not go through the one the running
  // level came from.
  CheckAssets(session->Assets().Root(), [&](const std::string& line) { faults.push_back(line); });
  std::string error;
  if (faults.empty() && Rebuild(error)) {
    ++rebuilds_;
    platform::Log::Info("--watch: " + list + " changed; the level is rebuilt from the new files");
    return true;
  }
  if (!error.empty()) faults.push_back(error);
  ++refusals_;
  std::string message =
      "--watch: " + list + " changed, but the assets do not pass the check; the last good level plays on:";
  for (const std::string& fault : faults) message += "\n  " + fault;
  platform::Log::Error(message);
  return false;
}

bool AssetWatch::Rebuild(std::string& error) {
  LevelManager* levels = LevelManager::Instance();
  LevelGenerationManager* generation = LevelGenerationManager::Instance();
  Hypercasual::Core::LevelProvider* provider = generation ? generation->Provider() : nullptr;
  if (!levels || !provider || !generation->Generator()) {
    error = "the scene has no level manager or level chain to rebuild";
    return false;
  }
  platform::AssetDatabase& fresh = session->FreshAssets();
  auto* catalogue = fresh.LoadData<Hypercasual::Core::LevelCatalogue>(cataloguePath_, &error);
  // Nothing in the provider has been changed yet, so a catalogue that does not load leaves it as
  // it was, with the reason in error.
  if (!catalogue) return false;
  provider->catalogue = catalogue;
  provider->ForgetChoices();
  provider->Initialize();
  if (!templateName.empty() && !PlayOnlyTemplate(fresh, templateName, error)) return false;

  // As a completed level would, but keeping the level number, the score and
  // the match's count of completions.
  generation->Generator()->Clear();
  levels->Initialize();
  if (player) player->LevelReplaced();
  platform::ui::Panels::Open<StartPanel>();
  return true;
}

}  // namespace app
