# Not a test: a window with the default lattice for trying the mouse by hand.
add_executable(gelvora_view_demo ${CMAKE_CURRENT_LIST_DIR}/view_demo.cpp)
target_link_libraries(gelvora_view_demo PRIVATE gelvora_render)
gelvora_target_defaults(gelvora_view_demo)
