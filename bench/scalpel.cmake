# The scalpel's cut as the window makes it (projection, lock, removal) and the passes around it.
# It projects with the window's node picking, so it is built with the window.
if(TARGET gelvora_render_logic)
  add_executable(gelvora_scalpel_bench ${CMAKE_CURRENT_LIST_DIR}/scalpel_bench.cpp)
  target_link_libraries(gelvora_scalpel_bench PRIVATE gelvora_session gelvora_render_logic
                        benchmark::benchmark)
  gelvora_target_defaults(gelvora_scalpel_bench)
endif()
