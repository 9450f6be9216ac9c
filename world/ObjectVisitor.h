#pragma once

class Object3d;

// Something that looks at every target of the World in turn (the radar).
class ObjectVisitor {
public:
    virtual void visit(Object3d* object) = 0;

protected:
    ~ObjectVisitor() = default;
};
