#pragma once

#include <string>
#include <vector>

// The radio menu a mission script may put in place of the built-in one: a
// heading (line 0) and the entries for the number keys 1 to 5, and the
// number the player pressed last while it was in force. One instance for
// the whole run.
class CommMenu {
public:
    static constexpr int LINES = 6;

    static CommMenu* getInstance();
    virtual ~CommMenu() = default;
    CommMenu(const CommMenu&) = delete;
    CommMenu& operator=(const CommMenu&) = delete;

    // Mission end: the built-in menu again and no choice; the lines stay.
    void reset();
    bool isOverridden() const { return overridden_; }
    // Also forgets the last choice.
    void setOverride(bool on);
    // Throws OutOfBoundsException("comm menu set text") for an index
    // outside 0 to 5, leaving the menu as it was.
    void setText(int index, const std::string& text);
    // Index 0 to 5.
    std::string getText(int index) const;
    void setLastChoice(int choice) { lastChoice_ = choice; }
    int getLastChoice() const { return lastChoice_; }

private:
    CommMenu();

    bool overridden_ = false;
    std::vector<std::string> lines_;
    int lastChoice_ = 0;
};
