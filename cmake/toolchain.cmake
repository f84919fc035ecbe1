# Compiler flags that hold for the whole tree.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE})
endif()
find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()

# Seeded results must not change with the optimiser: no fused multiply-add, wrapping signed sums.
add_compile_options(-ffp-contract=off -fwrapv -fno-fast-math)
add_compile_options(-Wall -Wextra -Werror -Wno-unused-parameter -Wno-missing-field-initializers)
# libstdc++ 12's std::stable_sort calls its own deprecated get_temporary_buffer, which clang 19
# reports; the game needs stable sorts, so deprecation warnings are off.
add_compile_options(-Wno-deprecated-declarations)
# A bad index is an exception or an abort, never undefined behaviour, in release builds too.
add_compile_definitions(_GLIBCXX_ASSERTIONS)
if(CCACHE)
    add_compile_options(-Xclang -fno-pch-timestamp)
endif()
if(DEADACRE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
    # The sanitizers still see every fault at -O1, and the play scripts run about three times faster
    # than at -O0; -fno-optimize-sibling-calls keeps every frame in the sanitizers' stack traces.
    add_compile_options(-O1 -fno-optimize-sibling-calls)
endif()
if(CMAKE_BUILD_TYPE STREQUAL "Release")
    add_compile_options(-O2)
endif()
