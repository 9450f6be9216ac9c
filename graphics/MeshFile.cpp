/*
 * Loads models from .mesh.bin or OBJ files and draws them with immediate-mode OpenGL, either
 * textured or as one-colour outlines, gathering bounds and collision triangles on the way. The
 * MeshFile base holds the box, the size, centre and radius derived from it, and an owned collision
 * model; addPoint grows the box and computeBounds derives the rest. BinaryMeshFile parses and
 * checks the whole file, then loads textures and fills the collision model, all in its
 * constructor. ObjMeshFile only reads the model and material names at construction; its textures
 * load in loadTextures, and its bounds and collision triangles fill during the first draw.
 */
#include "graphics/MeshFile.h"

#include <GL/glew.h>

#include "core/GLError.h"
#include "graphics/TextureFactory.h"

void meshBounds(const Vec3& min, const Vec3& max, Vec3& size, Vec3& centre, float& radius) {
    size = max - min;
    centre = Vec3((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f);
    // For example, min (-1, -2, 0) and max (1, 2, 0) give size (2, 4, 0), centre (0, 0, 0) and
    // radius sqrt(20) / 2, about 2.24.
    radius = size.length() * 0.5f;
}

MeshFile::MeshFile() : collisionModel_(std::make_unique<collision::CollisionModel>()) {}

MeshFile::~MeshFile() = default;

collision::CollisionModel* MeshFile::getCollisionModel() { return collisionModel_.get(); }
Vec3 MeshFile::getMin() { return min_; }
Vec3 MeshFile::getMax() { return max_; }
Vec3 MeshFile::getSize() { return size_; }
Vec3 MeshFile::getCenter() { return centre_; }
float MeshFile::getRadius() { return radius_; }

void MeshFile::addPoint(float x, float y, float z) {
    min_.x = lowerTo(min_.x, x);
    min_.y = lowerTo(min_.y, y);
    min_.z = lowerTo(min_.z, z);
    max_.x = raiseTo(max_.x, x);
    max_.y = raiseTo(max_.y, y);
    max_.z = raiseTo(max_.z, z);
}

void MeshFile::computeBounds() { meshBounds(min_, max_, size_, centre_, radius_); }

namespace {

void addTriangle(collision::CollisionModel* model, const Vec3& a, const Vec3& b, const Vec3& c) {
    model->addTriangle(a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z);
}

}  // namespace

// ---------------------------------------------------------------- binary files

BinaryMeshFile::BinaryMeshFile(const std::string& fileName) { load(fileName, nullptr); }

BinaryMeshFile::BinaryMeshFile(const std::string& fileName, const Color& key) { load(fileName, &key); }

void BinaryMeshFile::load(const std::string& fileName, const Color* key) {
    // Checked in full before any texture is asked for.
    data_ = readMeshBinFile(fileName);
    // Radius, centre and size come from the file as written, and computeBounds is never called
    // here, so they do not follow the min and max gathered below.
    radius_ = data_.radius;
    centre_ = data_.centre;
    size_ = data_.size;
    for (const std::string& name : data_.textures)
        textures_.push_back(key ? loadColorKeyedTexture(name, *key) : loadTexture(name));
    addToCollisionModel(collisionModel_.get(), Vec3(0.0f, 0.0f, 0.0f));
    collisionModel_->finalize();
}

void BinaryMeshFile::addToCollisionModel(collision::CollisionModel* model, const Vec3& offset) {
    for (const MeshRecord& r : data_.records) {
        if (r.count == 0) continue;
        Vec3 p[4];
        for (int i = 0; i < r.count; ++i) {
            const Vec3& q = r.corners[i].position;
            addPoint(q.x, q.y, q.z);
            p[i] = q + offset;
        }
        addTriangle(model, p[0], p[1], p[2]);
        if (r.count == 4) addTriangle(model, p[0], p[2], p[3]);
    }
}

namespace {

void binaryCorner(const MeshCorner& c) {
    glTexCoord2f(c.u, c.v);
    glNormal3f(c.normal.x, c.normal.y, c.normal.z);
    glVertex3f(c.position.x, c.position.y, c.position.z);
}

}  // namespace

void BinaryMeshFile::draw() {
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_COLOR_MATERIAL);
    // White under GL_MODULATE multiplies the texture by one, so the colour adds no tint.
    glColor3f(1.0f, 1.0f, 1.0f);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Texture 0 is in force until the first switch record, as the format requires.
    textures_[0]->bind();
    GLenum mode = GL_TRIANGLES;
    glBegin(mode);
    for (const MeshRecord& r : data_.records) {
        if (r.count == 0) {
            // A bind is not allowed between glBegin and glEnd, so the batch closes first and then
            // reopens in the same mode.
            glEnd();
            textures_[size_t(r.texture)]->bind();
            glBegin(mode);
            continue;
        }
        // Consecutive faces with the same corner count share one glBegin; a change of count ends
        // the batch.
        GLenum wanted = r.count == 3 ? GL_TRIANGLES : GL_QUADS;
        if (wanted != mode) {
            glEnd();
            mode = wanted;
            glBegin(mode);
        }
        for (int i = 0; i < r.count; ++i) binaryCorner(r.corners[i]);
    }
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_COLOR_MATERIAL);
    checkGLError(__LINE__, "BinaryMeshFile");
}

void BinaryMeshFile::drawColored(const Color& color) {
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_COLOR_MATERIAL);
    color.apply();
    for (const MeshRecord& r : data_.records) {
        if (r.count == 0) continue;
        // Each face is its own closed loop; switch records are skipped and no texture coordinates
        // are sent.
        glBegin(GL_LINE_LOOP);
        for (int i = 0; i < r.count; ++i) {
            const MeshCorner& c = r.corners[i];
            glNormal3f(c.normal.x, c.normal.y, c.normal.z);
            glVertex3f(c.position.x, c.position.y, c.position.z);
        }
        glEnd();
    }
    checkGLError(__LINE__, "BinaryMeshFile");
}

// ---------------------------------------------------------------- OBJ files

namespace {

class MaterialList : public ObjVisitor {
public:
    explicit MaterialList(std::vector<std::string>& names) : names_(names) {}
    // walkObj reports a material only when the name changes, so this list holds one entry per
    // change. The entries are in the order in which the Drawer in draw calls changeMaterial, and a
    // material used again later gets a second entry.
    void material(const std::string& name) override { names_.push_back(name); }
    void face(const ObjDrawCorner*, int) override {}

private:
    std::vector<std::string>& names_;
};

}  // namespace

ObjMeshFile::ObjMeshFile(const std::string& fileName, bool alphaTextures)
    : model_(readObjFile(fileName)), alphaTextures_(alphaTextures) {
    MaterialList list(materials_);
    walkObj(model_, list);
}

void ObjMeshFile::loadTextures() {
    if (texturesLoaded_) return;
    // Filled aside and swapped in only after every load has returned, so a throwing load leaves
    // textures_ unchanged and texturesLoaded_ false.
    std::vector<Texture*> loaded;
    for (const std::string& name : materials_)
        loaded.push_back(alphaTextures_ ? loadAlphaTexture(name) : loadTexture(name));
    textures_.swap(loaded);
    texturesLoaded_ = true;
}

void ObjMeshFile::corner(const ObjDrawCorner& c) {
    glTexCoord2f(c.u, c.v);
    if (c.hasNormal) glNormal3f(c.normal.x, c.normal.y, c.normal.z);
    glVertex3f(c.position.x, c.position.y, c.position.z);
    // Bounds grow only on the first textured draw; later draws send the same corners without
    // gathering them again.
    if (!fed_) addPoint(c.position.x, c.position.y, c.position.z);
}

void ObjMeshFile::closeBatch() {
    if (trianglesOpen_ || quadsOpen_) glEnd();
    trianglesOpen_ = false;
    quadsOpen_ = false;
}

void ObjMeshFile::drawTriangle(const ObjDrawCorner* c) {
    if (quadsOpen_) closeBatch();
    // Consecutive triangles share one GL_TRIANGLES batch, which stays open until a quad, a
    // material change or the end of draw closes it.
    if (!trianglesOpen_) glBegin(GL_TRIANGLES);
    for (int i = 0; i < 3; ++i) corner(c[i]);
    if (!fed_) addTriangle(collisionModel_.get(), c[0].position, c[1].position, c[2].position);
    trianglesOpen_ = true;
    quadsOpen_ = false;
}

void ObjMeshFile::drawQuad(const ObjDrawCorner* c) {
    if (trianglesOpen_) closeBatch();
    if (!quadsOpen_) glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) corner(c[i]);
    if (!fed_) {
        addTriangle(collisionModel_.get(), c[0].position, c[1].position, c[2].position);
        addTriangle(collisionModel_.get(), c[0].position, c[2].position, c[3].position);
    }
    quadsOpen_ = true;
    trianglesOpen_ = false;
}

void ObjMeshFile::changeMaterial() {
    closeBatch();
    // nextMaterial_ counts changes from the start of each draw, matching the order of materials_
    // and textures_.
    currentMaterial_ = materials_[nextMaterial_];
    textures_[nextMaterial_]->bind();
    ++nextMaterial_;
}

void ObjMeshFile::draw() {
    // Textures are normally loaded before a display list opens (see Mesh);
    // when draw runs on its own they load here, outside any list.
    loadTextures();
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_COLOR_MATERIAL);
    glColor3f(1.0f, 1.0f, 1.0f);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    struct Drawer : ObjVisitor {
        ObjMeshFile& file;
        explicit Drawer(ObjMeshFile& f) : file(f) {}
        void material(const std::string&) override { file.changeMaterial(); }
        void face(const ObjDrawCorner* c, int n) override {
            if (n == 3) file.drawTriangle(c);
            else file.drawQuad(c);
        }
    } drawer(*this);
    // Reset on each draw, so the first material change binds textures_[0] again.
    nextMaterial_ = 0;
    currentMaterial_.clear();
    walkObj(model_, drawer);
    closeBatch();
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_COLOR_MATERIAL);
    checkGLError(__LINE__, "ObjMeshFile");
    if (!fed_) {
        // A second draw only draws: the model is complete after the first.
        fed_ = true;
        collisionModel_->finalize();
        computeBounds();
    }
}

void ObjMeshFile::drawColored(const Color& color) {
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_COLOR_MATERIAL);
    color.apply();
    std::vector<ObjDrawCorner> corners;
    // Walks the elements itself, so every face is outlined whatever its corner count, and no
    // bounds or collision triangles are gathered.
    for (const ObjElement& e : model_.elements) {
        if (e.isMaterial) continue;
        objCorners(model_, e, corners);
        glBegin(GL_LINE_LOOP);
        for (const ObjDrawCorner& c : corners) {
            if (c.hasNormal) glNormal3f(c.normal.x, c.normal.y, c.normal.z);
            glVertex3f(c.position.x, c.position.y, c.position.z);
        }
        glEnd();
    }
    checkGLError(__LINE__, "ObjMeshFile");
}

// ---------------------------------------------------------------- factory

std::unique_ptr<MeshFile> createMeshFile(const std::string& fileName, bool alphaTextures) {
    // Matched anywhere in the name: "ship.obj" and "ship.obj.bak" both give an ObjMeshFile, while
    // "ship.mesh.bin" gives a BinaryMeshFile.
    if (fileName.find(".obj") != std::string::npos) return std::make_unique<ObjMeshFile>(fileName, alphaTextures);
    return std::make_unique<BinaryMeshFile>(fileName);
}

std::unique_ptr<MeshFile> createBinaryMeshFile(const std::string& fileName, const Color& key) {
    return std::make_unique<BinaryMeshFile>(fileName, key);
}

void initMeshFiles() {}
