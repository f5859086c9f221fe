#pragma once

#include <cstdint>
#include <vector>

class CMesh;
class CSpring;

// Tearing: a spring breaks when its length exceeds its rest length times
// (1 + tear strain). A tear strain of +infinity (or NaN) is off: nothing
// breaks, whatever the rest lengths. Lengths are those of the current
// positions, as the spring law measures them (the ends' difference in float,
// its norm in double, rounded to float); the threshold is taken in double.

// True when a spring of rest length `restLength` and length `length` breaks.
bool TearsAt(float length, float restLength, float tearStrain);

// Every spring over the threshold, in index order (see Cut.h).
std::vector<CSpring*> SpringsOverTearStrain(const CMesh& mesh, float tearStrain);

// Removes every spring over the threshold at once, and every elastic element
// strained past it (network/fem/ElasticCut.h); returns how many springs. Called
// after a step, between passes: which springs break depends only on the
// positions, so the result is the same for any number of step threads.
std::int64_t TearOverstretchedSprings(CMesh& mesh, float tearStrain);
