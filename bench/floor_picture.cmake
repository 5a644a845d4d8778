# Draws the window's first page and the start-up floor's into ACTUAL and compares them pixel for pixel:
# the floor is only a fair measure while it shows what the window shows.
file(REMOVE_RECURSE ${ACTUAL})
foreach(side window floor)
  if(side STREQUAL "window")
    execute_process(COMMAND ${RENDER} ${ACTUAL}/window RESULT_VARIABLE drawn)
  else()
    execute_process(COMMAND ${FLOOR} picture ${ACTUAL}/floor RESULT_VARIABLE drawn)
  endif()
  if(NOT drawn EQUAL 0)
    message(FATAL_ERROR "drawing the ${side} failed: ${drawn}")
  endif()
endforeach()
execute_process(COMMAND ${COMPARE} ${ACTUAL}/floor ${ACTUAL}/window RESULT_VARIABLE same OUTPUT_VARIABLE said
                ERROR_VARIABLE said)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "the floor no longer looks like the window:\n${said}pictures in ${ACTUAL}")
endif()
