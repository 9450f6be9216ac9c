#pragma once

#include <GL/glew.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Vec3.h"
#include "platform/collision/CollisionModel.h"

// A model compiled into one display list, with the bounds of its file and
// the collision model made from its triangles (owned by the mesh). Every
// mesh is recorded in one registry and deleted with all the others by
// deleteAll when a mission ends.
class MeshFile;

class Mesh {
public:
    // Textured; transparent meshes draw blended and load alpha textures from
    // OBJ files.
    Mesh(const std::string& fileName, bool transparent);
    // Always a ".mesh.bin" file with colour-keyed textures; drawn blended.
    Mesh(const std::string& fileName, const Color& key);
    // One-colour face outlines (the integer is not used). Never binds a texture.
    Mesh(const std::string& fileName, const Color& color, int unused);
    // Textured, from a mesh file already made (the mesh destroys it).
    Mesh(std::unique_ptr<MeshFile> file, bool transparent);
    virtual ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    void draw();
    void setColor(const Color& color) { color_ = color; }

    float getRadius() const { return radius_; }
    Vec3 getCenter() const { return centre_; }
    Vec3 getSize() const { return size_; }
    Vec3 getMax() const { return max_; }
    Vec3 getMin() const { return min_; }
    collision::CollisionModel* getCollisionModel() const { return collisionModel_; }
    GLuint getDisplayList() const { return list_; }

    // Destroys every mesh and empties the registry.
    static void deleteAll();
    static const std::vector<Mesh*>& all();

private:
    enum class Drawing { Textured, Outline };
    template <class File>
    void build(File& file, Drawing drawing, const Color& outline);

    GLuint list_ = 0;
    Vec3 centre_;
    Vec3 size_;
    Vec3 max_;
    Vec3 min_;
    float radius_ = 0.0f;
    collision::CollisionModel* collisionModel_ = nullptr;  // owned
    bool transparent_ = false;
    Color color_{1.0f, 1.0f, 1.0f};
};
