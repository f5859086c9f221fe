# Display-list rebuild and frame render of large lattices; needs an X display
# (xvfb-run -a -s "-screen 0 1024x768x24" build/bench/gelvora_render_bench).
if(TARGET gelvora_render)
  add_executable(gelvora_render_bench ${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp)
  target_link_libraries(gelvora_render_bench PRIVATE gelvora_render benchmark::benchmark)
  gelvora_target_defaults(gelvora_render_bench)
endif()
