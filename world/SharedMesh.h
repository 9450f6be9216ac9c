#pragma once

#include <string>

class Mesh;

// A mesh every object of one class shares: loaded from its file on first
// use and kept until release, which the mission's clean-up calls beside
// Mesh::deleteAll. A mesh the registry no longer holds is loaded again.
class SharedMesh {
public:
    SharedMesh(const char* fileName, bool transparent) : fileName_(fileName), transparent_(transparent) {}
    SharedMesh(const SharedMesh&) = delete;
    SharedMesh& operator=(const SharedMesh&) = delete;

    Mesh* get();
    void release() { mesh_ = nullptr; }

private:
    const char* fileName_;
    bool transparent_;
    Mesh* mesh_ = nullptr;
};
