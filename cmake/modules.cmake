# The libraries below each need these; an object library's objects reach only the programs that
# name it, so a program names the whole chain.
set(deadacre_chain_engine engine)
set(deadacre_chain_platform platform engine)
set(deadacre_chain_rules rules engine)
set(deadacre_chain_game view rules engine)
set(deadacre_chain_app app view rules platform engine)

function(deadacre_link target library)
    target_link_libraries(${target} PRIVATE ${deadacre_chain_${library}})
endfunction()

# A test program for one library, from the test files below the given folders; ctest lists
# each test on its own.
function(deadacre_tests name)
    cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
    set(sources)
    foreach(dir ${ARG_DIRS})
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    add_dependencies(deadacre-tests ${name})
    deadacre_link(${name} ${ARG_DEPS})
    target_link_libraries(${name} PRIVATE test_support)
    target_precompile_headers(${name} REUSE_FROM test_support)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "DEADACRE_CONTENT=${PROJECT_SOURCE_DIR}/content")
    # (Discovered tests take one variable here; test_main.cpp chooses the offscreen drivers.)
endfunction()
