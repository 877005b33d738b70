# Run by CTest as it starts: adds one test per suite of a test program, or one per case for the suites
# named in case_suites, listing the suites anew when the program is newer than the last list. Costs are
# the case counts, so the longest suites start first.
# In: program, name, emulator, source_dir, case_suites, display_suites, display_session, pro_tools_tests,
# limited_suites, settings (the file that set these), suites (the list's file).
if(NOT EXISTS "${program}")
  add_test("${name}_NOT_BUILT" "${name}_NOT_BUILT")
  return()
endif()
macro(corvane_test_entry test filter cost)
  # A suite that drives the display with real input has one of its own: other programs' windows
  # would take its clicks.
  set(command "[==[${emulator}]==]")
  list(FIND display_suites "${suite}" own_display)
  if(own_display GREATER -1)
    set(command "[==[${display_session}]==] ${command}")
  endif()
  # A test that starts a program named "Pro Tools" would show it to another's status watch.
  set(lock "")
  list(FIND pro_tools_tests "${test}" starts_pro_tools)
  if(starts_pro_tools GREATER -1)
    set(lock " RESOURCE_LOCK pro-tools-process")
  endif()
  # A suite whose work must end in time fails when it does not.
  set(timeout 600)
  list(FIND limited_suites "${suite}" limited)
  if(limited GREATER -1)
    set(timeout 60)
  endif()
  string(APPEND content "add_test([==[${name}.${test}]==] ${command} [==[${program}]==] "
                        "[==[--gtest_filter=${filter}]==])\n"
                        "set_tests_properties([==[${name}.${test}]==] PROPERTIES COST ${cost} TIMEOUT ${timeout} "
                        "ENVIRONMENT [==[CORVANE_SOURCE_DIR=${source_dir}]==]${lock})\n")
endmacro()

if(NOT EXISTS "${suites}" OR "${program}" IS_NEWER_THAN "${suites}" OR "${settings}" IS_NEWER_THAN "${suites}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${suites}")
  execute_process(COMMAND "${emulator}" "${program}" --gtest_list_tests
                  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 120)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${program} failed (${result}):\n${listing}\n${errors}")
  endif()
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(content "")
  set(suite "")
  set(cases "")
  foreach(line IN LISTS lines ITEMS "END.")
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      if(NOT suite STREQUAL "")
        list(LENGTH cases count)
        list(FIND case_suites "${suite}" listed)
        if(listed GREATER -1)
          foreach(case IN LISTS cases)
            corvane_test_entry("${suite}.${case}" "${suite}.${case}" 1)
          endforeach()
        else()
          corvane_test_entry("${suite}" "${suite}.*" ${count})
        endif()
      endif()
      set(suite "${CMAKE_MATCH_1}")
      set(cases "")
    elseif(line MATCHES "^  ([^ ]+)")
      list(APPEND cases "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  file(WRITE "${suites}" "${content}")
endif()
include("${suites}")
