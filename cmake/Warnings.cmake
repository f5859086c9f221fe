# Floating point that does not depend on compiler flags: no contraction into
# FMA anywhere (third-party test and benchmark mains included), never fast-math.
add_compile_options(-ffp-contract=off -fno-fast-math)

# gelvora_target_defaults(<target>): the warning set of the project's own targets, as errors
# with GELVORA_WERROR (cmake --compile-no-warning-as-error lifts that for one build).
function(gelvora_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(GELVORA_WERROR)
    set_target_properties(${target} PROPERTIES COMPILE_WARNING_AS_ERROR ON)
  endif()
endfunction()
