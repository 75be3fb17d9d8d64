/*
 * Holds the shared random generator, built on first use.
 */
#include "foundation/extensions/CollectionExt.h"

namespace quorvel::Extensions {

engine::Random& CollectionExt::Generator() {
    static engine::Random generator;
    return generator;
}

} // namespace quorvel::Extensions
