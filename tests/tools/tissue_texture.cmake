# The committed tissue texture is what its generator writes, byte for byte.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
add_test(NAME tissue_texture_generate
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/make_tissue_texture.py
          ${CMAKE_CURRENT_BINARY_DIR}/tissue.bmp)
set_tests_properties(tissue_texture_generate PROPERTIES FIXTURES_SETUP tissue_texture)
add_test(NAME tissue_texture_matches_committed
  COMMAND ${CMAKE_COMMAND} -E compare_files
          ${CMAKE_CURRENT_BINARY_DIR}/tissue.bmp ${PROJECT_SOURCE_DIR}/data/tissue.bmp)
set_tests_properties(tissue_texture_matches_committed PROPERTIES FIXTURES_REQUIRED tissue_texture)
