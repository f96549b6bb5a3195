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

# orvia_asset_table(NAME [EXTRA_DIR...]): the generated table of the web build plus the files of
# each EXTRA_DIR, at ${NAME}_SOURCE. The library only declares the table, so each program links
# the one it serves.
function(orvia_asset_table name)
  set(source "${CMAKE_CURRENT_BINARY_DIR}/generated/${name}.cc")
  set(extra_files)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE dir_files CONFIGURE_DEPENDS "${dir}/*")
    list(APPEND extra_files ${dir_files})
  endforeach()
  add_custom_command(
    OUTPUT "${source}"
    COMMAND orvia_asset_table_gen "${ORVIA_WEB_DIST}" "${source}" ${ARGN}
    DEPENDS orvia_asset_table_gen "${orvia_web_dist_list}" ${ORVIA_WEB_DIST_FILES} ${extra_files}
    COMMENT "Embedding the web build from ${ORVIA_WEB_DIST} (${name})"
    VERBATIM)
  set(${name}_SOURCE "${source}" PARENT_SCOPE)
endfunction()

orvia_asset_table(embedded_assets)
foreach(target orvia orvia_unit_tests orvia_bench orvia_startup_bench)
  if(TARGET ${target})
    target_sources(${target} PRIVATE "${embedded_assets_SOURCE}")
  endif()
endforeach()

# The integration tests' copy of the program also serves the shell's own check pages; the program
# users run never carries them.
if(ORVIA_BUILD_TESTS)
  orvia_asset_table(embedded_assets_with_check_pages "${CMAKE_CURRENT_SOURCE_DIR}/tests/integration/pages")
  add_executable(orvia_with_check_pages src/main.cc src/app/run.cc "${embedded_assets_with_check_pages_SOURCE}")
  target_link_libraries(orvia_with_check_pages PRIVATE orvia_platform)
endif()

if(TARGET orvia_unit_tests)
  target_sources(orvia_unit_tests PRIVATE tools/script_hashes_test.cc tools/script_hashes.cc)
  target_include_directories(orvia_unit_tests PRIVATE tools)
  target_compile_definitions(orvia_unit_tests PRIVATE ORVIA_WEB_DIST="${ORVIA_WEB_DIST}")
endif()
