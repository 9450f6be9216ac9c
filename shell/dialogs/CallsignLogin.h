#pragma once

#include <memory>
#include <string>

#include "core/Rect.h"
#include "shell/dialogs/MenuDialogs.h"

class Font;
class ScreenImage;

// Asks for the pilot's call sign after a campaign is chosen, under the
// campaign's own prompt. Enter or OK close it once a call sign is typed.
// Call signs are printable ASCII of at most 27 characters: they are saved
// and must read back unchanged.
class CallsignLogin : public CallsignDialog {
public:
    static constexpr size_t kMaxLength = 27;
    // Window coordinates.
    static const Rect kOkRect;

    CallsignLogin();
    ~CallsignLogin() override;
    CallsignLogin(const CallsignLogin&) = delete;
    CallsignLogin& operator=(const CallsignLogin&) = delete;

    void clear() override { callsign_.clear(); }
    void setPromptText(const std::string& text) override { prompt_ = text; }
    std::string getCallsign() override { return callsign_; }

    void draw() override;
    bool mouse(int button, int state, int x, int y) override;
    bool keyboard(unsigned char key, int x, int y) override;

private:
    std::unique_ptr<ScreenImage> background_;
    Font* font_;
    std::string callsign_;
    std::string prompt_;
};
