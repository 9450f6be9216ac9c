/*
 * Checks that ShipIdTable keeps several ships under one id and answers the earliest one still
 * registered. It also checks that the empty id finds nothing, that a removal takes only an exact
 * id-and-ship pair, and that the table holds twelve thousand entries.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mission/ShipIdTable.h"

namespace {

// Stand-ins: the table only keeps and compares the pointers.
ship* fake(uintptr_t n) { return reinterpret_cast<ship*>(n * 16); }

TEST(ShipIdTableTest, LookupAnswersTheEarliestShipStillRegistered) {
    ShipIdTable table;
    table.add("twin", fake(1));
    table.add("twin", fake(2));
    table.add("twin", fake(3));
    EXPECT_EQ(table.find("twin"), fake(1));
    table.remove("twin", fake(2));  // a later one goes: the first stays
    EXPECT_EQ(table.find("twin"), fake(1));
    table.remove("twin", fake(1));
    // With fake(2) already gone and fake(1) now removed, the only one left is fake(3), so it
    // answers.
    EXPECT_EQ(table.find("twin"), fake(3));
    table.remove("twin", fake(3));
    EXPECT_EQ(table.find("twin"), nullptr);
    // All three registrations have been removed, so size returns to zero.
    EXPECT_EQ(table.size(), 0);
}

TEST(ShipIdTableTest, TheEmptyIdNamesNobodyAndRemovalTakesOnlyTheShipsOwnEntry) {
    ShipIdTable table;
    table.add("", fake(1));
    // Adding under "" is accepted, but a lookup of "" still gives null.
    EXPECT_EQ(table.find(""), nullptr);
    table.add("a", fake(2));
    table.remove("a", fake(3));  // not registered under "a"
    table.remove("b", fake(2));  // not under "b"
    EXPECT_EQ(table.find("a"), fake(2));
    table.remove("a", fake(2));
    table.remove("a", fake(2));  // twice changes nothing
    EXPECT_EQ(table.find("a"), nullptr);
    EXPECT_EQ(table.find(""), nullptr);
}

TEST(ShipIdTableTest, HoldsMoreThanTenThousandRegistrations) {
    ShipIdTable table;
    const int count = 12000;
    // The i + 1 keeps every pointer nonzero, so no registered ship can equal the null that find
    // returns for a miss.
    for (int i = 0; i < count; ++i) table.add("ship" + std::to_string(i), fake(static_cast<uintptr_t>(i + 1)));
    EXPECT_EQ(table.size(), count);
    EXPECT_EQ(table.find("ship0"), fake(1));
    EXPECT_EQ(table.find("ship11999"), fake(12000));
}

}  // namespace
