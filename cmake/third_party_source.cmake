# Where a dependency built from its sources comes from: a local copy when this
# machine has one (LOGJAM_THIRD_PARTY, or ../shared/third_party beside the
# source tree), else its upstream release, checked against a SHA-256 when one
# is given. Shared by the browser build and the Ogg/Vorbis sources.
include(FetchContent)
set(CMAKE_TLS_VERIFY ON)

set(logjam_third_party "$ENV{LOGJAM_THIRD_PARTY}")
if(NOT logjam_third_party)
  set(logjam_third_party "${CMAKE_SOURCE_DIR}/../shared/third_party")
endif()

# logjam_source(<name> <release url> <folder in the local copy> <file that proves the folder holds it>)
# Declares <name> for FetchContent and fills FETCHCONTENT_SOURCE_DIR_<NAME> from the local copy; a
# LOGJAM_<NAME>_SHA256 cache entry checks the download. Extra arguments go to FetchContent_Declare.
function(logjam_source name url folder marker)
  string(TOUPPER ${name} NAME)
  set(LOGJAM_${NAME}_SHA256 "" CACHE STRING "SHA-256 of the ${name} release archive, checked when downloading")
  set(hash)
  if(LOGJAM_${NAME}_SHA256)
    set(hash URL_HASH SHA256=${LOGJAM_${NAME}_SHA256})
  endif()
  FetchContent_Declare(${name} URL ${url} ${hash} ${ARGN})

  if(NOT FETCHCONTENT_SOURCE_DIR_${NAME} AND EXISTS "${logjam_third_party}/${folder}/${marker}")
    set(FETCHCONTENT_SOURCE_DIR_${NAME} "${logjam_third_party}/${folder}" CACHE PATH "Local ${name} sources")
  endif()
  if(FETCHCONTENT_SOURCE_DIR_${NAME} AND NOT EXISTS "${FETCHCONTENT_SOURCE_DIR_${NAME}}")
    message(FATAL_ERROR "FETCHCONTENT_SOURCE_DIR_${NAME} is ${FETCHCONTENT_SOURCE_DIR_${NAME}}, which does not exist")
  endif()
  if(NOT FETCHCONTENT_SOURCE_DIR_${NAME})
    message(STATUS "${name}: no local copy in ${logjam_third_party}; downloading the release (offline, set "
                   "LOGJAM_THIRD_PARTY or FETCHCONTENT_SOURCE_DIR_${NAME} to a folder of its sources)")
  endif()
endfunction()
