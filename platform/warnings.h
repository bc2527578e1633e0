#pragma once
#include <functional>
#include <string>

namespace drift {

/// The one way code below the program reports a problem that does not stop it (a file that cannot
/// be saved, a settings file left out, no sound card): nothing else prints. The program chooses
/// where warnings go; until it does they go to standard error, one line each, after "driftblock: ".
void warn(const std::string& message);

/// Sends every later warning to `sink`; an empty function restores standard error. Returns the
/// sink it replaces, so a test can put it back.
std::function<void(const std::string&)> setWarningSink(std::function<void(const std::string&)> sink);

}  // namespace drift
