#pragma once
/// \class zv::SfmlMessages
/// While it lives, what SFML prints on its error stream (sf::err()) goes to
/// the log instead of the terminal, a line at a time, as "SFML: <line>".
/// SFML reports there what is rarely the player's business ("Setting
/// vertical sync not supported" under a virtual display); the engine says
/// what failed in its own lines.

#include <streambuf>
#include <string>

namespace zv {

class SfmlMessages : public std::streambuf {
  public:
    SfmlMessages();
    /// Gives sf::err() back its own stream, after any unfinished line.
    ~SfmlMessages() override;
    SfmlMessages(const SfmlMessages&) = delete;
    SfmlMessages& operator=(const SfmlMessages&) = delete;

  protected:
    int overflow(int character) override;

  private:
    void writeLine();

    std::string line;
    std::streambuf* previous;
};

} // namespace zv
