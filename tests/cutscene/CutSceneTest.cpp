#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "cockpit/cutscenes/CutScene.h"

namespace {

struct Counts {
    int starts = 0;
    int updates = 0;
    int asked = 0;
    int finishes = 0;
    int destroyed = 0;
};

// A kind that counts what is done to it. name null: it answers to no
// class name, as the scripted kind does.
class CountingScene : public CutScene {
public:
    CountingScene(Counts& counts, const char* name = nullptr) : counts_(counts), name_(name) {}
    ~CountingScene() override { ++counts_.destroyed; }

    bool isA(const char* name) const override { return name_ ? sameName(name, name_) : CutScene::isA(name); }
    void start() override { ++counts_.starts; }
    void update() override {
        if (duringUpdate) duringUpdate();
        // Still this scene's own work after whatever the hook did.
        ++counts_.updates;
    }

    bool ended = false;
    std::function<void()> duringUpdate;

protected:
    bool hasEnded() override {
        ++counts_.asked;
        return ended;
    }
    void finish() override { ++counts_.finishes; }

private:
    Counts& counts_;
    const char* name_;
};

class ThrowingScene : public CountingScene {
public:
    explicit ThrowingScene(Counts& counts) : CountingScene(counts) { throw std::runtime_error("no props"); }
};

// One mission frame as the mission screen runs it.
void runFrame() {
    CutScene::reapRetired();
    CutScene* scene = CutScene::getCurrent();
    if (!scene) return;
    if (!scene->isFinished()) {
        scene->update();
    } else if (CutScene::getCurrent() == scene) {
        CutScene::deleteCurrent();
    }
}

class CutSceneTest : public testing::Test {
protected:
    // Scenes a test leaves behind count here until TearDown deletes them.
    void TearDown() override { CutScene::deleteCurrent(); }
    Counts counts, first, second;
};

TEST_F(CutSceneTest, ConstructionMakesTheSceneCurrentAndDeleteCurrentDeletesIt) {
    auto* scene = new CountingScene(counts);
    EXPECT_EQ(CutScene::getCurrent(), scene);
    CutScene::deleteCurrent();
    EXPECT_EQ(CutScene::getCurrent(), nullptr);
    EXPECT_EQ(counts.destroyed, 1);
}

TEST_F(CutSceneTest, DeleteCurrentWithoutASceneLeavesTheSlotEmpty) {
    ASSERT_EQ(CutScene::getCurrent(), nullptr);
    CutScene::deleteCurrent();
    EXPECT_EQ(CutScene::getCurrent(), nullptr);
    EXPECT_EQ(CutScene::retiredCount(), 0);
}

TEST_F(CutSceneTest, FinishingWorkRunsOnceOverRepeatedQuestions) {
    auto* scene = new CountingScene(counts);
    EXPECT_FALSE(scene->isFinished());
    EXPECT_EQ(counts.finishes, 0);
    scene->ended = true;
    // The display, the keys and the frame step each ask.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(scene->isFinished());
    EXPECT_EQ(counts.finishes, 1);
    EXPECT_EQ(counts.asked, 2);
    // The first true answer is kept whatever the kind says later.
    scene->ended = false;
    EXPECT_TRUE(scene->isFinished());
    EXPECT_EQ(counts.finishes, 1);
}

TEST_F(CutSceneTest, ASceneStartedInsideAnotherOnesUpdateRunsAlone) {
    auto* older = new CountingScene(first);
    CountingScene* newer = nullptr;
    older->duringUpdate = [&] {
        newer = new CountingScene(second);
        newer->start();
    };

    runFrame();
    // The old scene finished its update and still exists until the next frame.
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(first.destroyed, 0);
    EXPECT_EQ(CutScene::getCurrent(), newer);
    EXPECT_EQ(CutScene::retiredCount(), 1);

    for (int frame = 0; frame < 3; ++frame) runFrame();
    EXPECT_EQ(first.destroyed, 1);
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(second.starts, 1);
    EXPECT_EQ(second.updates, 3);
    EXPECT_EQ(CutScene::retiredCount(), 0);

    // Ended: the frame step deletes it.
    newer->ended = true;
    runFrame();
    EXPECT_EQ(second.finishes, 1);
    EXPECT_EQ(second.destroyed, 1);
    EXPECT_EQ(CutScene::getCurrent(), nullptr);
}

TEST_F(CutSceneTest, DeleteCurrentAlsoDeletesReplacedScenes) {
    new CountingScene(first);
    new CountingScene(second);
    EXPECT_EQ(first.destroyed, 0);
    CutScene::deleteCurrent();
    EXPECT_EQ(first.destroyed, 1);
    EXPECT_EQ(second.destroyed, 1);
    EXPECT_EQ(CutScene::retiredCount(), 0);
}

TEST_F(CutSceneTest, KindsAnswerOnlyTheirOwnClassName) {
    for (const char* kind : CutScene::kKindNames) {
        SCOPED_TRACE(kind);
        CountingScene* scene = new CountingScene(counts, kind);
        for (const char* name : CutScene::kKindNames) EXPECT_EQ(scene->isA(name), std::string(name) == kind) << name;
        EXPECT_FALSE(scene->isA(nullptr));
        EXPECT_FALSE(scene->isA("CutScene"));
    }
    CountingScene* scripted = new CountingScene(counts);
    for (const char* name : CutScene::kKindNames) EXPECT_FALSE(scripted->isA(name)) << name;
}

TEST_F(CutSceneTest, SkipOnlyMarksTheScene) {
    auto* scene = new CountingScene(counts);
    EXPECT_FALSE(scene->isSkipped());
    scene->skip();
    EXPECT_TRUE(scene->isSkipped());
    // A kind that ignores it keeps running.
    runFrame();
    EXPECT_EQ(counts.updates, 1);
    EXPECT_EQ(CutScene::getCurrent(), scene);
}

TEST_F(CutSceneTest, AKindWhoseConstructorThrowsLeavesNoSceneBehind) {
    EXPECT_THROW(new ThrowingScene(counts), std::runtime_error);
    EXPECT_EQ(CutScene::getCurrent(), nullptr);
    EXPECT_EQ(CutScene::retiredCount(), 0);
    runFrame();
}

}  // namespace
