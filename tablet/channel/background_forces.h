#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "lmcode/source/particle.h"
#include "lmcode/source/point.h"

namespace OVL::LiveLayer {

// The background's forces for one frame, then its step: sorted by x, each
// particle swirls round (radius 600, 1.5, falling off) and is pushed from
// (radius 200, a constant 1.5) the touch when there is one, is pulled to the
// screen's centre (radius 2 x centreRange, 0.05), and pushes and swirls its
// neighbours (radius 300, 0.15, falling off); the scan of neighbours stops
// at the first one more than 300 away in x. Then damping and step.
template <typename P>
void stepBackgroundParticles(std::vector<P*>& particles, const lm::Point* touch, float centreRange)
{
    constexpr float kNeighbourRadius = 300.0f;
    std::sort(particles.begin(), particles.end(), [](const P* a, const P* b) { return lm::Particle::compareX(a, b); });
    for (P* p : particles) p->reset();
    for (std::size_t i = 0; i < particles.size(); ++i) {
        P* p = particles[i];
        p->falloff = true;
        if (touch != nullptr) {
            p->orbit(touch->x, touch->y, 600.0f, 1.5f);
            p->repel(touch->x, touch->y, 200.0f, 1.5f);
        }
        p->falloff = false;
        p->attract(0.0f, 0.0f, 2.0f * centreRange, 0.05f);
        p->falloff = true;
        for (std::size_t k = i; k < particles.size(); ++k) {
            P* other = particles[k];
            if (std::fabs(other->position.x - p->position.x) > kNeighbourRadius) break;
            p->repelParticle(*other, kNeighbourRadius, 0.15f);
            p->orbitParticle(*other, kNeighbourRadius, 0.15f);
        }
    }
    for (P* p : particles) {
        p->applyDamping();
        p->step();
    }
}

}  // namespace OVL::LiveLayer
