# The permission tables: the JSON files beside this one are compiled into the program as
# text (configure_file into generated source) and parsed once at start. Editing them makes
# CMake configure again.
set(orvia_permission_dir "${CMAKE_CURRENT_SOURCE_DIR}/config/permissions")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${orvia_permission_dir}/manifests.json" "${orvia_permission_dir}/grants.json")
file(READ "${orvia_permission_dir}/manifests.json" ORVIA_PERMISSION_MANIFESTS_JSON)
file(READ "${orvia_permission_dir}/grants.json" ORVIA_PERMISSION_GRANTS_JSON)
configure_file("${orvia_permission_dir}/permission_data.cc.in"
  "${CMAKE_CURRENT_BINARY_DIR}/generated/permission_data.cc" @ONLY)
target_sources(orvia_lib PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/generated/permission_data.cc")
