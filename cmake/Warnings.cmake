# Floating point that does not depend on compiler flags: no contraction into
# FMA anywhere (third-party test and benchmark mains included), never fast-math.
add_compile_options(-ffp-contract=off -fno-fast-math)

# gelvora_target_defaults(<target>): the warning set of the project's own targets.
function(gelvora_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()
