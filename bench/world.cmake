# A world of 20 bodies against one body of the same node count, per pass.
add_executable(gelvora_world_bench ${CMAKE_CURRENT_LIST_DIR}/world_bench.cpp)
target_link_libraries(gelvora_world_bench PRIVATE gelvora_session benchmark::benchmark)
gelvora_target_defaults(gelvora_world_bench)
