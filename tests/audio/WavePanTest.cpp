/*
 * Records real output through OpenAL Soft's wave-file driver, into the file WAVE_OUTPUT_FILE names
 * at build time, to check that a source on the listener's right is louder on that side. For each
 * of two facings, a fresh factory plays a looping mono tone at (5, 0, 0) for 400 ms of wall time.
 * The factory is then destroyed, which closes the device and completes the file, and readRms
 * measures each channel with libsndfile.
 */
#include <gtest/gtest.h>

#include "audio/SoundFactory.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/TestSupport.h"

#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#ifndef WAVE_OUTPUT_FILE
#error "WAVE_OUTPUT_FILE names the file the wave driver writes"
#endif

namespace {

// Per-channel RMS of float samples, where full scale is 1.0.
struct Rms {
    double left = 0.0;
    double right = 0.0;
};

// If the file cannot be opened, the failure is recorded and zeros are returned, so the caller's
// checks fail rather than crash. Frames are interleaved, so frame f's left sample sits at f times
// channels and its right one just after.
Rms readRms(const char* path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path, SFM_READ, &info);
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    Rms rms;
    if (!file) {
        return rms;
    }
    EXPECT_EQ(info.channels, 2);
    // Sized from the header's frame count. The loop and the mean use the count actually read,
    // which can be smaller.
    std::vector<float> data(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    sf_count_t frames = sf_readf_float(file, data.data(), info.frames);
    sf_close(file);
    double l = 0.0, r = 0.0;
    for (sf_count_t f = 0; f < frames; ++f) {
        l += data[static_cast<size_t>(f * info.channels)] * data[static_cast<size_t>(f * info.channels)];
        r += data[static_cast<size_t>(f * info.channels + 1)] * data[static_cast<size_t>(f * info.channels + 1)];
    }
    // More than 4410 frames, a tenth of a second at 44100 frames per second.
    EXPECT_GT(frames, 4410);
    rms.left = std::sqrt(l / static_cast<double>(frames));
    rms.right = std::sqrt(r / static_cast<double>(frames));
    return rms;
}

// Records a source at (5, 0, 0) heard by a listener at the origin, up +y,
// through OpenAL Soft's wave-file driver, once per way the listener faces.
TEST(WaveOutput, ASourceOnTheRightIsLouderOnTheRight) {
    testsupport::TempDir dir;
    testsupport::ScopedWorkingDir inside(dir.path());
    testsupport::writeFile(dir.file("sounds.xml"), audiotest::soundsXml({"hum.wav"}));
    // A mono tone: OpenAL positions only mono buffers, and a stereo one would play unpanned.
    audiotest::writeTone(dir.file("hum.wav"), 1.0, 1, 44100, 330.0);
    audiotest::setAudioSettings(true, false);

    struct Pose {
        float frontZ;
        bool rightLouder;
    };
    // Each pose builds its own factory, because the previous one was destroyed to close the device
    // and finish the file.
    for (Pose pose : {Pose{-1.0f, true}, Pose{1.0f, false}}) {
        SoundFactory* factory = SoundFactory::getInstance();
        ASSERT_TRUE(factory->is3dInUse());
        Listener* listener = factory->getListener();
        listener->setPosition(0, 0, 0);
        listener->setFront(0, 0, pose.frontZ);
        listener->setTop(0, 1, 0);
        listener->applyPosition();
        std::unique_ptr<SoundSource> source(factory->createWeaponSound(0));
        source->setPosition(5, 0, 0);
        source->setLoop(true);
        source->play();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        // The source is freed while its factory still exists.
        source.reset();
        SoundFactory::destroyInstance();  // closes the device, which completes the file

        Rms rms = readRms(WAVE_OUTPUT_FILE);
        if (pose.rightLouder) {
            EXPECT_GT(rms.right, 2.0 * rms.left) << rms.left << " " << rms.right;
        } else {
            EXPECT_GT(rms.left, 2.0 * rms.right) << rms.left << " " << rms.right;
        }
        EXPECT_GT(std::max(rms.left, rms.right), 0.01);
    }
}

}  // namespace
