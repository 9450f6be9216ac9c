#pragma once

#include "audio/Sample3d.h"
#include "core/Vec3.h"
#include "platform/audio/AudioBackend.h"

// Position, velocity and orientation of something that is heard. The setters
// only store; applyPosition hands the values to the audio device.
class SoundPosition {
public:
    SoundPosition() = default;
    virtual ~SoundPosition() = default;

    virtual void setPosition(float x, float y, float z) { position_ = Vec3(x, y, z); }
    virtual void setFront(float x, float y, float z) { front_ = Vec3(x, y, z); }
    virtual void setVelocity(float x, float y, float z) { velocity_ = Vec3(x, y, z); }
    virtual void setTop(float x, float y, float z) { top_ = Vec3(x, y, z); }
    virtual void applyPosition() = 0;

    void getValues(Vec3& position, Vec3& front, Vec3& velocity) const {
        position = position_;
        front = front_;
        velocity = velocity_;
    }

protected:
    Vec3 position_;
    Vec3 velocity_;
    Vec3 front_;
    Vec3 top_;
};

// A sound with a place in the world, played from a Sample3d.
class SoundSource : public SoundPosition {
public:
    virtual void stop() = 0;
    virtual void setLoop(bool loop) = 0;
    virtual bool isPlaying() = 0;
    virtual void play() = 0;
    virtual void setVolume(int volume) = 0;
};

// What sources are while sound is off: a looping one counts as playing until
// stopped, a one-shot one never plays.
class SilentSoundSource : public SoundSource {
public:
    void applyPosition() override {}
    void stop() override { playing_ = false; }
    void setLoop(bool loop) override { loop_ = loop; }
    bool isPlaying() override { return playing_; }
    void play() override { playing_ = loop_; }
    void setVolume(int) override {}

private:
    bool loop_ = false;
    bool playing_ = false;
};

// The part the two audible kinds share: one channel on a sample the audio
// service owns. The source keeps the sample's handle, not the sample: the
// service frees its samples when it is set up again, and a source made
// before (a gun's or a missile's, owned by its caller) then plays nothing,
// since the device answers a freed handle with no playback.
class ChannelSource : public SoundSource {
public:
    explicit ChannelSource(Sample3d* sample) : sampleHandle_(sample ? sample->getHandle() : 0) {}
    ~ChannelSource() override;
    ChannelSource(const ChannelSource&) = delete;
    ChannelSource& operator=(const ChannelSource&) = delete;

    // Stops also after sound was switched off, so no loop plays on unowned.
    void stop() override;
    void setLoop(bool loop) override { loop_ = loop; }
    bool isPlaying() override;
    void setVolume(int volume) override;

protected:
    // Keeps the new channel; prints when there is none.
    void started(audioplatform::ChannelHandle channel);

    audioplatform::ChannelHandle channel_ = 0;
    audioplatform::SampleHandle sampleHandle_;
    bool loop_ = false;
};

// Heard without position (sound on, 3D not in use).
class StereoSound : public ChannelSource {
public:
    explicit StereoSound(Sample3d* sample) : ChannelSource(sample) {}
    void play() override;
    void applyPosition() override {}
};

// Heard from its position in the world (3D in use).
class SurroundSound : public ChannelSource {
public:
    explicit SurroundSound(Sample3d* sample) : ChannelSource(sample) {}
    void play() override;
    void applyPosition() override;
};

// The 3D listener; the mission screen moves it to the current camera each frame.
class Listener : public SoundPosition {
public:
    void applyPosition() override;
};

// The listener while 3D sound is not in use.
class SilentListener : public Listener {
public:
    void applyPosition() override {}
};
