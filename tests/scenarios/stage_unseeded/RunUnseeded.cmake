# A launch without --seed draws anew and logs its seed; the logged seed replays the launch.
# Two unseeded runs must log different seeds (a fixed seed would log the same one), and a run
# given the first run's seed must leave the first run's scene, byte for byte. Invoked by CTest
# with -D TUFFLE, DATA, SCRIPT, WORK.
function(run_game name)
  set(dir ${WORK}/${name})
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  execute_process(COMMAND ${TUFFLE} --headless --quiet --user ${dir}/user --data ${DATA} --level 2 ${ARGN}
                          --script ${SCRIPT}
                  WORKING_DIRECTORY ${dir} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "run ${name} of ${SCRIPT} failed with ${rc}")
  endif()
  file(STRINGS ${dir}/user/tuffle.log lines REGEX "seed [0-9]+")
  if(NOT lines)
    message(FATAL_ERROR "run ${name} logged no \"seed N\" line (see ${dir}/user/tuffle.log)")
  endif()
  list(GET lines 0 line)
  string(REGEX MATCH "seed ([0-9]+)" _ "${line}")
  set(seed_${name} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

run_game(first)
run_game(second)
if(seed_first STREQUAL seed_second)
  message(FATAL_ERROR "two launches without --seed both used seed ${seed_first}")
endif()
run_game(replay --seed ${seed_first})
if(NOT seed_replay STREQUAL seed_first)
  message(FATAL_ERROR "the replay logged seed ${seed_replay}, not the ${seed_first} it was given")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/first/scene.json ${WORK}/replay/scene.json
                RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "--seed ${seed_first} did not replay the unseeded run: compare ${WORK}/first/scene.json and replay")
endif()
message(STATUS "seeds ${seed_first} and ${seed_second} differ; --seed ${seed_first} replays the first run")
