#pragma once

#include <string>

#include "graphics/MeshBinFormat.h"
#include "graphics/ObjReader.h"

// An OBJ model as a ".mesh.bin" file, walked as ObjMeshFile draws it: faces
// of 3 or 4 corners in file order, a texture entry (and after the first a
// switch record) per change of material, the bounds as MeshFile gives them,
// and face normals for corners without one. Faces before any material,
// material names over 79 bytes, positions that are not finite and bounds
// that overflow a float (an extent whose squared length does too) throw
// MeshFormatException naming fileName.
MeshBinData convertObj(const ObjModel& model, const std::string& fileName);
