#pragma once

// How bodies touch when contact is on: every surface keeps the others (and
// its own faces that share no node) at a thickness, the floor is a collider of
// the same kind, and touching surfaces slide with Coulomb friction.
namespace contact {

struct ContactSettings {
    // Coulomb coefficient: a tangential motion is held while it needs less than
    // friction times the normal push (static and sliding alike); 0: frictionless.
    float friction = 0.3f;
    // The gap kept between surfaces, as a fraction of the mean length of the
    // surfaces' sides at rest (model units follow from it). The floor keeps none:
    // a node rests on its height.
    float thickness = 0.1f;

    friend bool operator==(const ContactSettings&, const ContactSettings&) = default;
};

} // namespace contact
