# The elastic material: per-step time against the spring step, and the
# cantilever and stretch ratios of the formulation.
add_executable(gelvora_fem_bench ${CMAKE_CURRENT_LIST_DIR}/fem_bench.cpp)
target_link_libraries(gelvora_fem_bench PRIVATE gelvora_import benchmark::benchmark)
gelvora_target_defaults(gelvora_fem_bench)

add_executable(gelvora_fem_accuracy ${CMAKE_CURRENT_LIST_DIR}/fem_accuracy.cpp)
target_link_libraries(gelvora_fem_accuracy PRIVATE gelvora_import)
gelvora_target_defaults(gelvora_fem_accuracy)
