# The WebAssembly build (emcmake): the game as vantorum.js + vantorum.wasm beside our own
# page, manifest, icons and service worker, all in ${CMAKE_BINARY_DIR}/site.
#
# Configure with scripts/web, or by hand:
#   emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release -DVANTORUM_TESTS=OFF \
#     -Dnlohmann_json_DIR=$PWD/cmake/web/nlohmann_json
# (emscripten's optimizer needs NODE_PATH=/usr/lib/nodejs:/usr/share/nodejs).

find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(VANTORUM_WEB_SITE ${CMAKE_BINARY_DIR}/site)
set(VANTORUM_WEB_GEN ${CMAKE_BINARY_DIR}/web-gen)
set(VANTORUM_WEB_TOOLS ${CMAKE_SOURCE_DIR}/cmake/web)
set(VANTORUM_FONT_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "Folder of DejaVuSans.ttf")
file(MAKE_DIRECTORY ${VANTORUM_WEB_SITE} ${VANTORUM_WEB_GEN})

# Size is download time on a phone: -Oz compiles the whole game about 15% smaller than -O3
# and draws as fast in the browser.
string(REPLACE "-O3" "-Oz" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
# Link-time optimisation drops what no caller across the libraries reaches: about 4% of the
# wasm, which the first visit's byte budget needs.
string(APPEND CMAKE_CXX_FLAGS_RELEASE " -flto")
string(APPEND CMAKE_EXE_LINKER_FLAGS_RELEASE " -flto")

# glm is header-only; emscripten must not search the host's /usr/include, so the game sees
# glm through a folder that holds nothing else.
set(VANTORUM_GLM_HOST "/usr/include/glm" CACHE PATH "Host folder of the glm headers")
set(_web_glm ${CMAKE_BINARY_DIR}/web-include/glm)
file(MAKE_DIRECTORY ${_web_glm})
if(NOT EXISTS ${_web_glm}/glm)
  file(CREATE_LINK ${VANTORUM_GLM_HOST} ${_web_glm}/glm SYMBOLIC)
endif()
target_include_directories(vantorum_platform SYSTEM PUBLIC ${_web_glm})

# The renderer is shared with the native build; its recipe knows emscripten.
if(NOT TARGET vantorum_render)
  include(${CMAKE_SOURCE_DIR}/cmake/Native.cmake)
endif()

# The shaders' GLSL without its comments, indentation and empty lines (about 1 KB of the
# download); the desktop build keeps the commented text.
set(_web_shaders ${VANTORUM_WEB_GEN}/Shaders.cpp)
add_custom_command(OUTPUT ${_web_shaders}
  COMMAND ${Python3_EXECUTABLE} ${VANTORUM_WEB_TOOLS}/shader_min.py
          ${CMAKE_SOURCE_DIR}/src/render/Shaders.cpp ${_web_shaders}
  DEPENDS ${VANTORUM_WEB_TOOLS}/shader_min.py ${CMAKE_SOURCE_DIR}/src/render/Shaders.cpp
  COMMENT "Cutting the shaders' text to what the GPU reads"
  VERBATIM)
get_target_property(_render_sources vantorum_render SOURCES)
list(TRANSFORM _render_sources REPLACE "^.*/src/render/Shaders\\.cpp$" ${_web_shaders})
set_property(TARGET vantorum_render PROPERTY SOURCES ${_render_sources})

# The glyphs of the first screen are baked before it is drawn, by code the browser runs
# unoptimised at first (the page's start is over before it is compiled again): at -Oz every
# byte of the atlas and every step of a glyph is a call of its own.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/render/Font.cpp
  ${CMAKE_SOURCE_DIR}/src/render/GlyphSdf.cpp PROPERTIES COMPILE_OPTIONS -O3)

# Sound: emscripten's OpenAL on Web Audio.
file(GLOB WEB_AUDIO_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/audio/*.cpp)
add_library(vantorum_web_audio STATIC ${WEB_AUDIO_SOURCES})
target_link_libraries(vantorum_web_audio PUBLIC vantorum_platform)

# The in-game rewarded video of the desktop build draws through the renderer only, so the
# page shows the same film.
add_library(vantorum_web_video STATIC
  ${CMAKE_SOURCE_DIR}/src/app/native/InGameVideo.cpp
  ${CMAKE_SOURCE_DIR}/src/app/native/InGameVideoFilm.cpp)
target_link_libraries(vantorum_web_video PUBLIC vantorum_platform vantorum_render)

# Fonts: DejaVu Sans cut down to the characters the game shows, compiled into the program;
# bold is drawn from it (about 7 KB of download less than a bold font of its own).
set(_font_chars ${VANTORUM_WEB_GEN}/font-chars.txt)
set(_font_regular ${VANTORUM_WEB_GEN}/DejaVuSans-subset.ttf)
set(_font_cpp ${VANTORUM_WEB_GEN}/WebFonts.cpp)
file(GLOB_RECURSE _text_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
add_custom_command(OUTPUT ${_font_cpp} ${_font_regular} ${_font_chars}
  COMMAND ${Python3_EXECUTABLE} ${VANTORUM_WEB_TOOLS}/font_subset.py
          --sources ${CMAKE_SOURCE_DIR}/src
          --regular ${VANTORUM_FONT_DIR}/DejaVuSans.ttf
          --out-dir ${VANTORUM_WEB_GEN} --cpp ${_font_cpp}
  DEPENDS ${VANTORUM_WEB_TOOLS}/font_subset.py ${_text_sources}
  COMMENT "Cutting DejaVu Sans down to the game's characters"
  VERBATIM)

# The page.
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/web/*.cpp)
add_executable(vantorum_web ${WEB_SOURCES} ${_font_cpp})
set_target_properties(vantorum_web PROPERTIES
  OUTPUT_NAME vantorum SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${VANTORUM_WEB_SITE})
target_link_libraries(vantorum_web PRIVATE vantorum_state vantorum_shell vantorum_render
                      vantorum_web_audio vantorum_web_video)
# EM_JS bodies are JavaScript, whose names start with $ and _.
target_compile_options(vantorum_web PRIVATE -Wno-dollar-in-identifier-extension)
# The saved game's page side (IndexedDB, local storage, one owning tab) is part of the page,
# so the store is read while the game downloads; the game's hook waits for it before main().
set(_web_save_js ${CMAKE_SOURCE_DIR}/src/app/web/WebSave.js)
set(_web_save_hook ${CMAKE_SOURCE_DIR}/src/app/web/WebSaveHook.js)
set_property(TARGET vantorum_web APPEND PROPERTY LINK_DEPENDS ${_web_save_hook})
target_link_options(vantorum_web PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -lopenal
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  # A smaller allocator than dlmalloc: the game allocates little once it runs.
  -sMALLOC=emmalloc
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_vantorum_state_json,_vantorum_locate_json
  -sMODULARIZE=0 -sEXIT_RUNTIME=0
  # Script the game does without: the fallbacks of browsers older than WebGL 2's, a copy of
  # the GL errors the browser keeps itself, setjmp, errno for a file system it does not have,
  # and every Module setting the page does not give.
  -sTEXTDECODER=2 -sGL_TRACK_ERRORS=0 -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  -sSUPPORT_LONGJMP=0 -sSUPPORT_ERRNO=0
  -sINCOMING_MODULE_JS_API=canvas,instantiateWasm,print,printErr,onAbort,preRun
  --pre-js ${_web_save_hook}
  $<$<OR:$<CONFIG:Release>,$<CONFIG:MinSizeRel>>:-Oz>)

# emscripten runs binaryen's -Oz once; running it until nothing changes takes another 1.5 KB
# off the wasm's download. Only the features the link already used (mutable globals) are on.
find_program(VANTORUM_WASM_OPT wasm-opt)
if(VANTORUM_WASM_OPT)
  add_custom_command(TARGET vantorum_web POST_BUILD
    COMMAND ${VANTORUM_WASM_OPT} -Oz --converge --enable-mutable-globals
            ${VANTORUM_WEB_SITE}/vantorum.wasm -o ${VANTORUM_WEB_SITE}/vantorum.wasm
    COMMENT "Optimising vantorum.wasm until it stops shrinking"
    VERBATIM)
endif()

# emscripten's own minifier keeps every name; terser shortens them, about a quarter of the
# script's download. "Module" is the page's handle on the game and keeps its name.
find_program(VANTORUM_TERSER terser)
if(VANTORUM_TERSER)
  add_custom_command(TARGET vantorum_web POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env "NODE_PATH=/usr/lib/nodejs:/usr/share/nodejs"
            ${VANTORUM_TERSER} ${VANTORUM_WEB_SITE}/vantorum.js --toplevel -c passes=2
            -m "toplevel,reserved=['Module']" -o ${VANTORUM_WEB_SITE}/vantorum.min.js
    COMMAND ${CMAKE_COMMAND} -E rename ${VANTORUM_WEB_SITE}/vantorum.min.js
            ${VANTORUM_WEB_SITE}/vantorum.js
    COMMENT "Shortening the names of vantorum.js"
    VERBATIM)
  set(_web_save_page ${VANTORUM_WEB_GEN}/WebSave.min.js)
  add_custom_command(OUTPUT ${_web_save_page}
    COMMAND ${CMAKE_COMMAND} -E env "NODE_PATH=/usr/lib/nodejs:/usr/share/nodejs"
            ${VANTORUM_TERSER} ${_web_save_js} -c passes=2 -m -o ${_web_save_page}
    DEPENDS ${_web_save_js}
    COMMENT "Shortening the page's save code"
    VERBATIM)
else()
  message(WARNING "terser is missing (scripts/deps.sh web): vantorum.js is served unshortened")
  set(_web_save_page ${_web_save_js})
endif()

# Static files: the page, its manifest, the icons and the offline worker.
set(_web_static ${CMAKE_SOURCE_DIR}/web)
# The icons are painted by the desktop game's painter: a small program built with the host's
# compiler (this build's compiler makes WebAssembly) and run here.
find_program(VANTORUM_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
set(_icon_tool ${CMAKE_BINARY_DIR}/host/vantorum-icons)
add_custom_command(OUTPUT ${_icon_tool}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
  COMMAND ${VANTORUM_HOST_CXX} -std=c++20 -O2 -I${CMAKE_SOURCE_DIR}/src
          -isystem ${VANTORUM_STB_INCLUDE} ${VANTORUM_ICON_TOOL_SOURCES} -o ${_icon_tool}
  DEPENDS ${VANTORUM_ICON_TOOL_SOURCES} ${CMAKE_SOURCE_DIR}/src/app/native/IconPainter.h
          ${CMAKE_SOURCE_DIR}/src/app/native/PngFile.h
  COMMENT "Building the icon painter for the host"
  VERBATIM)
set(_icons ${VANTORUM_WEB_SITE}/icon-192.png ${VANTORUM_WEB_SITE}/icon-512.png
           ${VANTORUM_WEB_SITE}/icon-maskable-512.png ${VANTORUM_WEB_SITE}/favicon.png)
# 256 colours look the same on these soft pictures and take a third of the bytes; the
# favicon, shown at 16 to 32 pixels and part of every first visit, looks the same with 64.
# zopflipng (zopfli's) then packs each file tighter, losslessly.
find_program(VANTORUM_PNGQUANT pngquant REQUIRED)
find_program(VANTORUM_ZOPFLIPNG zopflipng)
set(_icons_tighter)
if(VANTORUM_ZOPFLIPNG)
  foreach(_icon IN LISTS _icons)
    list(APPEND _icons_tighter COMMAND ${VANTORUM_ZOPFLIPNG} -y --iterations=15 ${_icon} ${_icon})
  endforeach()
endif()
add_custom_command(OUTPUT ${_icons}
  COMMAND ${_icon_tool} ${VANTORUM_WEB_SITE}
  COMMAND ${VANTORUM_PNGQUANT} --force --strip --ext .png 256 ${_icons}
  COMMAND ${VANTORUM_PNGQUANT} --force --strip --ext .png 64 ${VANTORUM_WEB_SITE}/favicon.png
  ${_icons_tighter}
  DEPENDS ${_icon_tool}
  COMMENT "Painting the page's icons"
  VERBATIM)
file(GLOB _static_files CONFIGURE_DEPENDS ${_web_static}/*)
add_custom_target(vantorum_web_site ALL
  COMMAND ${Python3_EXECUTABLE} ${VANTORUM_WEB_TOOLS}/site.py
          --static ${_web_static} --site ${VANTORUM_WEB_SITE} --save-js ${_web_save_page}
          $<$<BOOL:${VANTORUM_TERSER}>:--terser=${VANTORUM_TERSER}>
  DEPENDS vantorum_web ${_icons} ${_static_files} ${_web_save_page} ${VANTORUM_WEB_TOOLS}/site.py
  COMMENT "Writing the page and printing its transfer size"
  VERBATIM)
