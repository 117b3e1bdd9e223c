# The native front end's build: the renderer library first, then the game window.

# ---------------------------------------------------------------------------------------
# Renderer (vantorum_render): OpenGL ES 3.0 only, shared with the web build.
# ---------------------------------------------------------------------------------------
# stb_truetype is header-only. Point at the folder that holds stb_truetype.h itself, so
# that a cross build (emscripten) never sees the rest of the system's include folder.
set(VANTORUM_STB_INCLUDE "/usr/include/stb" CACHE PATH "Folder holding stb_truetype.h")
# The icon painter and its PNG writer, with the small program that writes the page's icons.
set(VANTORUM_ICON_TOOL_SOURCES ${CMAKE_SOURCE_DIR}/tools/icons/main.cpp
    ${CMAKE_SOURCE_DIR}/src/app/native/IconPainter.cpp ${CMAKE_SOURCE_DIR}/src/app/native/PngFile.cpp)

if(NOT TARGET vantorum_render)
  file(GLOB RENDER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/render/*.cpp)
  list(FILTER RENDER_SOURCES EXCLUDE REGEX ".*/(Font|GlyphSdf)\\.cpp$")  # vantorum_font
  add_library(vantorum_render STATIC ${RENDER_SOURCES})
  target_link_libraries(vantorum_render PUBLIC vantorum_platform vantorum_font)
  target_include_directories(vantorum_render SYSTEM PRIVATE ${VANTORUM_STB_INCLUDE})
  if(EMSCRIPTEN)
    # WebGL 2 comes with emscripten; the executable links with -sMAX_WEBGL_VERSION=2.
  else()
    find_package(PkgConfig QUIET)
    if(PkgConfig_FOUND)
      pkg_check_modules(VANTORUM_GLES IMPORTED_TARGET glesv2)
    endif()
    if(VANTORUM_GLES_FOUND)
      target_link_libraries(vantorum_render PUBLIC PkgConfig::VANTORUM_GLES)
    else()
      find_path(VANTORUM_GLES3_INCLUDE GLES3/gl3.h REQUIRED)
      find_library(VANTORUM_GLES_LIBRARY NAMES GLESv2 REQUIRED)
      target_include_directories(vantorum_render SYSTEM PUBLIC ${VANTORUM_GLES3_INCLUDE})
      target_link_libraries(vantorum_render PUBLIC ${VANTORUM_GLES_LIBRARY})
    endif()
  endif()
endif()

# A window that shows a hand-built scene through the renderer, for looking at its output.
if(NOT EMSCRIPTEN AND EXISTS ${CMAKE_SOURCE_DIR}/tools/renderdemo/main.cpp)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(VANTORUM_DEMO_GLFW IMPORTED_TARGET glfw3)
  if(VANTORUM_DEMO_GLFW_FOUND)
    file(GLOB RENDERDEMO_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/renderdemo/*.cpp)
    add_executable(vantorum-renderdemo ${RENDERDEMO_SOURCES})
    target_link_libraries(vantorum-renderdemo PRIVATE vantorum_game vantorum_render
                          PkgConfig::VANTORUM_DEMO_GLFW)
  endif()
endif()

# The renderer's CPU parts (text, meshes, the 2D batch) tested without a GL context.
if(VANTORUM_TESTS AND NOT EMSCRIPTEN AND EXISTS ${CMAKE_SOURCE_DIR}/tests/render)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  file(GLOB RENDER_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/render/*.cpp)
  if(RENDER_TEST_SOURCES)
    add_executable(test_render ${RENDER_TEST_SOURCES})
    target_link_libraries(test_render PRIVATE vantorum_render GTest::gtest GTest::gtest_main)
    # The glyph fields are checked against stb_truetype's own.
    target_include_directories(test_render SYSTEM PRIVATE ${VANTORUM_STB_INCLUDE})
    enable_testing()
    gtest_discover_tests(test_render DISCOVERY_TIMEOUT 60)
  endif()
endif()

# ---------------------------------------------------------------------------------------
# Native game executable and audio (vantorum, vantorum_audio): written by the native
# front end below this line.
# ---------------------------------------------------------------------------------------
# Sound (vantorum_audio): OpenAL Soft on the desktop, emscripten's OpenAL on the web; every
# clip is synthesised in code.
if(NOT TARGET vantorum_audio)
  file(GLOB AUDIO_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/audio/*.cpp)
  add_library(vantorum_audio STATIC ${AUDIO_SOURCES})
  target_link_libraries(vantorum_audio PUBLIC vantorum_platform)
  if(EMSCRIPTEN)
    target_link_options(vantorum_audio INTERFACE -lopenal)
  else()
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(VANTORUM_OPENAL REQUIRED IMPORTED_TARGET openal)
    target_link_libraries(vantorum_audio PUBLIC PkgConfig::VANTORUM_OPENAL)
  endif()
endif()

if(NOT EMSCRIPTEN)
  find_package(PkgConfig REQUIRED)

  # The desktop's services (links, language, reminders, the in-game video, the saved game's
  # lock) apart from the game, so their tests need no scene; then the game window itself.
  pkg_check_modules(VANTORUM_GLFW REQUIRED IMPORTED_TARGET glfw3)
  file(GLOB DESKTOP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/native/*.cpp)
  set(NATIVE_SOURCES ${DESKTOP_SOURCES})
  list(FILTER DESKTOP_SOURCES EXCLUDE REGEX
       ".*/(main|NativeApp|NativeBench|NativeLayout|EarlyContext)\\.cpp$")
  list(FILTER NATIVE_SOURCES INCLUDE REGEX ".*/(NativeApp|NativeBench|NativeLayout|EarlyContext)\\.cpp$")
  add_library(vantorum_desktop STATIC ${DESKTOP_SOURCES})
  target_include_directories(vantorum_desktop SYSTEM PRIVATE ${VANTORUM_STB_INCLUDE})
  target_link_libraries(vantorum_desktop PUBLIC vantorum_platform vantorum_render
                        PRIVATE CLI11::CLI11)
  add_library(vantorum_native STATIC ${NATIVE_SOURCES})
  # The early GL context (EarlyContext) is made with EGL on the X display.
  pkg_check_modules(VANTORUM_EGL REQUIRED IMPORTED_TARGET egl x11)
  target_link_libraries(vantorum_native PUBLIC vantorum_desktop vantorum_shell vantorum_audio
                        PkgConfig::VANTORUM_GLFW PkgConfig::VANTORUM_EGL)
  add_executable(vantorum ${CMAKE_SOURCE_DIR}/src/app/native/main.cpp)
  target_compile_definitions(vantorum PRIVATE VANTORUM_VERSION="${PROJECT_VERSION}")
  target_link_libraries(vantorum PRIVATE vantorum_native)

  # The baseline of the start-up figure: an empty window of the same kind, cleared once.
  add_executable(vantorum-empty-window ${CMAKE_SOURCE_DIR}/tools/emptywindow/main.cpp
                 ${CMAKE_SOURCE_DIR}/src/app/native/ProcessAge.cpp)
  target_include_directories(vantorum-empty-window PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(vantorum-empty-window PRIVATE vantorum_render PkgConfig::VANTORUM_GLFW)

  # The icon is painted by the game itself.
  set(VANTORUM_ICON ${CMAKE_BINARY_DIR}/vantorum.png)
  add_custom_command(OUTPUT ${VANTORUM_ICON}
    COMMAND vantorum --write-icon ${VANTORUM_ICON}
    DEPENDS vantorum
    COMMENT "Painting the game's icon")
  add_custom_target(vantorum_icon ALL DEPENDS ${VANTORUM_ICON})

  # The web page's icons come from the same painter; the web build compiles these very
  # sources with the host's compiler (see Web.cmake).
  add_executable(vantorum-icons ${VANTORUM_ICON_TOOL_SOURCES})
  target_include_directories(vantorum-icons PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_include_directories(vantorum-icons SYSTEM PRIVATE ${VANTORUM_STB_INCLUDE})

  include(GNUInstallDirs)
  install(TARGETS vantorum RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_SOURCE_DIR}/src/app/native/vantorum.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${VANTORUM_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

  # Tests of the desktop services and the sound output: no window, no scene of the game;
  # sound goes to a file through OpenAL Soft's wave writer.
  if(VANTORUM_TESTS AND EXISTS ${CMAKE_SOURCE_DIR}/tests/native)
    find_package(GTest REQUIRED)
    include(GoogleTest)
    file(GLOB NATIVE_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/native/*.cpp
         ${CMAKE_SOURCE_DIR}/tests/audio/*.cpp)
    if(NATIVE_TEST_SOURCES)
      add_executable(test_native ${NATIVE_TEST_SOURCES})
      target_link_libraries(test_native PRIVATE vantorum_desktop vantorum_audio GTest::gtest
                            GTest::gtest_main)
      enable_testing()
      gtest_discover_tests(test_native DISCOVERY_TIMEOUT 60)
    endif()
  endif()
endif()
