# The browser build's dependencies. Bullet, SDL2, libogg and libvorbis are built from source
# (Debian ships them only as native libraries): fetched from their upstream
# releases, or taken from a local copy with FETCHCONTENT_SOURCE_DIR_BULLET,
# FETCHCONTENT_SOURCE_DIR_SDL2 (and, in cmake/ogg_vorbis.cmake,
# FETCHCONTENT_SOURCE_DIR_OGG and _VORBIS; the `web` preset points them at
# ../shared/third_party when that folder exists, so nothing is downloaded).
# The header-only libraries come from the host's include folder.
include(FetchContent)

# Downloads are checked against these when set (a release archive's SHA-256).
set(LOGJAM_BULLET_SHA256 "" CACHE STRING "SHA-256 of the Bullet release archive, checked when downloading")
set(LOGJAM_SDL2_SHA256 "" CACHE STRING "SHA-256 of the SDL2 release archive, checked when downloading")
set(CMAKE_TLS_VERIFY ON)

set(bullet_hash)
if(LOGJAM_BULLET_SHA256)
  set(bullet_hash URL_HASH SHA256=${LOGJAM_BULLET_SHA256})
endif()
FetchContent_Declare(bullet
  URL https://github.com/bulletphysics/bullet3/archive/refs/tags/3.24.tar.gz
  ${bullet_hash})
set(sdl2_hash)
if(LOGJAM_SDL2_SHA256)
  set(sdl2_hash URL_HASH SHA256=${LOGJAM_SDL2_SHA256})
endif()
FetchContent_Declare(sdl2
  URL https://github.com/libsdl-org/SDL/releases/download/release-2.26.5/SDL2-2.26.5.tar.gz
  ${sdl2_hash}
  SYSTEM)

# The offline copies, when this machine has them: LOGJAM_THIRD_PARTY, or
# ../shared/third_party beside the source tree.
set(third_party "$ENV{LOGJAM_THIRD_PARTY}")
if(NOT third_party)
  set(third_party "${CMAKE_SOURCE_DIR}/../shared/third_party")
endif()
if(NOT FETCHCONTENT_SOURCE_DIR_BULLET AND EXISTS "${third_party}/bullet3-3.24/src")
  set(FETCHCONTENT_SOURCE_DIR_BULLET "${third_party}/bullet3-3.24" CACHE PATH "Local Bullet sources")
endif()
if(NOT FETCHCONTENT_SOURCE_DIR_SDL2 AND EXISTS "${third_party}/SDL2-2.26.5/CMakeLists.txt")
  set(FETCHCONTENT_SOURCE_DIR_SDL2 "${third_party}/SDL2-2.26.5" CACHE PATH "Local SDL2 sources")
endif()

foreach(dep bullet sdl2)
  string(TOUPPER ${dep} DEP)
  if(FETCHCONTENT_SOURCE_DIR_${DEP} AND NOT EXISTS "${FETCHCONTENT_SOURCE_DIR_${DEP}}")
    message(FATAL_ERROR "FETCHCONTENT_SOURCE_DIR_${DEP} is ${FETCHCONTENT_SOURCE_DIR_${DEP}}, which does not exist")
  endif()
  if(NOT FETCHCONTENT_SOURCE_DIR_${DEP})
    message(STATUS "${dep}: no local copy in ${third_party}; downloading the release (offline, set LOGJAM_THIRD_PARTY "
                   "or FETCHCONTENT_SOURCE_DIR_${DEP} to a folder of its sources)")
  endif()
endforeach()

# Bullet: its three amalgamated units, single precision, as the desktop's package is.
FetchContent_GetProperties(bullet)
if(NOT bullet_POPULATED)
  FetchContent_Populate(bullet)
endif()
add_library(logjam_bullet STATIC
  ${bullet_SOURCE_DIR}/src/btLinearMathAll.cpp
  ${bullet_SOURCE_DIR}/src/btBulletCollisionAll.cpp
  ${bullet_SOURCE_DIR}/src/btBulletDynamicsAll.cpp)
target_include_directories(logjam_bullet SYSTEM PUBLIC ${bullet_SOURCE_DIR}/src)
target_compile_options(logjam_bullet PRIVATE -w -O2)
add_library(PkgConfig::BULLET ALIAS logjam_bullet)

# SDL2: the static library only; video, events and audio through the browser.
set(SDL_SHARED OFF CACHE BOOL "" FORCE)
set(SDL_STATIC ON CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
set(SDL2_DISABLE_SDL2MAIN ON CACHE BOOL "" FORCE)
set(SDL2_DISABLE_INSTALL ON CACHE BOOL "" FORCE)
FetchContent_MakeAvailable(sdl2)
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 ALIAS SDL2-static)
endif()

# Header-only libraries: nlohmann-json, GLM and stb from the host, through a
# folder of links so that the host's C library headers stay out of the build.
set(LOGJAM_WEB_HOST_INCLUDE "/usr/include" CACHE PATH "Where nlohmann/, glm/ and stb/ headers are found")
set(web_headers ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(dir nlohmann glm stb)
  if(NOT EXISTS ${LOGJAM_WEB_HOST_INCLUDE}/${dir})
    message(FATAL_ERROR "the web build needs ${LOGJAM_WEB_HOST_INCLUDE}/${dir} (scripts/install-deps installs it)")
  endif()
  if(NOT EXISTS ${web_headers}/${dir})
    file(CREATE_LINK ${LOGJAM_WEB_HOST_INCLUDE}/${dir} ${web_headers}/${dir} SYMBOLIC)
  endif()
endforeach()
add_library(logjam_web_headers INTERFACE)
target_include_directories(logjam_web_headers SYSTEM INTERFACE ${web_headers} ${web_headers}/stb)
# stb's implementations, which the desktop takes from libstb.
target_compile_definitions(logjam_web_headers INTERFACE LOGJAM_STB_IMPLEMENTATION=1)
add_library(nlohmann_json::nlohmann_json ALIAS logjam_web_headers)
add_library(glm::glm ALIAS logjam_web_headers)
add_library(PkgConfig::STB ALIAS logjam_web_headers)

# libogg and libvorbis from their sources, as C with their own warnings off.
include(${CMAKE_SOURCE_DIR}/cmake/ogg_vorbis.cmake)

# GL comes with the browser; epoxy has no part in it.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
