# BMP decoding from memory and from files.
add_executable(bmp_decoder_test
  ${CMAKE_CURRENT_LIST_DIR}/BmpBuilder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BmpDecoderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BmpFileTest.cpp)
target_link_libraries(bmp_decoder_test PRIVATE gelvora_bmp GTest::gtest_main)
gelvora_target_defaults(bmp_decoder_test)
gtest_discover_tests(bmp_decoder_test)
