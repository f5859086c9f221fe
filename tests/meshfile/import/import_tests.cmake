# Imported bodies: the volume readers, the body builder, surfaces (Assimp and
# Gmsh), stability at the default settings, and gelvora-sim's use of them.
# A stand-in for the import helper, run by the supervision tests.
add_executable(gelvora_fake_mesher ${CMAKE_CURRENT_LIST_DIR}/FakeMesher.cpp)
target_link_libraries(gelvora_fake_mesher PRIVATE gelvora_mesherpipe)
gelvora_target_defaults(gelvora_fake_mesher)

add_executable(gelvora_import_tests
  ${CMAKE_CURRENT_LIST_DIR}/BodyBuilderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImportRunnerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImportStabilityTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IsolatedReadTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SurfaceImportTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VolumeReadersTest.cpp)
target_include_directories(gelvora_import_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/tests/tools)
target_link_libraries(gelvora_import_tests PRIVATE gelvora_import gelvora_simrunner GTest::gtest_main)
target_compile_definitions(gelvora_import_tests PRIVATE
  GELVORA_IMPORT_SAMPLES="${PROJECT_SOURCE_DIR}/data/import/"
  GELVORA_SOURCE_DATA_DIR="${PROJECT_SOURCE_DIR}/data"
  GELVORA_FAKE_MESHER="$<TARGET_FILE:gelvora_fake_mesher>")
add_dependencies(gelvora_import_tests gelvora_fake_mesher)
gelvora_target_defaults(gelvora_import_tests)
gtest_discover_tests(gelvora_import_tests DISCOVERY_TIMEOUT 60)
