# Any 2.x request is met: the headers are the host's libcli11-dev.
set(PACKAGE_VERSION "2.1.2")
if(PACKAGE_FIND_VERSION_MAJOR STREQUAL "2")
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
else()
  set(PACKAGE_VERSION_COMPATIBLE FALSE)
endif()
