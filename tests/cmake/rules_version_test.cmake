# The rules version changes with what decides a run and stays with what does
# not: a copy of src is digested, then changed here and there.
#   cmake -DSRC=<src folder> -DWORK=<scratch folder> -P rules_version_test.cmake
set(script ${CMAKE_CURRENT_LIST_DIR}/../../tools/cmake/rules_version.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${SRC}/core ${SRC}/game DESTINATION ${WORK}/src)

function(version_of out)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${WORK}/src -DOUT=${WORK}/v.cpp -P ${script}
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "rules_version.cmake failed")
  endif()
  file(READ ${WORK}/v.cpp text)
  string(REGEX MATCH "return \"([0-9a-f]+)\"" _ "${text}")
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

function(expect what before after same)
  if(same AND NOT before STREQUAL after)
    message(FATAL_ERROR "${what} changed the rules version (${before} -> ${after})")
  elseif(NOT same AND before STREQUAL after)
    message(FATAL_ERROR "${what} left the rules version as it was (${before})")
  endif()
endfunction()

version_of(first)
file(APPEND ${WORK}/src/game/words/table.cpp "\n// a new wording\n")
version_of(reworded)
expect("a change of wording" ${first} ${reworded} TRUE)
file(APPEND ${WORK}/src/game/game.hpp "\n// a change of the game\n")
version_of(game_changed)
expect("a change of the game" ${reworded} ${game_changed} FALSE)
file(APPEND ${WORK}/src/core/canvas.hpp "\n// a change of the runtime\n")
version_of(core_changed)
expect("a change of the runtime" ${game_changed} ${core_changed} FALSE)
file(REMOVE_RECURSE ${WORK})
