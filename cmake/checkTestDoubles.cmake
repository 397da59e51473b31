# Run by the layers.noTestDoublesInTheProduct test: the platform's test
# doubles live in tests/support/ and no source of the product names them,
# so a program can never be built with one in it.
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h)
set(found "")
foreach(source ${sources})
  file(STRINGS ${SOURCE_DIR}/${source} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "(^|[^A-Za-z0-9_])(TestDos|ScriptedKeyboard|TestClock|TestPrinterPort|KilledByTest|KeyScriptExhausted)([^A-Za-z0-9_]|$)"
       OR line MATCHES "#include \"support/")
      string(APPEND found "\n  ${source}:${number}: ${line}")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "a test double named in the product:${found}")
endif()
