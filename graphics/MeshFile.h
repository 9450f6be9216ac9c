#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Vec3.h"
#include "graphics/MeshBinFormat.h"
#include "graphics/ObjReader.h"
#include "platform/collision/CollisionModel.h"

class Texture;

// Size = max - min, centre = (min + max) / 2, radius = half the length of size.
void meshBounds(const Vec3& min, const Vec3& max, Vec3& size, Vec3& centre, float& radius);

// One model file, drawn once (into the display list of a Mesh), with its
// bounds and a collision model made from its triangles. Min and max start at
// zero and only grow, so the box always holds the model's origin.
class MeshFile {
public:
    MeshFile();
    virtual ~MeshFile();
    MeshFile(const MeshFile&) = delete;
    MeshFile& operator=(const MeshFile&) = delete;

    // Every face as a closed outline in one colour.
    virtual void drawColored(const Color& color) = 0;
    virtual collision::CollisionModel* getCollisionModel();
    virtual Vec3 getMin();
    virtual Vec3 getMax();
    virtual Vec3 getSize();
    virtual Vec3 getCenter();
    virtual float getRadius();
    // Textured drawing.
    virtual void draw() = 0;
    // Loads every texture that draw binds. Mesh calls it before it opens a
    // display list, so the uploads run at once rather than being recorded.
    virtual void loadTextures() {}

    // Hands the collision model to the caller, who then owns it.
    collision::CollisionModel* releaseCollisionModel() { return collisionModel_.release(); }

    void addPoint(float x, float y, float z);
    static float lowerTo(float current, float value) { return value < current ? value : current; }
    static float raiseTo(float current, float value) { return value > current ? value : current; }
    void computeBounds();

protected:
    float radius_ = 0.0f;
    Vec3 size_;
    Vec3 centre_;
    Vec3 min_;
    Vec3 max_;
    std::unique_ptr<collision::CollisionModel> collisionModel_;
};

// A ".mesh.bin" file. The whole file is checked before any texture is loaded.
class BinaryMeshFile : public MeshFile {
public:
    explicit BinaryMeshFile(const std::string& fileName);
    // Textures colour-keyed with key.
    BinaryMeshFile(const std::string& fileName, const Color& key);

    void drawColored(const Color& color) override;
    void draw() override;

    // Every face into model with its corners moved by offset (a quad as the
    // triangles (0, 1, 2) and (0, 2, 3)); min and max grow by the unmoved corners.
    void addToCollisionModel(collision::CollisionModel* model, const Vec3& offset);

    const std::vector<std::string>& getTextureNames() const { return data_.textures; }
    const MeshBinData& getData() const { return data_; }

private:
    void load(const std::string& fileName, const Color* key);

    MeshBinData data_;
    std::vector<Texture*> textures_;  // owned by the texture cache
};

// A Wavefront OBJ file. Its bounds and collision triangles are gathered while
// it draws textured, so draw must run once before they are used; a mesh file
// only outlined keeps zero bounds and an empty collision model.
class ObjMeshFile : public MeshFile {
public:
    ObjMeshFile(const std::string& fileName, bool alphaTextures);

    void drawColored(const Color& color) override;
    void draw() override;
    void loadTextures() override;

    // The texture file of each material change, in the order draw binds them.
    const std::vector<std::string>& getMaterialNames() const { return materials_; }

private:
    void drawTriangle(const ObjDrawCorner* c);
    void drawQuad(const ObjDrawCorner* c);
    void changeMaterial();
    void corner(const ObjDrawCorner& c);
    void closeBatch();

    ObjModel model_;
    bool trianglesOpen_ = false;
    bool quadsOpen_ = false;
    std::string currentMaterial_;
    bool alphaTextures_;
    std::vector<std::string> materials_;
    std::vector<Texture*> textures_;  // owned by the texture cache
    bool texturesLoaded_ = false;
    size_t nextMaterial_ = 0;
    bool fed_ = false;  // bounds and collision triangles gathered
};

// A name holding ".obj" anywhere gives an ObjMeshFile, any other a
// BinaryMeshFile with plain textures. The caller owns the result.
std::unique_ptr<MeshFile> createMeshFile(const std::string& fileName, bool alphaTextures);
// Always the binary reader, with colour-keyed textures.
std::unique_ptr<MeshFile> createBinaryMeshFile(const std::string& fileName, const Color& key);
// Nothing to prepare; the mission screen calls it when a mission starts.
void initMeshFiles();
