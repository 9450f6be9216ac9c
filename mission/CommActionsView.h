#pragma once

// The player's wingman orders and radio requests. refresh reads the
// mission, the player, the player's voice and the wingmen again.
class CommActionsView {
public:
    CommActionsView() = default;
    CommActionsView(const CommActionsView&) = delete;
    CommActionsView& operator=(const CommActionsView&) = delete;
    virtual ~CommActionsView() = default;

    virtual void refresh() = 0;
    virtual void taunt() = 0;
    virtual void requestLanding() = 0;
    virtual void askTargetStatus() = 0;
    virtual void formUp() = 0;
    virtual void breakAndAttack() = 0;
    virtual void attackMyTarget() = 0;
    virtual void askWingmenStatus() = 0;
    virtual void help() = 0;
};
