/*
 * Checks that a SaveID reads as its GUID or its hand-written name depending on idType, and that
 * generated GUIDs are well formed and do not repeat.
 */
#include "foundation/identity/SaveID.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

using quorvel::Runtime::IDType;
using quorvel::Runtime::SaveID;

TEST(SaveID, IdentifierFollowsItsType) {
    SaveID id;
    id._saveID = "coins";
    id._GUID = "0b6f3c1e-2f4a-4c1d-9e8b-7a6b5c4d3e2f";
    // idType has not been touched yet, so this also pins the GUID as the default.
    EXPECT_EQ(id.ToString(), id._GUID);
    id.idType = IDType::SaveID;
    EXPECT_EQ(static_cast<const std::string&>(id), "coins");
}

TEST(SaveID, NewGuidsAreWellFormedAndDistinct) {
    const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        SaveID id;
        id.GenerateGUID();
        EXPECT_TRUE(std::regex_match(id._GUID, form)) << id._GUID;
        seen.insert(id._GUID);
    }
    // The set drops duplicates, so a single repeat would leave fewer than 1000.
    EXPECT_EQ(seen.size(), 1000u);
}
