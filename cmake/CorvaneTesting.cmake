find_package(GTest REQUIRED)

# corvane_add_test(<name> SOURCES <files…> LIBRARIES <targets…>)
# Each test suite of the program runs as one CTest test: its cases share one process, and so one start
# of GNUstep, each case with a home folder of its own. The suites named "<name>.<suite>" in
# CORVANE_PROCESS_PER_CASE run a process per case instead. The suites are read from the built program
# when CTest starts.
function(corvane_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gmock)
  set(case_suites "")
  foreach(entry IN LISTS CORVANE_PROCESS_PER_CASE)
    if(entry MATCHES "^${name}\\.(.+)$")
      list(APPEND case_suites "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(include "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake")
  file(WRITE "${include}.in" "\
set(program [==[$<TARGET_FILE:${name}>]==])
set(name [==[${name}]==])
set(emulator [==[${CMAKE_SOURCE_DIR}/tests/harness/isolated]==])
set(source_dir [==[${CMAKE_SOURCE_DIR}]==])
set(case_suites [==[${case_suites}]==])
set(suites [==[${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake]==])
set(settings [==[${include}]==])
include([==[${CMAKE_SOURCE_DIR}/cmake/CorvaneSuites.cmake]==])
")
  # Written only when it changes, so that the suites are listed anew only then.
  file(GENERATE OUTPUT "${include}" INPUT "${include}.in")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include}")
endfunction()
