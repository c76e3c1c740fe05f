# Runs the game twice on the same script, seed and data in fresh folders and compares the scene
# dumps byte for byte: every random draw goes through the seeded source and every timing through
# the manual clock, so two runs must agree. Invoked by CTest with -D TUFFLE, DATA, SCRIPT, WORK.
foreach(run 1 2)
  set(dir ${WORK}/run${run})
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  execute_process(COMMAND ${TUFFLE} --headless --quiet --user ${dir}/user --data ${DATA} --level 2 --seed 7
                          --script ${SCRIPT}
                  WORKING_DIRECTORY ${dir} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "run ${run} of ${SCRIPT} failed with ${rc}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/run1/scene.json ${WORK}/run2/scene.json
                RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "two runs with seed 7 left different scenes: compare ${WORK}/run1/scene.json and run2")
endif()
file(SIZE ${WORK}/run1/scene.json size)
message(STATUS "two runs agree (${size} bytes of scene state)")
