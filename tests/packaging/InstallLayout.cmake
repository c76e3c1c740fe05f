# Installs the build BUILD into WORK/root with the prefix /usr (as a package build would, through
# DESTDIR), checks that the program, the desktop entry, the icon and the pack are where a desktop
# looks for them, and runs the installed program from WORK with no --data: it must find the
# installed pack by itself, and with the pack taken away it must stop with the reason.
# The pack component ships the demo pack; a build without it (the default build makes only the
# tiny pack) installs the program and puts the tiny pack in the pack's place.
cmake_minimum_required(VERSION 3.25)
set(root ${WORK}/root)
set(prefix ${root}/usr)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "failed (${code}): ${ARGN}\n${out}\n${err}")
  endif()
endfunction()

run(${CMAKE_COMMAND} -E env DESTDIR=${root} ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr --component game)
if(EXISTS ${BUILD}/data/demo/AssetBundles/Android/_manifestTotalInfo.json)
  run(${CMAKE_COMMAND} -E env DESTDIR=${root} ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr --component pack)
  message(STATUS "installed the demo pack")
else()
  file(COPY ${BUILD}/data/tiny/ DESTINATION ${prefix}/share/tuffle/data)
  message(STATUS "no demo pack in this build: the tiny pack stands in for it")
endif()

foreach(file bin/tuffle share/applications/tuffle.desktop share/icons/hicolor/scalable/apps/tuffle.svg
             share/tuffle/data/AssetBundles/Android/_manifestTotalInfo.json
             share/tuffle/data/JsonData/Android/tables)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${prefix}/${file}")
  endif()
endforeach()

# The desktop entry starts the program by its installed name and shows the installed icon.
file(STRINGS ${prefix}/share/applications/tuffle.desktop entry)
foreach(line "[Desktop Entry]" "Type=Application" "Exec=tuffle" "Icon=tuffle" "Categories=Game;LogicGame;")
  list(FIND entry "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the desktop entry has no line \"${line}\"")
  endif()
endforeach()
find_program(validate desktop-file-validate)
if(validate)
  run(${validate} ${prefix}/share/applications/tuffle.desktop)
endif()

# Run from WORK, so that nothing beside the working folder can stand in for the pack.
execute_process(COMMAND ${prefix}/bin/tuffle --headless --quiet --user ${WORK}/user --seed 2 --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the installed game did not reach the lobby (${code}):\n${out}\n${err}")
endif()

file(RENAME ${prefix}/share/tuffle/data ${prefix}/share/tuffle/data.away)
execute_process(COMMAND ${prefix}/bin/tuffle --headless --quiet --user ${WORK}/user2 --level 1
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 1 OR NOT err MATCHES "the game cannot start")
  message(FATAL_ERROR "without its pack the installed game must stop with the reason (${code}):\n${out}\n${err}")
endif()

file(REMOVE_RECURSE ${WORK})
