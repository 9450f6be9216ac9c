#pragma once

class Joystick;

// Makes the joystick on demand and owns it. A failed attempt is not
// repeated until release.
class JoystickManager {
public:
    static JoystickManager& instance();
    virtual ~JoystickManager();
    JoystickManager(const JoystickManager&) = delete;
    JoystickManager& operator=(const JoystickManager&) = delete;

    // The joystick, or null when there is none.
    Joystick* getJoystick();
    // The joystick when it has force feedback, else null.
    Joystick* getForceFeedbackJoystick();
    void create();
    // Frees the joystick; the next request tries again.
    void release();

private:
    JoystickManager() = default;

    Joystick* joystick_ = nullptr;
    bool failed_ = false;
};

// The start-up check: prints the joystick's description, or "Joystick not
// found", and releases the joystick again.
void probeJoystick();
