/*
 * Returns the cached mesh, loading it again when Mesh::all no longer lists the pointer.
 */
#include "world/SharedMesh.h"

#include <algorithm>

#include "graphics/Mesh.h"

Mesh* SharedMesh::get() {
    if (mesh_) {
        const auto& all = Mesh::all();
        if (std::find(all.begin(), all.end(), mesh_) == all.end()) mesh_ = nullptr;
    }
    if (!mesh_) mesh_ = new Mesh(fileName_, transparent_);
    return mesh_;
}
