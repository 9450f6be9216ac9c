/*
 * Without a mesh both corners are zero, so each equals the offset.
 */
#include "world/MeshPoint.h"

#include "graphics/Mesh.h"

Vec3 MeshPoint::getMaxPoint() const { return (mesh_ ? mesh_->getMax() : Vec3()) + offset_; }

Vec3 MeshPoint::getMinPoint() const { return (mesh_ ? mesh_->getMin() : Vec3()) + offset_; }
