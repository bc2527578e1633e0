#pragma once
#include <stdexcept>
#include <string>

namespace drift {

/// The one error the parsers throw (input scripts, level folders, settings): the message already
/// names the file and, where there is one, the line, so the program's edge prints it as it is.
class ParseError : public std::runtime_error {
public:
    explicit ParseError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace drift
