// Streams the .NET binary formatter wrote, kept as bytes so that tests run without Mono:
// an array of structs with boxed values, a class with struct, array and string members, and an
// object array that repeats one instance.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <ostream>

namespace nrbf_test {

struct FormatterSample {
    const char* name;
    const char* hex;
    // ctest lists a case by its name, not a dump of its bytes.
    friend void PrintTo(const FormatterSample& c, std::ostream* os) { *os << c.name; }
};

// Q.Saving.Entry[] { {"k1", 1.5f}, {"k2", new Rec{opened = true}}, {"k3", "str"} }
inline constexpr FormatterSample STRUCT_ARRAY = {
    "struct_array", "0001000000ffffffff01000000000000000c0200000038652c2056657273696f6e3d302e302e302e302c2043"
                    "756c747572653d6e6575"
                    "7472616c2c205075626c69634b6579546f6b656e3d6e756c6c0701000000000100000003000000040e512e53"
                    "6176696e672e456e7472"
                    "790200000005fdffffff0e512e536176696e672e456e74727902000000036b65790576616c75650102020000"
                    "000604000000026b3108"
                    "0b0000c03f01fbfffffffdffffff0606000000026b32090700000001f8fffffffdffffff0609000000026b33"
                    "060a0000000373747205"
                    "070000000c512e536176696e672e52656301000000066f70656e6564000102000000010b"};

// Holder { V3 pos = (1,2,3); V3 pos2; Rec r; Rec nul = null; int[] arr = {1,2}; string s = "hello";
//          object o = (boxed) V3(4,0,0) }
inline constexpr FormatterSample CLASS_MEMBERS = {"class_members",
                                                  "0001000000ffffffff01000000000000000c0200000038652c20566572"
                                                  "73696f6e3d302e302e302e302c2043756c747572653d6e6575"
                                                  "7472616c2c205075626c69634b6579546f6b656e3d6e756c6c05010000"
                                                  "000f512e536176696e672e486f6c6465720700000003706f73"
                                                  "04706f73320172036e756c036172720173016f040404040701020b512e"
                                                  "536176696e672e5633020000000b512e536176696e672e5633"
                                                  "020000000c512e536176696e672e526563020000000c512e536176696e"
                                                  "672e52656302000000080200000005fdffffff0b512e536176"
                                                  "696e672e56330300000001780179017a0000000b0b0b02000000000080"
                                                  "3f000000400000404001fcfffffffdffffff00000000000000"
                                                  "000000000009050000000a090600000006070000000568656c6c6f0908"
                                                  "00000005050000000c512e536176696e672e52656301000000"
                                                  "066f70656e6564000102000000000f0600000002000000080100000002"
                                                  "0000000108000000fdffffff0000804000000000000000000b"};

// object[] { rec, rec, "b", rec, "c" }: ids skip where an object repeats.
inline constexpr FormatterSample REPEATED_OBJECT = {
    "repeated_object",
    "0001000000ffffffff01000000000000001001000000050000000902000000090200000006030000000162090200000006050000"
    "0001"
    "630c0600000038652c2056657273696f6e3d302e302e302e302c2043756c747572653d6e65757472616c2c205075626c69634b65"
    "7954"
    "6f6b656e3d6e756c6c05020000000c512e536176696e672e52656301000000066f70656e6564000106000000000b"};

inline std::vector<std::uint8_t> FromHex(const std::string& hex) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

} // namespace nrbf_test
