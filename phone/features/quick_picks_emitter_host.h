#pragma once

#include "platform/sprite/emitter.h"

namespace ovl {

// A turning field of fireflies: the package's "particles/Fireflies.json"
// emitter inside an empty host that turns a full circle every
// `rotationDuration` seconds (action key "rotation"), pre-filled by
// `initialTime` seconds. A missing or bad description is logged and gives
// a host without emitter.
class OVLEmitterHostNodeFactory {
public:
    static sprite::NodeRef emitterHost(float initialTime, float scaleStart, float scaleRange, float rotationDuration,
                                       bool useBlurrierSpark);
};

}  // namespace ovl
