# nlohmann_json for the WebAssembly build. The host's own package points at /usr/include,
# which would put the host's C library in front of emscripten's; this one exposes only the
# json headers, through a folder of links in the build tree.
if(NOT TARGET nlohmann_json::nlohmann_json)
  set(_vantorum_json_host "/usr/include/nlohmann" CACHE PATH "Host folder of the json headers")
  set(_vantorum_json_inc "${CMAKE_BINARY_DIR}/web-include/json")
  file(MAKE_DIRECTORY "${_vantorum_json_inc}")
  if(NOT EXISTS "${_vantorum_json_inc}/nlohmann")
    file(CREATE_LINK "${_vantorum_json_host}" "${_vantorum_json_inc}/nlohmann" SYMBOLIC)
  endif()
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${_vantorum_json_inc}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${_vantorum_json_inc}")
endif()
set(nlohmann_json_FOUND TRUE)
