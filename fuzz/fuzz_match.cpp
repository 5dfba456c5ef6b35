// Arbitrary bytes into the key-value reader: it must never crash, never
// answer with white space, and must give the same answer from its kept table.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/LogManager.h"
#include "engine/text/match.h"

namespace {

const char* const WHITE_SPACE = " \t\n\v\f\r";

bool isWhiteSpace(char c) {
    return c != '\0' && std::strchr(WHITE_SPACE, c);
}

bool hasWhiteSpace(const std::string& text) {
    return text.find_first_of(WHITE_SPACE) != std::string::npos;
}

std::string withoutWhiteSpace(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), isWhiteSpace), text.end());
    return text;
}

// The key of the element holding the first colon: a key that is often there.
std::string likelyKey(const std::string& input) {
    const std::string head = withoutWhiteSpace(input.substr(0, input.find(':')));
    const std::size_t comma = head.rfind(',');
    return comma == std::string::npos ? head : head.substr(comma + 1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Trace every step, so odd bytes also go through the log's formatting.
    setenv("ZORVANE_LOG", "/dev/null", 1);
    zv::LogManager& log = zv::LogManager::getInstance();
    log.setLogLevel(30);
    log.startUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string find = likelyKey(input);
    const std::string found = zv::match(input, find);
    if (hasWhiteSpace(found) || zv::match("", find) != found) std::abort();
    zv::match("", input);
    return 0;
}
