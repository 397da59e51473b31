# Run by the layer checks: GOOD must build (so the probe set-up is sound) and
# BAD must fail for the reason tested, the header not being found. A probe of
# another rule names the word its failure must hold in EXPECT and what a
# build of BAD would mean in BROKEN.
if(NOT DEFINED EXPECT)
  set(EXPECT "${HEADER}")
endif()
if(NOT DEFINED BROKEN)
  set(BROKEN "a lower layer can include ${HEADER}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${GOOD}
                RESULT_VARIABLE goodResult OUTPUT_VARIABLE goodOut ERROR_VARIABLE goodOut)
if(NOT goodResult EQUAL 0)
  message(FATAL_ERROR "the allowed include of ${GOOD} does not compile:\n${goodOut}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${BAD}
                RESULT_VARIABLE badResult OUTPUT_VARIABLE badOut ERROR_VARIABLE badOut)
if(badResult EQUAL 0)
  message(FATAL_ERROR "${BAD} compiled: ${BROKEN}")
endif()
string(FIND "${badOut}" "${EXPECT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${BAD} failed, but not on ${EXPECT}:\n${badOut}")
endif()
if(DEFINED HEADER)
  message(STATUS "${HEADER} is out of reach, as it should be")
else()
  message(STATUS "${BAD} is refused, as it should be")
endif()
