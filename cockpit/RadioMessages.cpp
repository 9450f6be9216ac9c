/*
 * Serves the radio-message source: the installed one, or else a function-local NoMessages whose
 * every getter answers empty, null or false, so callers of get never need to check for null.
 */
#include "cockpit/RadioMessages.h"

namespace {

class NoMessages final : public RadioMessages {
public:
    std::string getSpeaker() override { return {}; }
    std::string getCaption() override { return {}; }
    Movie* getVideo() override { return nullptr; }
    bool isFriendly() override { return false; }
    bool isNeutral() override { return false; }
    ship* getShip() override { return nullptr; }
};

RadioMessages* source = nullptr;

}  // namespace

RadioMessages* RadioMessages::get() {
    static NoMessages none;
    // A null install falls back to the empty source again.
    return source ? source : &none;
}

void RadioMessages::install(RadioMessages* messages) { source = messages; }
