#pragma once
// A started ResourceManager with its log captured, stopped after each test so
// no sprite or label leaks into the next.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/LogManager.h"
#include "engine/resources/ResourceManager.h"
#include "support/LogCapture.h"
#include "support/TempFile.h"

namespace zv::test {

// Whether the log holds these messages one after another; if not, shows the log.
inline ::testing::AssertionResult logHasRun(const LogCapture& log,
                                            const std::vector<std::string>& run) {
    const std::vector<std::string> messages = log.messages();
    if (std::search(messages.begin(), messages.end(), run.begin(), run.end()) != messages.end())
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "log was:\n";
    for (const std::string& message : messages)
        failure << "  [" << message << "]\n";
    return failure;
}

class ResourceTest : public ::testing::Test {
  protected:
    void SetUp() override { rm.startUp(); }
    void TearDown() override { rm.shutDown(); }

    // Loads text as a sprite file under label; the log then holds only this load.
    int loadText(const std::string& contents, const std::string& label = "sprite") {
        TempFile file(contents);
        log.clear();
        return rm.loadSprite(file.path(), label);
    }

    LogCapture log{1};
    ResourceManager& rm = ResourceManager::getInstance();
};

} // namespace zv::test
