#pragma once

#include "common/SourceError.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Runs action and checks that it throws a SourceError whose message contains every fragment
// (typically the file, the path inside it and the gist of the problem).
template <typename Action> void ExpectSourceError(Action action, const std::vector<std::string>& fragments) {
    try {
        action();
        ADD_FAILURE() << "expected a SourceError";
    } catch (const tools::SourceError& error) {
        std::string message = error.what();
        for (const std::string& fragment : fragments) {
            EXPECT_NE(message.find(fragment), std::string::npos)
                << "\"" << fragment << "\" missing from: " << message;
        }
    }
}
