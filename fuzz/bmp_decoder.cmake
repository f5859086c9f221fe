# BMP decoder fuzzer. The decoder sources are compiled into the target so that
# they carry the fuzzer's coverage instrumentation and the sanitizers.
add_executable(bmp_decoder_fuzz
  ${CMAKE_CURRENT_LIST_DIR}/bmp_decoder.cpp
  ${PROJECT_SOURCE_DIR}/meshfile/BmpDecoder.cpp
  ${PROJECT_SOURCE_DIR}/meshfile/BmpRle.cpp)
target_include_directories(bmp_decoder_fuzz PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_options(bmp_decoder_fuzz PRIVATE
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
target_link_options(bmp_decoder_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
gelvora_target_defaults(bmp_decoder_fuzz)
