/*
 * Tests NameTable. add appends duplicates, get and set act on the first entry with a name and
 * throw InternalException when none has it, and remove blanks the first match without lowering the
 * count. clear empties the table. Adding past CAPACITY throws OutOfBoundsException and leaves
 * every entry in place.
 */
#include <gtest/gtest.h>

#include "core/Exceptions.h"
#include "core/NameTable.h"

namespace {

TEST(NameTable, BehavesAsACacheIndex) {
    NameTable t(50);
    int p = 1, q = 2;
    t.add("a", &p);
    t.add("a", &q);
    EXPECT_EQ(t.get("a"), &p) << "the first entry wins";
    EXPECT_TRUE(t.contains("a"));
    EXPECT_FALSE(t.contains("A")) << "names are case-sensitive";
    EXPECT_THROW(t.get("missing"), InternalException);
    EXPECT_THROW(t.set("missing", &p), InternalException);

    t.set("a", &q);
    EXPECT_EQ(t.get("a"), &q);

    t.remove("a");
    EXPECT_TRUE(t.contains("a")) << "only the first entry was blanked";
    t.remove("a");
    EXPECT_FALSE(t.contains("a"));
    // Both removed entries remain as empty names, which is why the count stays 2 and "" is found.
    EXPECT_TRUE(t.contains(""));
    EXPECT_EQ(t.getCount(), 2);
    t.remove("absent");
    EXPECT_EQ(t.getCount(), 2);

    t.clear();
    EXPECT_EQ(t.getCount(), 0);
    t.add("b", &p);
    EXPECT_EQ(t.indexOf("b"), 0) << "clear reuses entry 0";
}

TEST(NameTable, TheEntryPastCapacityThrows) {
    NameTable t(10);
    int v = 0;
    // The constructor's argument of 10 does not stop growth; CAPACITY, 10000 entries here, does.
    for (int i = 0; i < NameTable::CAPACITY; ++i) t.add("n" + std::to_string(i), &v);
    EXPECT_EQ(t.getCount(), 10000);
    try {
        t.add("one too many", &v);
        FAIL() << "no exception";
    } catch (const OutOfBoundsException& e) {
        EXPECT_EQ(e.name, "NameTable");
    }
    EXPECT_EQ(t.getCount(), 10000);
    EXPECT_EQ(t.indexOf("n9999"), 9999);
}

}  // namespace
