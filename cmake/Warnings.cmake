# gelvora_target_defaults(<target>): warnings, and floating point that does not
# depend on compiler flags (no contraction into FMA, never fast-math).
function(gelvora_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math)
endfunction()

# Flags for every target, including third-party test mains.
add_compile_options(-ffp-contract=off)
