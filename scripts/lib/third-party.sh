# Sourced by the scripts that build dependencies from their sources.
# find_third_party FOLDER...: exports LOGJAM_THIRD_PARTY as the first offline copy that holds every FOLDER —
# the one beside this checkout, or beside the checkout it was cloned from — unless it is already set.
find_third_party() {
  [[ -n "${LOGJAM_THIRD_PARTY:-}" ]] && return 0
  local root candidate folder found
  root=$(pwd)
  for candidate in "$root/../shared/third_party" \
                   "$(git -C "$root" rev-parse --path-format=absolute --git-common-dir 2>/dev/null)/../../shared/third_party" \
                   "$(git -C "$root" config --get remote.origin.url 2>/dev/null)/../shared/third_party"; do
    found=1
    for folder in "$@"; do
      [[ -d "$candidate/$folder" ]] || { found=0; break; }
    done
    if ((found)); then
      LOGJAM_THIRD_PARTY=$(cd "$candidate" && pwd)
      export LOGJAM_THIRD_PARTY
      return 0
    fi
  done
}
