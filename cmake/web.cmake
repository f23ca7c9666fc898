# The browser build's dependencies. Bullet, SDL2, libogg and libvorbis are built from source
# (Debian ships them only as native libraries): fetched from their upstream
# releases, or taken from a local copy with FETCHCONTENT_SOURCE_DIR_BULLET,
# FETCHCONTENT_SOURCE_DIR_SDL2 (and, in cmake/ogg_vorbis.cmake,
# FETCHCONTENT_SOURCE_DIR_OGG and _VORBIS; the `web` preset points them at
# ../shared/third_party when that folder exists, so nothing is downloaded).
# The header-only libraries come from the host's include folder.
include(${CMAKE_CURRENT_LIST_DIR}/third_party_source.cmake)

logjam_source(bullet https://github.com/bulletphysics/bullet3/archive/refs/tags/3.24.tar.gz bullet3-3.24 src)
logjam_source(sdl2 https://github.com/libsdl-org/SDL/releases/download/release-2.26.5/SDL2-2.26.5.tar.gz
  SDL2-2.26.5 CMakeLists.txt SYSTEM)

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
