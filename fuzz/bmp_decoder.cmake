# BMP decoder fuzzer; seeds in fuzz/corpus/bmp_decoder. The decoder sources are
# compiled into the target so that they carry the coverage instrumentation and
# the sanitizers.
add_executable(fuzz_bmp_decoder
  ${CMAKE_CURRENT_LIST_DIR}/bmp_decoder.cpp
  ${PROJECT_SOURCE_DIR}/meshfile/BmpDecoder.cpp
  ${PROJECT_SOURCE_DIR}/meshfile/BmpRle.cpp)
target_include_directories(fuzz_bmp_decoder PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_options(fuzz_bmp_decoder PRIVATE
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
target_link_options(fuzz_bmp_decoder PRIVATE -fsanitize=fuzzer,address,undefined)
gelvora_target_defaults(fuzz_bmp_decoder)
