# BMP decoder fuzzer; seeds in fuzz/corpus/bmp_decoder.
gelvora_add_fuzzer(fuzz_bmp_decoder
  FILES ${CMAKE_CURRENT_LIST_DIR}/bmp_decoder.cpp ${PROJECT_SOURCE_DIR}/meshfile/BmpDecoder.cpp
        ${PROJECT_SOURCE_DIR}/meshfile/BmpRle.cpp)
