// The program's version block, in the section ".moxs_version" of the program file.

#include <array>

#include "viewer/window/VersionBlock.h"

__attribute__((used, section(".moxs_version"))) static constexpr auto kVersionBlock =
    std::to_array(kProgramVersionBlock);
