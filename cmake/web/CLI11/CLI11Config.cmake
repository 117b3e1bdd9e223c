# CLI11 for the WebAssembly build. The host's own package points at /usr/include, which
# would put the host's C library in front of emscripten's; this one exposes only the CLI11
# headers, through a folder of links in the build tree.
if(NOT TARGET CLI11::CLI11)
  set(_vantorum_cli11_host "/usr/include/CLI" CACHE PATH "Host folder of the CLI11 headers")
  set(_vantorum_cli11_inc "${CMAKE_BINARY_DIR}/web-include/cli11")
  file(MAKE_DIRECTORY "${_vantorum_cli11_inc}")
  if(NOT EXISTS "${_vantorum_cli11_inc}/CLI")
    file(CREATE_LINK "${_vantorum_cli11_host}" "${_vantorum_cli11_inc}/CLI" SYMBOLIC)
  endif()
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  set_target_properties(CLI11::CLI11 PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${_vantorum_cli11_inc}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${_vantorum_cli11_inc}")
endif()
set(CLI11_FOUND TRUE)
