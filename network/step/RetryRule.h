#pragma once

namespace step {
// The time step's attempts: a first one with the full increment, then up to
// three retries from the saved state while the largest force change exceeds
// `minNodeForce`; a retry whose change grew halves the increment for the
// next. `attempt(first, h)` runs one attempt and returns its largest change.
template <class TryOnce>
void RunAttempts(float timeIncrement, float minNodeForce, TryOnce attempt) {
    float largest = attempt(true, timeIncrement);
    float h = timeIncrement;
    for (int retries = 0; largest > minNodeForce && retries < 3; ++retries) {
        const float previous = largest;
        largest = attempt(false, h);
        if (largest > previous) {
            h = h * 0.5f;
        }
    }
}
} // namespace step
