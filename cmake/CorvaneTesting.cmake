find_package(GTest REQUIRED)

# The suites of program <name> that <list> names as "<name>.<suite>".
function(corvane_suites_of name list out)
  set(suites "")
  foreach(entry IN LISTS ${list})
    if(entry MATCHES "^${name}\\.(.+)$")
      list(APPEND suites "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out} "${suites}" PARENT_SCOPE)
endfunction()

# corvane_add_test(<name> SOURCES <files…> LIBRARIES <targets…>)
# Each test suite of the program runs as one CTest test: its cases share one process, and so one start
# of GNUstep, each case with a home folder of its own. The suites named "<name>.<suite>" in
# CORVANE_PROCESS_PER_CASE run a process per case instead, and those in CORVANE_OWN_DISPLAY under an X
# display of their own. Those named in CORVANE_STARTS_PRO_TOOLS (a suite, or a suite's case run in a
# process of its own) take one lock in turn. The suites are read from the built program when CTest starts.
function(corvane_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gmock)
  corvane_suites_of(${name} CORVANE_PROCESS_PER_CASE case_suites)
  corvane_suites_of(${name} CORVANE_OWN_DISPLAY display_suites)
  corvane_suites_of(${name} CORVANE_STARTS_PRO_TOOLS pro_tools_tests)
  corvane_suites_of(${name} CORVANE_TIME_LIMITED limited_suites)
  set(include "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake")
  file(WRITE "${include}.in" "\
set(program [==[$<TARGET_FILE:${name}>]==])
set(name [==[${name}]==])
set(emulator [==[${CMAKE_SOURCE_DIR}/tests/harness/isolated]==])
set(source_dir [==[${CMAKE_SOURCE_DIR}]==])
set(case_suites [==[${case_suites}]==])
set(display_suites [==[${display_suites}]==])
set(pro_tools_tests [==[${pro_tools_tests}]==])
set(limited_suites [==[${limited_suites}]==])
set(display_session [==[${CMAKE_SOURCE_DIR}/scripts/xvfb-session]==])
set(suites [==[${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake]==])
set(settings [==[${include}]==])
include([==[${CMAKE_SOURCE_DIR}/cmake/CorvaneSuites.cmake]==])
")
  # Written only when it changes, so that the suites are listed anew only then.
  file(GENERATE OUTPUT "${include}" INPUT "${include}.in")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include}")
endfunction()
