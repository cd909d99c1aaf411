include(GoogleTest)

# Registers a GoogleTest binary: under Wine, where every process start costs seconds, as one test
# with the whole binary's time-out; natively, one test per case with a time-out each.
function(tizmo_add_gtest target wine_timeout case_timeout)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES TIMEOUT ${wine_timeout})
  else()
    gtest_discover_tests(${target} PROPERTIES TIMEOUT ${case_timeout})
  endif()
endfunction()
