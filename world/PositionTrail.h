#pragma once

#include "core/Vec3.h"

// Fixed-capacity ring buffer; misuse (taking from an empty buffer, adding to
// a full one, a bad index) throws IllegalArgumentException.
template <typename T>
class RingBuffer {
public:
    explicit RingBuffer(int capacity);
    virtual ~RingBuffer() { delete[] items_; }
    RingBuffer(const RingBuffer&) = delete;
    RingBuffer& operator=(const RingBuffer&) = delete;

    void add(const T& item);
    T removeOldest();
    // Item i, 0 being the oldest.
    const T& get(int i) const;
    int count() const { return count_; }
    int capacity() const { return capacity_; }
    bool isFull() const { return count_ == capacity_; }

private:
    T* items_;
    int capacity_;
    int count_ = 0;
    int oldest_ = 0;
    int newest_;
};

// The recent positions of a targetable: points closer than the minimum
// distance to the last one are dropped; a full trail drops its oldest point.
class PositionTrail {
public:
    PositionTrail(float minDistance, int capacity);
    virtual ~PositionTrail() = default;
    PositionTrail(const PositionTrail&) = delete;
    PositionTrail& operator=(const PositionTrail&) = delete;

    void add(const Vec3& p);
    int count() const { return buffer_.count(); }
    // Point i, 0 being the oldest; throws IllegalArgumentException outside
    // 0 .. count - 1.
    Vec3 get(int i) const { return buffer_.get(i); }
    int getCapacity() const { return capacity_; }

private:
    RingBuffer<Vec3> buffer_;
    float minDistanceSquared_;
    int capacity_;
    Vec3 lastPoint_;
};

#include "core/Exceptions.h"

template <typename T>
RingBuffer<T>::RingBuffer(int capacity)
    : items_(new T[capacity > 0 ? capacity : 1]()), capacity_(capacity > 0 ? capacity : 0),
      newest_(capacity_ - 1) {}

template <typename T>
void RingBuffer<T>::add(const T& item) {
    if (count_ >= capacity_) throw IllegalArgumentException();
    newest_ = (newest_ + 1) % capacity_;
    items_[newest_] = item;
    ++count_;
}

template <typename T>
T RingBuffer<T>::removeOldest() {
    if (count_ == 0) throw IllegalArgumentException();
    T item = items_[oldest_];
    oldest_ = (oldest_ + 1) % capacity_;
    --count_;
    return item;
}

template <typename T>
const T& RingBuffer<T>::get(int i) const {
    if (i < 0 || i >= count_) throw IllegalArgumentException();
    return items_[(oldest_ + i) % capacity_];
}
