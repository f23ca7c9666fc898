# The page: logjam.js + logjam.wasm + logjam.data (unpacked into the page's
# memory file system), and the page files from web/. The data file holds only
# what the page can reach: the assets named from the main scene, and the DejaVu
# Sans faces cut to the glyphs the game can show, where the desktop finds the
# full faces (tools/web/stage_page_data.py).
set(LOGJAM_WEB_FONT_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "Folder of the DejaVu Sans faces packed with the page")
if(NOT EXISTS ${LOGJAM_WEB_FONT_DIR}/DejaVuSans.ttf)
  message(FATAL_ERROR "the web build packs ${LOGJAM_WEB_FONT_DIR}/DejaVuSans.ttf (fonts-dejavu-core) and it is missing")
endif()
find_program(LOGJAM_PYFTSUBSET pyftsubset)
if(NOT LOGJAM_PYFTSUBSET)
  message(FATAL_ERROR "the web build cuts its fonts with pyftsubset (the fonttools package; scripts/install-deps installs it)")
endif()
# Debian's python3, which runs pyftsubset's own modules.
find_program(LOGJAM_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT LOGJAM_SYSTEM_PYTHON)
  set(LOGJAM_SYSTEM_PYTHON python3)
endif()
set(web_data ${CMAKE_BINARY_DIR}/page-data)
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
# The sources' string literals choose glyphs too.
file(GLOB_RECURSE web_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
add_custom_command(OUTPUT ${web_data}.stamp
  COMMAND ${LOGJAM_SYSTEM_PYTHON} ${CMAKE_SOURCE_DIR}/tools/web/stage_page_data.py ${web_data}
    --assets ${CMAKE_SOURCE_DIR}/assets --sources ${CMAKE_SOURCE_DIR}/src --fonts ${LOGJAM_WEB_FONT_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${web_data}.stamp
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/stage_page_data.py ${web_assets} ${web_sources}
  COMMENT "Staging the page's data: reachable assets, fonts cut to the game's glyphs"
  VERBATIM)
add_custom_target(logjam_page_data DEPENDS ${web_data}.stamp)
add_dependencies(logjam logjam_page_data)

set(web_js_functions ${CMAKE_BINARY_DIR}/web-js-functions.json)
file(WRITE ${web_js_functions} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

target_link_options(logjam PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=[ENV]
  # SDL's browser audio calls these from its own JavaScript (their names start with $: from a file).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_js_functions}"
  "SHELL:--preload-file ${web_data}/assets@/assets"
  "SHELL:--preload-file ${web_data}/usr@/usr")
# Repacks when the staged data changes.
set_property(TARGET logjam APPEND PROPERTY LINK_DEPENDS ${web_data}.stamp)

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
