# Builds the German locale that the locale tests fall back on, into -DDIR=folder. A machine
# without localedef or the locale sources only makes those tests skip, so neither fails here.
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
find_program(LOCALEDEF localedef)
if(NOT LOCALEDEF)
  message(STATUS "no localedef; the locale tests use what the system has")
  return()
endif()
execute_process(COMMAND ${LOCALEDEF} -i de_DE -f UTF-8 ${DIR}/de_DE.UTF-8
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
if(NOT result EQUAL 0)
  message(STATUS "localedef failed (${result}); the locale tests use what the system has")
endif()
