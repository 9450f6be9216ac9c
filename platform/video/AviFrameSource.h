#pragma once

#include <memory>
#include <vector>

// The first video stream of an AVI file, decoded one frame at a time.
//
// open() reads the stream's facts (length, frame period, size); the decoder
// (the "frame getter") is opened and closed separately, as the movie starts
// and stops. Frames come out as tightly packed BGR24 rows from the bottom up,
// the way a Windows bitmap keeps them, ready for DibImage.
class AviFrameSource {
public:
    AviFrameSource();
    ~AviFrameSource();
    AviFrameSource(const AviFrameSource&) = delete;
    AviFrameSource& operator=(const AviFrameSource&) = delete;

    // False when the file cannot be read, holds no video stream, or its
    // video stream has no frames. Reopening closes what was open.
    bool open(const char* fileName);
    void close();
    bool isOpen() const;

    // Frames in the stream (at least 1 once open).
    int length() const;
    // The stream's frame period.
    double millisecondsPerFrame() const;
    int width() const;
    int height() const;

    // Decoder and colour converter. Opening an open decoder keeps it;
    // closing a closed one does nothing.
    bool openDecoder();
    void closeDecoder();
    bool isDecoderOpen() const;

    // Decodes frame `index` (0 <= index < length) into frameData(). Frames
    // after the last one decoded are reached by decoding forward, earlier
    // ones by seeking back to a key frame first. False when the frame cannot
    // be decoded; frameData() then holds nothing useful.
    bool readFrame(int index);
    // width() * height() * 3 bytes: BGR, bottom row first, no row padding.
    const std::vector<unsigned char>& frameData() const;

    // Seeks made since open (for tests and diagnostics).
    int seekCount() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};
