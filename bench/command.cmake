# The per-pass cost of the session's command queue, empty and with one command a pass.
add_executable(gelvora_command_bench ${CMAKE_CURRENT_LIST_DIR}/command_bench.cpp)
target_link_libraries(gelvora_command_bench PRIVATE gelvora_session benchmark::benchmark)
gelvora_target_defaults(gelvora_command_bench)
