// What flies and drives in the intros: the transport helicopter (its rotor
// apart, so that it can turn), the enemy's fighters, the parachute's
// canopy, the missiles and their launcher. Each in its own frame, nose along
// +Z, like the props.
#pragma once

#include "models/MeshBuilder.h"

namespace models {

// A transport helicopter's body, about 11 m from nose to tail; its main
// rotor's hub is at (0, 1.25, 0).
void addHelicopter(MeshBuilder& b, Rgb paint);
// A rotor of four blades, `span` across, turning about its Y axis.
void addRotor(MeshBuilder& b, float span);
// A fighter, 7 m long, 8 m across the wings.
void addFighter(MeshBuilder& b, Rgb paint, Rgb marking);
// A parachute's canopy, `span` across, its lines down to (0, 0, 0).
void addCanopy(MeshBuilder& b, float span, Rgb cloth, Rgb stripe);
// A missile 1.8 m long along Z, centred on the origin.
void addMissile(MeshBuilder& b);
// A fuel tank upright in the unit box (centred on the origin): scaled with
// the box collider of its object.
void addFuelTank(MeshBuilder& b);
// A launcher's carriage with its rails, 3 m by 2 m.
void addLauncher(MeshBuilder& b, Rgb paint);

}  // namespace models
