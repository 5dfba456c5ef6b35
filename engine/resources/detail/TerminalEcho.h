#pragma once
/// \class zv::TerminalEcho
/// While it lives, the log's unlevelled lines (warnings, errors) show on
/// standard error as well, the way the log shows start-up failures: for a
/// sprite that does not load, which the player must see without opening the
/// log. Whatever echoing was on before comes back when it goes.

#include "engine/core/LogManager.h"

namespace zv {

class TerminalEcho {
  public:
    TerminalEcho() : echoing(LogManager::getInstance().getEchoToTerminal()) {
        LogManager::getInstance().setEchoToTerminal(true);
    }
    ~TerminalEcho() { LogManager::getInstance().setEchoToTerminal(echoing); }
    TerminalEcho(const TerminalEcho&) = delete;
    TerminalEcho& operator=(const TerminalEcho&) = delete;

  private:
    bool echoing;
};

} // namespace zv
