// The script's radio menu: its lines, override and last choice.
#include <gtest/gtest.h>

#include <string>

#include "cockpit/CommMenu.h"
#include "core/Exceptions.h"

namespace {

class CommMenuTest : public testing::Test {
protected:
    // The menu is one shared object that outlives each test, and reset keeps the lines, so each
    // line is blanked first to stop text leaking between tests.
    void SetUp() override {
        for (int i = 0; i < CommMenu::LINES; ++i) menu->setText(i, "");
        menu->reset();
    }
    // Every test gets the same pointer, so changes made in one test would carry into the next
    // without SetUp.
    CommMenu* menu = CommMenu::getInstance();
};

TEST_F(CommMenuTest, OneMenuForTheWholeRunStartingBuiltIn) {
    EXPECT_EQ(CommMenu::getInstance(), menu);
    EXPECT_FALSE(menu->isOverridden());
    EXPECT_EQ(menu->getLastChoice(), 0);
}

TEST_F(CommMenuTest, TurningTheOverrideOnOrOffForgetsTheLastChoice) {
    menu->setOverride(true);
    menu->setLastChoice(4);
    EXPECT_EQ(menu->getLastChoice(), 4);
    // Setting the override to true while it is already true still clears the last choice, from 4
    // back to 0.
    menu->setOverride(true);
    EXPECT_TRUE(menu->isOverridden());
    EXPECT_EQ(menu->getLastChoice(), 0);
    menu->setLastChoice(2);
    menu->setOverride(false);
    EXPECT_FALSE(menu->isOverridden());
    EXPECT_EQ(menu->getLastChoice(), 0);
}

TEST_F(CommMenuTest, ResetAtMissionEndKeepsTheLines) {
    menu->setText(0, "Orders");
    menu->setText(3, "Hold position");
    menu->setOverride(true);
    menu->setLastChoice(3);
    // Reset clears the override and the last choice but leaves the set lines as they were.
    menu->reset();
    EXPECT_FALSE(menu->isOverridden());
    EXPECT_EQ(menu->getLastChoice(), 0);
    EXPECT_EQ(menu->getText(0), "Orders");
    EXPECT_EQ(menu->getText(3), "Hold position");
}

TEST_F(CommMenuTest, AnIndexOutsideTheSixLinesThrowsAndChangesNothing) {
    for (int i = 0; i < CommMenu::LINES; ++i) menu->setText(i, "line " + std::to_string(i));
    // Index 6 is one past the last line, -1 is below the first, and 100 is far beyond both.
    for (int index : {6, -1, 100}) {
        try {
            menu->setText(index, "intruder");
            ADD_FAILURE() << "no exception for " << index;
        } catch (const OutOfBoundsException& e) {
            EXPECT_EQ(e.name, "comm menu set text");
        }
    }
    // Each of the three failed calls must leave every earlier line unchanged.
    for (int i = 0; i < CommMenu::LINES; ++i) EXPECT_EQ(menu->getText(i), "line " + std::to_string(i));
}

}  // namespace
