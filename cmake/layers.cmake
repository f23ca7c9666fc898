# One static library a folder of src/, linked only to the folders below it
# (cmake/layers.txt). Each library compiles against an include root of its
# own that holds just its folder and the ones it builds on directly (the
# lower roots come along through the links), so including a header from a
# folder above fails to compile instead of waiting for a review.
#
# Sets LOGJAM_LAYERS (folders, lowest first) and, for each folder F,
# LOGJAM_SOURCES_<target> and a target logjam_<name> (core/examples: logjam_examples).

function(logjam_layer_target folder out)
  if(folder STREQUAL "core/examples")
    set(${out} logjam_examples PARENT_SCOPE)
  else()
    set(${out} logjam_${folder} PARENT_SCOPE)
  endif()
endfunction()

file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/layers.txt layer_lines REGEX "^[a-z]")
set(LOGJAM_LAYERS)
set(nested_layers)
foreach(line ${layer_lines})
  string(REGEX REPLACE "[ \t]+" ";" words "${line}")
  list(POP_FRONT words folder)
  list(APPEND LOGJAM_LAYERS ${folder})
  set(layer_deps_${folder} ${words})
  if(folder MATCHES "/")
    list(APPEND nested_layers ${folder})
  endif()
endforeach()

set(layer_roots ${CMAKE_BINARY_DIR}/layers)
foreach(folder ${LOGJAM_LAYERS})
  logjam_layer_target(${folder} target)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  # A folder nested in another is a layer of its own, not part of its parent's library.
  foreach(nested ${nested_layers})
    if(NOT nested STREQUAL folder)
      list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/src/${nested}/")
    endif()
  endforeach()
  if(folder STREQUAL "app")
    list(FILTER sources EXCLUDE REGEX ".*/main\\.cpp$")
  endif()
  set(LOGJAM_SOURCES_${target} ${sources})

  # The include root: src/F appears as F, so "F/x.h" resolves and nothing else of src/ does.
  set(root ${layer_roots}/${target})
  foreach(visible ${folder} ${layer_deps_${folder}})
    get_filename_component(parent ${root}/${visible} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${visible} ${root}/${visible} SYMBOLIC)
  endforeach()

  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PRIVATE logjam_warnings)
  foreach(dep ${layer_deps_${folder}})
    logjam_layer_target(${dep} dep_target)
    target_link_libraries(${target} PUBLIC ${dep_target})
  endforeach()
endforeach()
