# Run by install.shareIsPutBack after the install tests: a folder they moved
# aside (FROM) goes back to its place (TO), should a killed test have left it.
if(EXISTS ${FROM} AND NOT EXISTS ${TO})
  file(RENAME ${FROM} ${TO})
  message(STATUS "put ${TO} back")
endif()
if(NOT EXISTS ${TO})
  message(FATAL_ERROR "${TO} is missing")
endif()
