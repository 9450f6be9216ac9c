#pragma once

// A cube-map texture whose six faces are copied from the frame buffer; ship
// shields map it with reflection coordinates to mirror the sky. One cube map at
// a time is current for the whole program.
class CubeMap {
public:
    // Makes a new texture and binds it, so the faces copied next go to it.
    CubeMap();
    CubeMap(const CubeMap&) = delete;
    CubeMap& operator=(const CubeMap&) = delete;
    // Deletes the texture. A cube map destroyed while current stops being current.
    virtual ~CubeMap();

    // Copies the frame buffer's width x height rectangle at (0, 0) into a face:
    // 0 +X, 1 -X, 2 +Y, 3 -Y, 4 +Z, 5 -Z.
    void copyFace(int face, int width, int height);
    void bind();
    // Nearest filtering on the bound cube map, reflection-map coordinates for
    // S, T and R, cube mapping and coordinate generation on.
    void enable();
    // Cube mapping and generation of S, T and R off; 2D texturing is left alone.
    void disable();

    unsigned int getTextureName() const { return texture_; }

    // The current cube map is only referred to, never owned; null for none.
    static void setCurrent(CubeMap* cubeMap);
    static CubeMap* getCurrent();

private:
    unsigned int texture_ = 0;
};
