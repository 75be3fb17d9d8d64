/*
 * Makes random GUID text digit by digit, and registers SaveID and its IDType with reflection.
 */
#include "foundation/identity/SaveID.h"

#include <random>

namespace quorvel::Runtime {

std::string SaveID::NewGUID() {
    // Seeded once, at the first call; later calls go on along the same sequence.
    static std::mt19937_64 generator{std::random_device{}()};
    static constexpr char HEX[] = "0123456789abcdef";
    std::uniform_int_distribution<int> nibble(0, 15);
    std::string guid;
    guid.reserve(36);
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) guid += '-';
        int n = nibble(generator);
        if (i == 12) n = 4;           // version 4: random
        // Keeps the low two bits and sets the top one, so the digit is 8, 9, a or b: 13 gives 8 |
        // 1 = 9.
        if (i == 16) n = 8 | (n & 3); // the standard variant
        guid += HEX[n];
    }
    return guid;
}

} // namespace quorvel::Runtime

QUORVEL_ENUM(quorvel::Runtime::IDType, {{"GUID", 0}, {"SaveID", 1}});

QUORVEL_TYPE_NAMED(quorvel::Runtime::SaveID, "SaveID") {
    type.Field<&quorvel::Runtime::SaveID::idType>("idType")
        .Field<&quorvel::Runtime::SaveID::_saveID>("_saveID")
        .Field<&quorvel::Runtime::SaveID::_GUID>("_GUID");
}
