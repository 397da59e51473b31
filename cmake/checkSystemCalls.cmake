# Run by the layers.onlyThePlatformCallsTheSystem test: no source outside
# src/platform includes a system header or starts a process itself; the
# platform layer's functions are the way to the operating system. Nor does
# it read errno or its message: the platform function that failed says why
# (platform::SystemError), since errno may be another call's by then.
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h)
set(found "")
foreach(source ${sources})
  if(source MATCHES "^src/platform/")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "#include <(unistd|fcntl|signal|termios|dirent|poll|spawn|pwd|grp)\\.h>"
       OR line MATCHES "#include <(sys/|filesystem>)"
       OR line MATCHES "std::filesystem"
       OR line MATCHES "#include <(cerrno|errno\\.h)>"
       OR line MATCHES "(^|[^A-Za-z0-9_])(errno|strerror|strerror_r|perror)([^A-Za-z0-9_]|$)"
       OR line MATCHES "(^|[^A-Za-z0-9_:.>])(fork|vfork|execv|execvp|execve|execl|execlp|waitpid|posix_spawnp?)[ ]*\\(")
      string(APPEND found "\n  ${source}:${number}: ${line}")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "the operating system called outside src/platform:${found}")
endif()
