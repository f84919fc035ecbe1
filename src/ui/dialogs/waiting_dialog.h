#pragma once
#include "engine/scene/object.h"
#include "engine/scene/routine.h"

namespace game {

class GameManager;
class GenericDialog;

/// For a dialog that may wait on something that never answers: after 1.5 s of real time with the
/// application in front, the dialog gives way to "Just a moment…" with a resume button; once the
/// player resumes, the run goes on to its next stage. A scene switch hides the message at once and
/// ends the routine there. Run it on the manager.
engine::Routine WaitingDialogRoutine(engine::Ref<GameManager> manager, engine::Ref<GenericDialog> dialog);

}  // namespace game
