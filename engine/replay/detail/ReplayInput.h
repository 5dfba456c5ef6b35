#pragma once
/// \class zv::ReplayInput
/// The input of a recording being replayed, as the input manager's source:
/// each frame the keys, mouse and close recorded in the step, in their
/// order, handed over as the devices handed them when the step was recorded.
/// The viewer's own devices are still read, so that a window keeps
/// answering, but of their input only a close is heard: it ends the game,
/// and the replay stops there without that being a difference.

#include "engine/display/InputSource.h"
#include "engine/replay/detail/StepInputs.h"

namespace zv {

class ReplayInput : public InputSource {
  public:
    /// The devices the replay is watched on; null: none. Not owned.
    void setViewer(InputSource* devices);
    /// The inputs of the step about to be played.
    void cue(StepInputs inputs);
    /// The viewer stopped the replay: no more recorded input is handed over.
    void stopByViewer();
    bool isStoppedByViewer() const { return stopped_by_viewer; }
    /// No viewer, no step, not stopped.
    void reset();

    void readInput(InputSink& sink) override;

  private:
    InputSource* viewer = nullptr;
    StepInputs step;
    bool stopped_by_viewer = false;
};

} // namespace zv
