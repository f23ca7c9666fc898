# libogg and libvorbis built from their sources, for builds that cannot use
# Debian's libraries: the browser build (no native library runs there) and
# the fuzz build (the decoder compiled with the fuzzer's coverage and the
# sanitizers, so that they see inside it). Defines logjam_ogg_vorbis and the
# names the desktop's pkg-config gives: PkgConfig::VORBISFILE, PkgConfig::VORBISENC.
#
# The sources come from their upstream releases, or from a local copy with
# FETCHCONTENT_SOURCE_DIR_OGG and FETCHCONTENT_SOURCE_DIR_VORBIS (taken from
# LOGJAM_THIRD_PARTY or ../shared/third_party when those hold them).
# LOGJAM_OGG_VORBIS_OPTIONS: extra compile options for their files.
include(${CMAKE_CURRENT_LIST_DIR}/third_party_source.cmake)
enable_language(C)

logjam_source(ogg https://downloads.xiph.org/releases/ogg/libogg-1.3.5.tar.gz libogg-1.3.5 src/framing.c)
logjam_source(vorbis https://downloads.xiph.org/releases/vorbis/libvorbis-1.3.7.tar.gz libvorbis-1.3.7
  lib/vorbisfile.c)
foreach(dep ogg vorbis)
  FetchContent_GetProperties(${dep})
  if(NOT ${dep}_POPULATED)
    FetchContent_Populate(${dep})
  endif()
endforeach()

# The one header libogg's configure step would write: the fixed-size types of <stdint.h>.
set(ogg_generated ${CMAKE_BINARY_DIR}/ogg-vorbis-include)
file(WRITE ${ogg_generated}/ogg/config_types.h.new
  "#ifndef __CONFIG_TYPES_H__\n#define __CONFIG_TYPES_H__\n#include <stdint.h>\n"
  "typedef int16_t ogg_int16_t;\ntypedef uint16_t ogg_uint16_t;\n"
  "typedef int32_t ogg_int32_t;\ntypedef uint32_t ogg_uint32_t;\n"
  "typedef int64_t ogg_int64_t;\ntypedef uint64_t ogg_uint64_t;\n#endif\n")
file(COPY_FILE ${ogg_generated}/ogg/config_types.h.new ${ogg_generated}/ogg/config_types.h ONLY_IF_DIFFERENT)

set(vorbis_lib ${vorbis_SOURCE_DIR}/lib)
add_library(logjam_ogg_vorbis STATIC
  ${ogg_SOURCE_DIR}/src/framing.c ${ogg_SOURCE_DIR}/src/bitwise.c
  ${vorbis_lib}/mdct.c ${vorbis_lib}/smallft.c ${vorbis_lib}/block.c ${vorbis_lib}/envelope.c
  ${vorbis_lib}/window.c ${vorbis_lib}/lsp.c ${vorbis_lib}/lpc.c ${vorbis_lib}/analysis.c
  ${vorbis_lib}/synthesis.c ${vorbis_lib}/psy.c ${vorbis_lib}/info.c ${vorbis_lib}/floor1.c
  ${vorbis_lib}/floor0.c ${vorbis_lib}/res0.c ${vorbis_lib}/mapping0.c ${vorbis_lib}/registry.c
  ${vorbis_lib}/codebook.c ${vorbis_lib}/sharedbook.c ${vorbis_lib}/lookup.c ${vorbis_lib}/bitrate.c
  ${vorbis_lib}/vorbisfile.c ${vorbis_lib}/vorbisenc.c)
target_include_directories(logjam_ogg_vorbis SYSTEM PUBLIC ${ogg_generated} ${ogg_SOURCE_DIR}/include
  ${vorbis_SOURCE_DIR}/include)
target_include_directories(logjam_ogg_vorbis PRIVATE ${vorbis_lib})
# Third-party C: its own warnings are not ours to fix.
target_compile_options(logjam_ogg_vorbis PRIVATE -w -O2 ${LOGJAM_OGG_VORBIS_OPTIONS})
set_target_properties(logjam_ogg_vorbis PROPERTIES C_STANDARD 99 POSITION_INDEPENDENT_CODE ON)
if(NOT EMSCRIPTEN)
  target_link_libraries(logjam_ogg_vorbis PUBLIC m)
endif()
add_library(PkgConfig::VORBISFILE ALIAS logjam_ogg_vorbis)
add_library(PkgConfig::VORBISENC ALIAS logjam_ogg_vorbis)
