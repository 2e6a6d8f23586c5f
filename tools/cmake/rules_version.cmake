# The rules version of replays: a digest over every source of the runtime and
# the game (src/core, src/game), which decide how a run unfolds from its seed
# and its input. The words shown in the player's language (game/words) decide
# nothing and stay out, so that new wording keeps earlier replays playable.
# Run as a script by the build:
#   cmake -DSRC=<src folder> -DOUT=<file.cpp> -P rules_version.cmake
# Writes OUT only when its text changes, so that nothing rebuilds needlessly.
file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/core/*.cpp ${SRC}/core/*.hpp
     ${SRC}/game/*.cpp ${SRC}/game/*.hpp)
list(FILTER files EXCLUDE REGEX "^game/words/")
list(SORT files)
set(listing "")
foreach(f IN LISTS files)
  file(SHA256 ${SRC}/${f} sum)
  string(APPEND listing "${f} ${sum}\n")
endforeach()
string(SHA256 digest "${listing}")
string(SUBSTRING ${digest} 0 16 version)
set(text "// Written by tools/cmake/rules_version.cmake: the digest of src/core and src/game.
#include \"game/replay/rules.hpp\"

namespace vimbo::game::replay {
const char* rules_version() { return \"${version}\"; }
}  // namespace vimbo::game::replay
")
set(old "")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
