#pragma once

// An in-engine sequence that takes the controls from the player for a while
// (autopilot fly-by, refuelling, take-off, landing, rescue after an eject, a
// scripted sequence). At most one scene is current: constructing a scene
// makes it current, and the class-wide slot owns it from then on.
//
// The mission screen runs the current scene each frame instead of the
// player's controls: while isFinished answers false it calls update; once it
// answers true it tells the kinds apart by isA (in the order of kKindNames)
// and ends the scene with deleteCurrent.
//
// A scene constructed while another is current replaces it. The replaced
// scene is never run again; it is retired, not deleted, because the scene
// that replaced it may have been made inside the replaced scene's own update.
// The next deleteCurrent or reapRetired deletes it. Only the first scene
// replaced since the last reap can be that one: a scene replaced after it
// was made since and never ran, and is deleted at once (a creator is done
// with its new scene before anything can replace it).
//
// A scene never touches ships in its destructor: at the mission's end the
// ships are deleted before the current scene is.
class CutScene {
public:
    // The class names that isA answers to, in the order the mission screen
    // asks them. The scripted kind answers to none.
    static constexpr const char* kKindNames[] = {"AutoPilotCutScene", "RefuelCutScene", "TakeOffCutScene",
                                                 "EjectCutscene", "LandingCutScene"};

    CutScene(const CutScene&) = delete;
    CutScene& operator=(const CutScene&) = delete;
    // A scene deleted other than through deleteCurrent or reapRetired (a
    // kind whose constructor threw) leaves neither the slot nor the retired
    // list pointing at it.
    virtual ~CutScene();

    // Called while the scene runs, after the sector and before the world is
    // drawn, so a scene can prepare the stencil buffer or draw effects.
    virtual void draw() {}
    // True exactly when name is this kind's class name; the base answers false.
    virtual bool isA(const char* name) const;
    // Called once a frame while the scene is unfinished.
    virtual void update() {}
    // Begins the scene: records its start time, places ships and cameras,
    // starts sounds. Called by the creator right after construction.
    virtual void start() = 0;

    // Whether the scene is over. The first true answer of the kind's hasEnded
    // is kept, and the kind's finishing work (finish) runs then, once; later
    // calls answer true without asking the kind again.
    bool isFinished();

    // A key was pressed; each kind decides whether it honours it.
    void skip() { skipped_ = true; }
    bool isSkipped() const { return skipped_; }

    // The current scene, or null.
    static CutScene* getCurrent();
    // Deletes the current scene, when there is one, and every retired one;
    // the slot is empty afterwards. Never called from inside a scene's update.
    static void deleteCurrent();
    // Deletes the scenes that were replaced as current. Called at the start
    // of every mission frame, before any scene runs.
    static void reapRetired();
    // How many replaced scenes wait for deletion.
    static int retiredCount();

protected:
    // Makes the new scene current; a scene current before is retired.
    CutScene();

    // The kind's own answer: true once the scene is over.
    virtual bool hasEnded() = 0;
    // The kind's finishing work (restoring lights and collision flags,
    // removing its props from the world, stopping its sounds).
    virtual void finish() {}

    // Compares a class-name query with a kind's name; a null query matches nothing.
    static bool sameName(const char* query, const char* kindName);

private:
    // Used only by the constructor.
    static void setCurrent(CutScene* scene);

    bool skipped_ = false;
    bool finished_ = false;
};
