#pragma once

#include <string>

// A mission objective as the debriefing shows it. Scripts change it while
// the mission runs; no value is checked against a range.
class Objective {
public:
    enum State { COMPLETE = 0, INCOMPLETE = 1, FAILED = 2 };
    enum Category { PRIMARY = 0, SECONDARY = 1 };

    // The percent starts at 1 (fully met), whatever the state.
    Objective(const std::string& name, int state, int category)
        : name_(name), state_(state), category_(category) {}
    virtual ~Objective() = default;
    Objective(const Objective&) = delete;
    Objective& operator=(const Objective&) = delete;

    std::string getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int getState() const { return state_; }
    void setState(int state) { state_ = state; }
    bool isPrimary() const { return category_ == PRIMARY; }
    // Degree of fulfilment as a fraction.
    float getPercent() const { return percent_; }
    void setPercent(float percent) { percent_ = percent; }

private:
    std::string name_;
    int state_;
    int category_;
    float percent_ = 1.0f;
};
