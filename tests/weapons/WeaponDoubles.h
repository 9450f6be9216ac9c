#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/SoundSource.h"
#include "world/Targetable.h"
#include "world/WeaponTargets.h"

namespace weapontest {

// Kind masks of the stand-ins.
constexpr int PLAIN = 0x1;           // debris, asteroid
constexpr int TARGETABLE = 0x3;      // eject pod
constexpr int SHIP = 0x13;
constexpr int CAPITAL = 0x33;
constexpr int COMPONENT = 0x81;
constexpr int TURRET = 0x181;

struct Hit {
    int amount;
    Vec3 point;
    bool byPlayer;
};

// A targetable of any kind that records its hits; a ship (kind 0x10) starts
// dying once its hits add up to its hull.
class Dummy : public Targetable, public DyingState, public CapitalParts {
public:
    explicit Dummy(int kind, int hull = 1000)
        : Targetable(nullptr, FacingGauge(), FacingGauge(), 0, 0, 0, 0, 0, 0, nullptr, "Dummy"),
          kind_(kind), hull_(hull) {}

    int isKind(int mask) override { return mask & kind_; }
    void damage(int amount, Vec3 point, bool byPlayer) override {
        hits.push_back({amount, point, byPlayer});
        hull_ -= amount;
        if (hull_ <= 0 && (kind_ & 0x10)) dying = true;
    }
    bool isDying() override { return dying; }
    void clearTarget() override { target = nullptr; }
    Targetable* getTarget() override { return target; }
    Color getIffColor(Targetable*) override { return Color(1, 0, 0); }
    int getPartCount() override { return static_cast<int>(parts.size()); }
    Vec3 getComponentPosition(int index) override { return parts.at(static_cast<size_t>(index)); }

    std::vector<Hit> hits;
    bool dying = false;
    std::vector<Vec3> parts;

private:
    int kind_;
    int hull_;
};

// A plain object of a given kind (components and turrets are not targetable).
class Thing : public Object3d {
public:
    explicit Thing(int kind) : kind_(kind) {}
    int isKind(int mask) override { return mask & kind_; }
    void damage(int amount, Vec3, bool) override { hits.push_back(amount); }
    std::vector<int> hits;

private:
    int kind_;
};

// A row of the tables of what a weapon may hit: the stand-in's kind, whether
// it is dying, and the answer for each pair of flags (capships, turrets):
// ff, ft, tf, tt.
struct HitCase {
    const char* what;
    int kind;
    bool dying;
    bool expected[4];
};

// A stand-in of the kind: a Dummy for targetables (dying as asked), a Thing
// otherwise.
inline std::unique_ptr<Object3d> makeStandIn(int kind, bool dying) {
    if (kind & 0x2) {
        auto d = std::make_unique<Dummy>(kind);
        d->dying = dying;
        return d;
    }
    return std::make_unique<Thing>(kind);
}

// A source whose playing the test decides; counts the live ones.
class FakeSound : public SoundSource {
public:
    FakeSound() { ++live(); }
    ~FakeSound() override { --live(); }
    static int& live() {
        static int n = 0;
        return n;
    }
    void applyPosition() override { ++applied; }
    void stop() override { playing = false; }
    void setLoop(bool) override {}
    bool isPlaying() override { return playing; }
    void play() override { playing = true; }
    void setVolume(int) override {}
    Vec3 position() const {
        Vec3 p, f, v;
        getValues(p, f, v);
        return p;
    }

    bool playing = true;
    int applied = 0;
};

}  // namespace weapontest
