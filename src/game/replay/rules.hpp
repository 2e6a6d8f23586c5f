// The rules version of this build: a digest of the runtime's and the game's
// sources, written by the build (tools/build/rules_version.cmake). Two builds
// of the same version play every run alike from its seed and its input.
#pragma once

namespace vimbo::game::replay {

const char* rules_version();

}  // namespace vimbo::game::replay
