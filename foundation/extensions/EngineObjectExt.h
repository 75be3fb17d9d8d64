// Engine object helpers.
#pragma once

namespace engine {
class Object;
}

namespace quorvel::Extensions {

class EngineObjectExt {
public:
    // Destroys the object `delay` seconds of game time from now.
    static void Destroy(engine::Object* object, float delay);
};

} // namespace quorvel::Extensions
