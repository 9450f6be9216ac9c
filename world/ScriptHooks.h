#pragma once

#include <string>

// The names of the three Lua functions bound to a ship or a navigation
// point: oncreate when the ship is made or the point is reached, ondestroy
// when the ship is destroyed or the point is left, during about once a
// second while the mission runs. An empty name means no function.
class ScriptHooks {
public:
    ScriptHooks() = default;
    ScriptHooks(std::string oncreate, std::string ondestroy, std::string during)
        : oncreate_(std::move(oncreate)), ondestroy_(std::move(ondestroy)), during_(std::move(during)) {}
    virtual ~ScriptHooks() = default;
    ScriptHooks(const ScriptHooks&) = default;
    ScriptHooks& operator=(const ScriptHooks&) = default;

    const std::string& getOncreate() const { return oncreate_; }
    const std::string& getOndestroy() const { return ondestroy_; }
    const std::string& getDuring() const { return during_; }

    // Whether at least one of the three names is set.
    bool hasAny() const { return !oncreate_.empty() || !ondestroy_.empty() || !during_.empty(); }
    void clear() {
        oncreate_.clear();
        ondestroy_.clear();
        during_.clear();
    }

private:
    std::string oncreate_;
    std::string ondestroy_;
    std::string during_;
};
