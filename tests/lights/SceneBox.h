#pragma once

// The scene's unit box (corners at +-0.5), drawn as the game draws a model.
class SceneBox {
public:
    SceneBox();
    ~SceneBox();
    SceneBox(const SceneBox&) = delete;
    SceneBox& operator=(const SceneBox&) = delete;
    void draw();

private:
    unsigned int list_ = 0;
};
