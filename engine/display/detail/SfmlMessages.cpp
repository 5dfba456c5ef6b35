/*
 * Stands in as the buffer of sf::err() and gathers its characters into lines for the log.
 */
#include "engine/display/detail/SfmlMessages.h"

#include <SFML/System/Err.hpp>

#include "engine/core/LogManager.h"

namespace zv {

// The line member is declared before previous, so it exists once characters can arrive.
SfmlMessages::SfmlMessages() : previous(sf::err().rdbuf(this)) {
}

SfmlMessages::~SfmlMessages() {
    writeLine();
    sf::err().rdbuf(previous);
}

// No put area is set, so each character written comes through here.
int SfmlMessages::overflow(int character) {
    if (character == traits_type::eof()) return traits_type::not_eof(character);
    if (character == '\n')
        writeLine();
    else
        line += static_cast<char>(character);
    return character;
}

void SfmlMessages::writeLine() {
    if (line.empty()) return;
    // In the log only, even while start-up failures are shown on the terminal.
    LogManager& log = LogManager::getInstance();
    const bool echoing = log.getEchoToTerminal();
    log.setEchoToTerminal(false);
    log.writeLog("SFML: %s", line.c_str());
    log.setEchoToTerminal(echoing);
    line.clear();
}

} // namespace zv
