# Runs programs on special files as a player's files could be: a FIFO that
# nobody writes, a folder, and devices that never end or cannot be written.
# Each program must finish by itself within TIMEOUT seconds with the exit
# code EXPECT: a reader that waits on the FIFO or reads /dev/zero for ever
# is stopped and reported.
#
#   cmake -DWORK=<folder> -DEXPECT=<code> -DTIMEOUT=<seconds>
#         -DCOMMANDS=<exe|arg|arg;exe|arg...> -P special_files.cmake
# Each command gets one special path appended.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/folder)
execute_process(COMMAND mkfifo ${WORK}/fifo RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "cannot make a FIFO in ${WORK}")
endif()
set(paths ${WORK}/fifo ${WORK}/folder /dev/zero /dev/null /dev/full)
set(failures "")
foreach(command ${COMMANDS})
  string(REPLACE "|" ";" argv "${command}")
  foreach(path ${paths})
    execute_process(COMMAND ${argv} ${path} TIMEOUT ${TIMEOUT} RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
    if(NOT "${result}" STREQUAL "${EXPECT}")
      list(APPEND failures "${argv} ${path}: ${result}")
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE ${WORK})
if(failures)
  string(REPLACE ";" "\n  " text "${failures}")
  message(FATAL_ERROR "did not end as expected (exit code ${EXPECT}):\n  ${text}")
endif()
