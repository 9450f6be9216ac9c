/*
 * Compiles one model file into an OpenGL display list and keeps its bounds and collision model
 * after the file itself is gone. Each constructor makes a MeshFile, runs build, drops the file and
 * only then adds the mesh to a process-wide registry, so a constructor that throws registers
 * nothing. The destructor deletes the list and the collision model and takes the mesh out of the
 * registry. deleteAll empties the registry before deleting, so those removals find nothing.
 */
#include "graphics/Mesh.h"

#include <algorithm>
#include <memory>

#include "core/GLError.h"
#include "graphics/MeshFile.h"

namespace {

// The vector does not own its entries: each one is deleted by deleteAll, or removed by the mesh's
// own destructor.
std::vector<Mesh*>& registry() {
    static std::vector<Mesh*> meshes;
    return meshes;
}

}  // namespace

template <class File>
void Mesh::build(File& file, Drawing drawing, const Color& outline) {
    // Loaded now: inside the list the uploads would only be recorded.
    if (drawing == Drawing::Textured) file.loadTextures();
    list_ = glGenLists(1);
    glNewList(list_, GL_COMPILE);
    try {
        if (drawing == Drawing::Textured) file.draw();
        else file.drawColored(outline);
    } catch (...) {
        // Without this GL would go on compiling every later command.
        glEndList();
        glDeleteLists(list_, 1);
        list_ = 0;
        throw;
    }
    glEndList();
    // Read only after drawing, because ObjMeshFile gathers its bounds and collision triangles
    // during its first textured draw.
    radius_ = file.getRadius();
    size_ = file.getSize();
    centre_ = file.getCenter();
    // Ownership moves to the mesh, which deletes the model in its destructor.
    collisionModel_ = file.releaseCollisionModel();
    max_ = file.getMax();
    min_ = file.getMin();
}

Mesh::Mesh(const std::string& fileName, bool transparent) {
    std::unique_ptr<::MeshFile> file = createMeshFile(fileName, transparent);
    build(*file, Drawing::Textured, color_);
    // The file goes as soon as the list is compiled, since the list already holds the recorded
    // geometry and texture binds.
    file.reset();
    registry().push_back(this);
    transparent_ = transparent;
    checkGLError(__LINE__, "mesh");
}

Mesh::Mesh(std::unique_ptr<::MeshFile> file, bool transparent) {
    build(*file, Drawing::Textured, color_);
    file.reset();
    registry().push_back(this);
    transparent_ = transparent;
    checkGLError(__LINE__, "mesh");
}

Mesh::Mesh(const std::string& fileName, const Color& key) {
    std::unique_ptr<::MeshFile> file = createBinaryMeshFile(fileName, key);
    build(*file, Drawing::Textured, color_);
    file.reset();
    registry().push_back(this);
    transparent_ = true;
    checkGLError(__LINE__, "mesh");
}

Mesh::Mesh(const std::string& fileName, const Color& color, int) {
    std::unique_ptr<::MeshFile> file = createMeshFile(fileName, false);
    build(*file, Drawing::Outline, color);
    file.reset();
    registry().push_back(this);
    transparent_ = false;
    checkGLError(__LINE__, "mesh");
}

Mesh::~Mesh() {
    if (list_ != 0) glDeleteLists(list_, 1);
    delete collisionModel_;
    // A mesh deleted on its own leaves no stale entry behind.
    std::vector<Mesh*>& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void Mesh::draw() {
    color_.apply();
    if (transparent_) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_BLEND);
    }
    glCallList(list_);
    if (transparent_) glDisable(GL_BLEND);
    checkGLError(__LINE__, "mesh");
}

void Mesh::deleteAll() {
    std::vector<Mesh*> meshes;
    // Swapped out first, so each destructor's erase runs on an empty registry and the vector being
    // looped over never changes.
    meshes.swap(registry());
    for (Mesh* m : meshes) delete m;
}

const std::vector<Mesh*>& Mesh::all() { return registry(); }
