# The command bridge's two page scripts, web/src/desktop/shellScripts/*.js (checked by the web's
# type check and lint), compiled into the program as text (configure_file into generated source).
# Editing them makes CMake configure again.
set(orvia_page_scripts_dir "${ORVIA_REPO_ROOT}/web/src/desktop/shellScripts")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${orvia_page_scripts_dir}/pageHalf.js" "${orvia_page_scripts_dir}/worldHalf.js")
file(READ "${orvia_page_scripts_dir}/pageHalf.js" ORVIA_BRIDGE_PAGE_HALF_JS)
file(READ "${orvia_page_scripts_dir}/worldHalf.js" ORVIA_BRIDGE_WORLD_HALF_JS)
foreach(script ORVIA_BRIDGE_PAGE_HALF_JS ORVIA_BRIDGE_WORLD_HALF_JS)
  string(FIND "${${script}}" ")orvia_js\"" delimiter_at)
  if(NOT delimiter_at EQUAL -1)
    message(FATAL_ERROR "a bridge script holds the raw string delimiter )orvia_js\"")
  endif()
endforeach()
configure_file("${CMAKE_CURRENT_SOURCE_DIR}/tools/page_scripts.cc.in"
  "${CMAKE_CURRENT_BINARY_DIR}/generated/page_scripts.cc" @ONLY)
target_sources(orvia_lib PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/generated/page_scripts.cc")
