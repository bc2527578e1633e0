/*
 * Prints through a fixed format, so percent signs in messages stay literal.
 */
#include "program/say.h"

#include <cstdio>

namespace drift {

void say(const std::string& message) {
    std::fprintf(stderr, "driftblock: %s\n", message.c_str());
}

}  // namespace drift
