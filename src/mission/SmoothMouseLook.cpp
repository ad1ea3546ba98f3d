/*
 * Turns look input into a yaw and a pitch in degrees, and these into the object's rotation. Start
 * finds the player through the camera rig, takes the input from it and loads the saved
 * sensitivity. Each update then adds input to the angles, folds in large recoil, limits them,
 * publishes the outputs, and last writes the rotation. Without a player the input counts as zero,
 * while recoil and easing still work.
 */
#include "mission/SmoothMouseLook.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/services/DesktopSettings.h"
#include "platform/services/Services.h"
#include "platform/shooter/CameraRig.h"
#include "state/Prefs.h"

namespace game {

namespace {

// The signed shortest turn from `from` to `to`, in degrees (-180..180).
float deltaAngle(float from, float to) {
  // Going from 350 to 10, fmod gives -340, adding 360 gives 20: a short turn forwards over the
  // wrap.
  float d = std::fmod(to - from, 360.0f);
  if (d < 0) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return d;
}

}  // namespace

float SmoothMouseLook::ClampAngle(float angle, float min, float max) {
  return std::clamp(std::fmod(angle, 360.0f), min, max);
}

void SmoothMouseLook::start() {
  const eng::CameraRig* rig = object().get<eng::CameraRig>();
  if (!rig) rig = engine().findObjectOfType<eng::CameraRig>(true);
  if (rig) playerObj = rig->playerObj;
  if (eng::GameObject* p = playerObj.get()) {
    InputComponent = eng::Ref<eng::InputState>(p->get<eng::InputState>());
    ShooterPlayerComponent = eng::Ref<eng::ShooterPlayer>(p->get<eng::ShooterPlayer>());
  }
  if (eng::Rigidbody* body = object().get<eng::Rigidbody>()) body->freezeRotation = true;
  if (const eng::GameObject* parent = object().parent()) {
    const glm::vec3 e = parent->transform().eulerAngles();
    // The base that yaw and pitch are applied to is sampled once here; the parent's roll is
    // dropped so that the view starts level.
    originalRotation = eng::eulerToQuat({e.x, e.y, 0.0f});
  } else {
    originalRotation = glm::quat(1, 0, 0, 0);
  }
  sensitivity = sensitivityAmt = save::get(Prefs(*this), save::kLookSensitivity);
  if (auto* device = engine().find<eng::DeviceServices>()) device->setPointerLocked(true);
}

void SmoothMouseLook::update() {
  const eng::Time& time = engine().time();
  const float s = static_cast<float>(time.timeScale);
  const float smoothDt = static_cast<float>(time.smoothDeltaTime);
  // Leaving here while time stands still also protects the division by s further down.
  if (s <= 0.0f || smoothDt <= 0.0f) {
    if (auto* device = engine().find<eng::DeviceServices>()) device->setPointerLocked(false);
    return;
  }
  const eng::InputState* in = InputComponent.get();
  const float lookX = in ? in->lookX : 0.0f;
  const float lookY = in ? in->lookY : 0.0f;

  // The mouse turns the view at the desktop settings' own sensitivity and
  // vertical sense, and at once unless the player asked for smoothing.
  const eng::DesktopSettings* desktop = engine().find<eng::DesktopSettings>();
  const float mouseX = in ? in->mouseLookX : 0.0f;
  const float mouseY = in ? in->mouseLookY : 0.0f;
  const float mouseDegrees =
      desktop ? desktop->mouseSensitivity() : eng::DesktopSettings::kMouseSensitivity.standard;
  const bool mouseMoved = mouseX != 0.0f || mouseY != 0.0f;
  const bool rawMouse = mouseMoved && !(desktop && desktop->smoothMouseLook());

  const float previousYaw = rotationX;
  if (!dzAiming) {
    // Touch input is scaled by the time scale, so it slows in slow motion; mouse movement is not.
    rotationX += lookX * sensitivityAmt * s + mouseX * mouseDegrees;
    rotationY += (invertVerticalLook ? -1.0f : 1.0f) * lookY * sensitivityAmt * s +
                 (desktop && desktop->invertY() ? -1.0f : 1.0f) * mouseY * mouseDegrees;
  }
  // Recoil stays apart from the aimed angle until it exceeds the limit less this frame's touch
  // input: with a limit of 85 and 5 degrees of input, above 80. Moving it over and zeroing it
  // leaves the sum unchanged, so the view does not jump.
  if (maximumY - lookY * sensitivityAmt * s < recoilY) {
    rotationY += recoilY;
    recoilY = 0.0f;
  }
  if (maximumX - lookX * sensitivityAmt * s < recoilX) {
    rotationX += recoilX;
    recoilX = 0.0f;
  }
  rotationX = ClampAngle(rotationX, minimumX, maximumX);
  // Shifting the limits by the recoil keeps the sum in range: with a recoil of 10, the pitch is
  // held to -95..75 and the sum to -85..85.
  rotationY = ClampAngle(rotationY, minimumY - recoilY, maximumY - recoilY);
  inputY = rotationY + recoilY;
  xQuaternion = glm::angleAxis(glm::radians(rotationX + recoilX), glm::vec3(0, 1, 0));
  yQuaternion = glm::angleAxis(glm::radians(rotationY + recoilY), glm::vec3(-1, 0, 0));
  horizontalDelta = deltaAngle(previousYaw, rotationX);
  // In third person the outputs are still refreshed, but this object's rotation is not written.
  if (thirdPerson) return;

  eng::Transform& t = transform();
  const glm::quat target = originalRotation * xQuaternion * yQuaternion;
  if (time.time > playerMovedTime + 0.1 && !rawMouse) {
    // At 60 frames a second and normal speed this covers 0.35 of the remaining turn per frame, at
    // 30 frames 0.7; the cap at 1 prevents overshoot.
    const float k = std::clamp(smoothSpeed * smoothDt * 60.0f / s, 0.0f, 1.0f);
    t.setRotation(glm::slerp(t.rotation(), target, k));
  } else {
    t.setRotation(target);
  }
  // Easing between two rotations can tilt the view sideways, so the roll is removed afterwards.
  const glm::vec3 e = t.eulerAngles();
  t.setRotation(eng::eulerToQuat({e.x, e.y, 0.0f}));
}

void SmoothMouseLook::OnSliderValueChanged(float value) {
  sensitivityAmt = value;
  save::set(Prefs(*this), save::kLookSensitivity, value);
}

const eng::MethodTable& SmoothMouseLook::methodTable() {
  static const eng::MethodTable t{eng::method("OnSliderValueChanged", &SmoothMouseLook::OnSliderValueChanged)};
  return t;
}

}  // namespace game
