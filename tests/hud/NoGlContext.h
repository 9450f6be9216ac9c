#pragma once

namespace hudtest {

// While one lives no GL context is current on this thread (every GL call
// goes nowhere and answers 0); the old one is current again after it.
class NoGlContext {
public:
    NoGlContext();
    ~NoGlContext();
    NoGlContext(const NoGlContext&) = delete;
    NoGlContext& operator=(const NoGlContext&) = delete;

    // Whether there was a context to release.
    bool released() const { return context_ != nullptr; }

private:
    void* display_ = nullptr;
    unsigned long drawable_ = 0;
    void* context_ = nullptr;
};

}  // namespace hudtest
