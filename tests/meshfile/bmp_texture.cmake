# A mesh loading its surface texture through the graphics seam.
add_executable(bmp_texture_test
  ${CMAKE_CURRENT_LIST_DIR}/BmpBuilder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextureTest.cpp)
target_link_libraries(bmp_texture_test PRIVATE gelvora_meshfile GTest::gtest_main)
gelvora_target_defaults(bmp_texture_test)
gtest_discover_tests(bmp_texture_test)
