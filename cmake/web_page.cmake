# The page: logjam.js + logjam.wasm + logjam.data (the assets and the font,
# unpacked into the page's memory file system), and the page files from web/.
set(LOGJAM_WEB_FONT_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "Folder of the DejaVu Sans faces packed with the page")
set(web_fonts)
foreach(face DejaVuSans DejaVuSans-Bold DejaVuSans-Oblique DejaVuSans-BoldOblique)
  set(font ${LOGJAM_WEB_FONT_DIR}/${face}.ttf)
  if(EXISTS ${font})
    # The page's file system holds the faces where the desktop finds them.
    list(APPEND web_fonts "SHELL:--preload-file ${font}@/usr/share/fonts/truetype/dejavu/${face}.ttf")
  elseif(face STREQUAL "DejaVuSans")
    message(FATAL_ERROR "the web build packs ${font} (fonts-dejavu-core) and it is missing")
  endif()
endforeach()

target_link_options(logjam PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=[ENV]
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  ${web_fonts})
# Repacks when an asset changes.
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET logjam APPEND PROPERTY LINK_DEPENDS ${web_assets})

set(web_out ${CMAKE_BINARY_DIR}/page)
set_target_properties(logjam PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${web_out} SUFFIX ".js")
file(GLOB web_page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.html ${CMAKE_SOURCE_DIR}/web/*.js ${CMAKE_SOURCE_DIR}/web/*.json
  ${CMAKE_SOURCE_DIR}/web/*.css ${CMAKE_SOURCE_DIR}/web/*.png)
add_custom_target(logjam_page ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_out}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_page_files} ${web_out}
  DEPENDS ${web_page_files}
  COMMENT "Copying the page")
add_dependencies(logjam logjam_page)

# The battle frame benchmark in wasm, run by node on the real file system
# (scripts/bench compares it with the native one).
add_executable(battle_frame ${CMAKE_SOURCE_DIR}/bench/battle_frame_main.cpp ${CMAKE_SOURCE_DIR}/bench/battle_fixture.cpp)
target_compile_definitions(battle_frame PRIVATE LOGJAM_BENCH_PLAIN=1)
target_include_directories(battle_frame PRIVATE ${CMAKE_SOURCE_DIR}/bench)
target_link_libraries(battle_frame PRIVATE logjam_app logjam_warnings PkgConfig::BULLET)
target_link_options(battle_frame PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
set_target_properties(battle_frame PROPERTIES SUFFIX ".js" EXCLUDE_FROM_ALL ON)
