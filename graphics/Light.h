#pragma once

// A light of the scene, put into OpenGL's fixed-function light state by apply.
class Light {
public:
    Light() = default;
    Light(const Light&) = default;
    Light& operator=(const Light&) = default;

    // True for "Light"; derived lights test their own name first.
    virtual bool isA(const char* name) const;
    virtual void disable() {}
    virtual void enable() {}
    virtual void apply() = 0;
    virtual ~Light() = default;
};
