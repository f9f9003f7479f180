# Builds the locales the tests fall back on, into -DDIR=folder: German for the tests that
# number texts ignore the process locale, and Japanese, English and German for the language
# tests. A machine without localedef or the locale sources only makes the locale tests skip or
# use what the system has, so neither fails here.
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
find_program(LOCALEDEF localedef)
if(NOT LOCALEDEF)
  message(STATUS "no localedef; the locale tests use what the system has")
  return()
endif()
foreach(locale de_DE ja_JP en_US)
  execute_process(COMMAND ${LOCALEDEF} -i ${locale} -f UTF-8 ${DIR}/${locale}.UTF-8
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if(NOT result EQUAL 0)
    message(STATUS "localedef ${locale} failed (${result}); the locale tests use what the system has")
  endif()
endforeach()
