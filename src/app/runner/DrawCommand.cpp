/*
 * Registers the draw command, which projects a ground point through the main camera and feeds the
 * pointer there. It never lifts the pointer, so successive draws continue one stroke until another
 * command ends it.
 */
#include "app/runner/DrawCommand.h"

#include "app/runner/Pointing.h"
#include "app/runner/ScriptPlayer.h"
#include "app/runner/Session.h"
#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"

namespace cf {

namespace {

void Draw(ScriptPlayer& player, const Script::Line& line) {
    player.ExpectArgs(line, 2, "draw X Z");
    const float x = static_cast<float>(player.Number(line, line.args[0]));
    const float z = static_cast<float>(player.Number(line, line.args[1]));
    // Checked ahead of the projection so that a missing camera gets its own message.
    if (!Camera::main()) player.Fail(line, "there is no camera to draw with");
    const std::optional<glm::vec2> pixel = Pointing::GroundPixel({x, 0, z});
    // The pixel is dereferenced below, which relies on Fail not returning.
    if (!pixel) player.Fail(line, "the ground point is behind the camera");

    Input& input = player.session().scene().system<Input>();
    if (!input.isPointerFedDown()) {
        input.SetPointer(PointerAction::Down, *pixel);
        player.RunFrames(1);
    }
    input.SetPointer(PointerAction::Move, *pixel);
    player.RunFrames(1);
}

}  // namespace

void DrawCommand::AddTo(ScriptPlayer& player) {
    player.Add("draw", Draw);
}

}  // namespace cf
