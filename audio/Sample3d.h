#pragma once

#include "platform/audio/AudioBackend.h"

// One loaded sample from which positioned sources play. Loads only while
// sound is on; with use3d it is mixed to mono so that it can be positioned.
class Sample3d {
public:
    Sample3d(const char* fileName, bool use3d);
    virtual ~Sample3d();
    Sample3d(const Sample3d&) = delete;
    Sample3d& operator=(const Sample3d&) = delete;

    audioplatform::SampleHandle getHandle() const { return handle_; }

private:
    audioplatform::SampleHandle handle_ = 0;
};
