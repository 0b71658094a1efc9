# The skin archive as the build packs it is embedded as the product embeds it;
# the control trees the six descriptions must build are copied beside the
# program (skin-expected/), where the tests compare skin-dump's output with them.
add_dependencies(skin_tests qm_skin_archive skin-dump)
qm_embed_resource(skin_tests 147 ZIPRES "${QM_SKIN_ARCHIVE}")
target_compile_definitions(skin_tests PRIVATE QM_SKIN_DUMP="$<TARGET_FILE_NAME:skin-dump>")

file(GLOB skin_expected_trees CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/skin/expected/*.txt")
set(skin_expected_copies)
foreach(tree IN LISTS skin_expected_trees)
  get_filename_component(tree_name "${tree}" NAME)
  set(copy "${CMAKE_CURRENT_BINARY_DIR}/skin-expected/${tree_name}")
  add_custom_command(OUTPUT "${copy}"
                     COMMAND ${CMAKE_COMMAND} -E copy "${tree}" "${copy}"
                     DEPENDS "${tree}" VERBATIM)
  list(APPEND skin_expected_copies "${copy}")
endforeach()
add_custom_target(skin_expected_trees DEPENDS ${skin_expected_copies})
add_dependencies(skin_tests skin_expected_trees)
