# The embedded asset table, generated from the web build (ORVIA_WEB_DIST) by our own tool.
#
# The generator reruns only when the web build changed: its inputs are every file of the
# build (a glob checked again on each build) and a list of their names, rewritten at
# configure time only when files came or went. Without a web build the table is empty.
add_executable(orvia_asset_table_gen
  tools/asset_table_gen.cc tools/script_hashes.cc src/assets/perfect_hash.cc)
target_include_directories(orvia_asset_table_gen PRIVATE src tools)
target_link_libraries(orvia_asset_table_gen PRIVATE PkgConfig::BROTLI PkgConfig::SODIUM Threads::Threads)

file(GLOB_RECURSE ORVIA_WEB_DIST_FILES CONFIGURE_DEPENDS "${ORVIA_WEB_DIST}/*")
list(SORT ORVIA_WEB_DIST_FILES)
string(REPLACE ";" "\n" orvia_web_dist_listing "${ORVIA_WEB_DIST_FILES}")
set(orvia_web_dist_list "${CMAKE_CURRENT_BINARY_DIR}/generated/web_dist_files.txt")
file(WRITE "${orvia_web_dist_list}.new" "${ORVIA_WEB_DIST}\n${orvia_web_dist_listing}\n")
file(COPY_FILE "${orvia_web_dist_list}.new" "${orvia_web_dist_list}" ONLY_IF_DIFFERENT)

set(ORVIA_EMBEDDED_ASSETS_SOURCE "${CMAKE_CURRENT_BINARY_DIR}/generated/embedded_assets.cc")
add_custom_command(
  OUTPUT "${ORVIA_EMBEDDED_ASSETS_SOURCE}"
  COMMAND orvia_asset_table_gen "${ORVIA_WEB_DIST}" "${ORVIA_EMBEDDED_ASSETS_SOURCE}"
  DEPENDS orvia_asset_table_gen "${orvia_web_dist_list}" ${ORVIA_WEB_DIST_FILES}
  COMMENT "Embedding the web build from ${ORVIA_WEB_DIST}"
  VERBATIM)
target_sources(orvia_lib PRIVATE "${ORVIA_EMBEDDED_ASSETS_SOURCE}")

if(TARGET orvia_unit_tests)
  target_sources(orvia_unit_tests PRIVATE tools/script_hashes_test.cc tools/script_hashes.cc)
  target_include_directories(orvia_unit_tests PRIVATE tools)
  target_compile_definitions(orvia_unit_tests PRIVATE ORVIA_WEB_DIST="${ORVIA_WEB_DIST}")
endif()
