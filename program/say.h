#pragma once
#include <string>

namespace drift {

/// Says a message of the program's own on standard error, as "driftblock: MESSAGE". Everything
/// below the program that does not stop the game comes here too (the warning sink).
void say(const std::string& message);

}  // namespace drift
