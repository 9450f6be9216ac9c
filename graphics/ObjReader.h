#pragma once

#include <string>
#include <vector>

#include "core/Vec3.h"

// Wavefront OBJ models as the game uses them: positions, normals, texture
// coordinates, and the faces and material changes in file order. Polygons
// are kept as written (no triangulation).

struct ObjCorner {
    int vertex = -1;    // indices from 0; -1 when the corner names none
    int texcoord = -1;
    int normal = -1;
};

struct ObjElement {
    bool isMaterial = false;
    std::string material;           // material changes: the name after "usemtl"
    std::vector<ObjCorner> corners;  // faces
};

struct ObjModel {
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<float> texcoords;  // u, v per entry
    std::vector<ObjElement> elements;
    std::vector<std::string> materialLibraries;  // the files that were read
};

// Reads the file; a material library it names is looked up beside it, as
// written and then with ".mtl" appended. Only a regular file inside the
// model's folder is read as a library (no absolute name, no ".." out of the
// folder); any other is missing, with one line on standard error. A file
// that cannot be opened as a regular file prints the reason on standard
// error and throws FileNotFoundException; an index outside its array throws
// MeshFormatException.
ObjModel readObjFile(const std::string& fileName);

// One corner ready to draw: a missing texture coordinate reads as (0, 0), a
// missing normal as none.
struct ObjDrawCorner {
    Vec3 position;
    Vec3 normal;
    bool hasNormal = false;
    float u = 0.0f;
    float v = 0.0f;
};

// What the walk reports, in file order.
class ObjVisitor {
public:
    virtual ~ObjVisitor() = default;
    // A material whose name differs from the one in force.
    virtual void material(const std::string& name) = 0;
    // A face of 3 or 4 corners; other faces are skipped.
    virtual void face(const ObjDrawCorner* corners, int count) = 0;
};

void walkObj(const ObjModel& model, ObjVisitor& visitor);

// Corners of any face element, for outlines.
void objCorners(const ObjModel& model, const ObjElement& face, std::vector<ObjDrawCorner>& out);
