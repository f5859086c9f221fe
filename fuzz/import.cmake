# Import fuzzers: volume meshes (Gmsh, VTK, TetGen) and surfaces (Assimp),
# seeds in fuzz/corpus/import_volume and fuzz/corpus/import_surface. The
# project's sources they read through are compiled into each target, so that
# they carry the coverage instrumentation and the sanitizers; Assimp and Gmsh
# are linked as the system has them.
find_package(assimp REQUIRED)
find_library(GMSH_LIBRARY gmsh REQUIRED)
set(fuzz_import_sources)
foreach(library gelvora_numerics gelvora_network gelvora_bmp gelvora_import)
  if(TARGET ${library})
    get_target_property(library_dir ${library} SOURCE_DIR)
    get_target_property(library_sources ${library} SOURCES)
    foreach(source ${library_sources})
      if(IS_ABSOLUTE ${source})
        list(APPEND fuzz_import_sources ${source})
      else()
        list(APPEND fuzz_import_sources ${library_dir}/${source})
      endif()
    endforeach()
  endif()
endforeach()
find_package(Threads REQUIRED)
foreach(target import_volume import_surface)
  add_executable(fuzz_${target} ${CMAKE_CURRENT_LIST_DIR}/${target}.cpp ${fuzz_import_sources})
  target_include_directories(fuzz_${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(fuzz_${target} PRIVATE assimp::assimp ${GMSH_LIBRARY} Threads::Threads)
  target_compile_options(fuzz_${target} PRIVATE
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  gelvora_target_defaults(fuzz_${target})
endforeach()
