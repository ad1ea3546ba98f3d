/*
 * Sinks its object along its own vertical axis on each update and, with ControlPlayer set, adds
 * turning and forward or backward motion from the input axes. Enabling and disabling the component
 * shows and hides the steering controls. Rates are multiplied by the frame's deltaTime, so speed
 * does not depend on the frame rate.
 */
#include "mission/ParachuteController.h"

#include "platform/core/Engine.h"
#include "platform/kits/InputQuery.h"

namespace game {

void ParachuteController::onEnable() {
  if (eng::GameObject* controls = SteeringControls.get()) controls->setActive(ControlPlayer);
}

void ParachuteController::onDisable() {
  if (eng::GameObject* controls = SteeringControls.get()) controls->setActive(false);
}

void ParachuteController::update() {
  if (!ControlPlayer) {
    const auto dt = static_cast<float>(engine().time().deltaTime);
    transform().translateLocal({0.0f, -kSinkRate * dt, 0.0f});
    return;
  }
  CheckUserInput();
}

// Only the sign of a deflection counts: any push steers at full speed.
void ParachuteController::CheckUserInput() {
  const auto dt = static_cast<float>(engine().time().deltaTime);
  const eng::InputQuery* input = engine().find<eng::InputQuery>();
  // Without an InputQuery everything reads as neutral, and the canopy just sinks.
  const bool boost = input && input->buttonDown("Boost");
  const float horizontal = input ? input->axis("Horizontal") : 0.0f;
  const float vertical = input ? input->axis("Vertical") : 0.0f;

  eng::Transform& t = transform();
  // For a frame of 0.02 seconds this is 0.04 units down, or 0.08 with "Boost".
  t.translateLocal({0.0f, -(boost ? kBoostSinkRate : kSinkRate) * dt, 0.0f});
  if (horizontal < 0.0f) t.rotateLocal({0, 1, 0}, -turnSpeed * dt);
  else if (horizontal > 0.0f) t.rotateLocal({0, 1, 0}, turnSpeed * dt);
  // Runs after the turn, so the local z step already follows this frame's new heading.
  if (vertical < 0.0f) t.translateLocal({0.0f, 0.0f, -moveSpeed * dt});
  else if (vertical > 0.0f) t.translateLocal({0.0f, 0.0f, moveSpeed * dt});
  log(input && input->keyHeld("O") ? "Pressing" : "Not Pressing");
}

}  // namespace game
