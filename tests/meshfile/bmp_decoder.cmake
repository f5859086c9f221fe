# BMP decoding from memory and from files.
add_executable(bmp_decoder_test
  ${CMAKE_CURRENT_LIST_DIR}/BmpBuilder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BmpDecoderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BmpFileTest.cpp)
target_link_libraries(bmp_decoder_test PRIVATE gelvora_bmp GTest::gtest_main)
target_compile_definitions(bmp_decoder_test PRIVATE GELVORA_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
gelvora_target_defaults(bmp_decoder_test)
gtest_discover_tests(bmp_decoder_test)
