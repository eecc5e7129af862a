#pragma once

#include <stdexcept>
#include <string>

namespace tools {

// A problem in an asset source file. The message already names the file and the place inside it,
// so the tools print it as is and stop the build.
class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace tools
