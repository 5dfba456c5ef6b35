#pragma once
/// \class zv::HeadlessInput
/// The input of a run without a screen (tests, benchmarks, scripted
/// recordings): a function called once a frame, which hands its sink what a
/// screen would. Without one there is no input. The input manager reads one
/// when headless (InputManager::setHeadlessReader()).

#include <functional>

#include "engine/display/InputSource.h"

namespace zv {

class HeadlessInput : public InputSource {
  public:
    using Reader = std::function<void(InputSink&)>;

    /// The function that reads each frame; empty: no input.
    void setReader(Reader new_reader);
    void readInput(InputSink& sink) override;

  private:
    Reader reader;
};

} // namespace zv
