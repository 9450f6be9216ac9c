// Makes the demo combat data from nothing but code:
//   combat_data OUTDIR MODELDIR
// OUTDIR gets the pictures, sounds, XML files and the two OBJ models the
// game reads as OBJ ("shockwave.obj", "jumphole2.obj"); MODELDIR gets the
// OBJ models that tools/demo-data/generate turns into ".mesh.bin" files.
// Every model faces +z (x right, y up). Every value comes from the code
// below, so every run writes the same bytes.
#include "tools/demo-data/DemoPaint.h"
#include "tools/imagewrite/ImageWrite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using demopaint::byte;
using demopaint::report;
using demopaint::writeText;

// ---------------------------------------------------------------- numbers

// A small fixed generator of our own, so the data never depends on the C
// library's.
struct Lcg {
    // The generator's whole state. Each next() call advances it, so a value depends on how many
    // numbers were drawn before it, not only on the seed.
    uint32_t state;
    // The seed is multiplied and offset before use, so neighbouring seeds such as 1 and 2 start
    // far apart; seed 0 starts at 12345 rather than at zero.
    explicit Lcg(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    float next() {  // 0..1
        // One 32-bit linear congruential step. Unsigned overflow wraps modulo 2^32, which C++
        // defines, and the generator relies on it.
        state = state * 1664525u + 1013904223u;
        // Keeps bits 8 to 31 as a 24-bit integer and divides by 2^24 − 1. The result lies in 0..1
        // with both ends reachable, and it is exact because a float holds 24 bits of precision.
        return static_cast<float>((state >> 8) & 0xFFFFFF) / 16777215.0f;
    }
};

// Formats a coordinate for the OBJ text with at most four decimals and no trailing zeros, so the
// files stay short and identical across runs: 1.5 becomes "1.5000", then "1.5"; 2 becomes
// "2.0000", then "2.", then "2".
std::string num(float v) {
    // Values that would round to zero are forced to exactly 0 first, so a tiny negative such as
    // -0.00003 prints as "0" instead of "-0".
    if (std::fabs(v) < 0.00005f) v = 0.0f;
    std::ostringstream s;
    s << std::fixed << std::setprecision(4) << v;
    std::string t = s.str();
    while (!t.empty() && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
    return t;
}

// ---------------------------------------------------------------- models

struct V3 {
    // The coordinates default to zero, so a default V3 is the origin; poly relies on that when it
    // starts summing its centre.
    float x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
// Right-handed cross product: for corners running counter-clockwise as seen from some side, it
// points toward that side. poly and sheet take their face normals from it.
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 unit(V3 a) {
    const float l = std::sqrt(dot(a, a));
    // A zero-length vector, such as the normal of a face whose first three corners lie on one
    // line, gives +z instead of a division by zero.
    return l > 0 ? a * (1.0f / l) : V3{0, 0, 1};
}

// Faces by material, written as OBJ with a face normal per face and the
// corners of each face on the unit square of its texture.
class Model {
public:
    // A flat polygon; its corners are turned to run counter-clockwise as
    // seen from outside, away from the point inside.
    void poly(const std::string& material, std::vector<V3> corners, V3 inside) {
        // Averages the corners to get a point on the face, which the orientation test below
        // compares with inside.
        V3 centre;
        for (const V3& c : corners) centre = centre + c;
        centre = centre * (1.0f / static_cast<float>(corners.size()));
        // The normal comes from the first three corners only, so corners needs at least three
        // entries and these three must not lie on one line; for (0,0,0), (1,0,0), (0,1,0) it is
        // (0,0,1).
        V3 n = cross(corners[1] - corners[0], corners[2] - corners[0]);
        // If the normal points back toward inside, reversing the corners flips the winding and the
        // normal together. With inside at (0,0,1), the example above has centre minus inside =
        // (1/3, 1/3, −1), a dot of −1, so it is reversed and faces −z.
        if (dot(n, centre - inside) < 0) {
            std::reverse(corners.begin(), corners.end());
            n = n * -1.0f;
        }
        // The stored normal is unit length and agrees with the stored winding; obj writes both out
        // unchanged.
        faces_.push_back({material, corners, unit(n)});
    }
    // Both sides of a flat polygon.
    void sheet(const std::string& material, const std::vector<V3>& corners) {
        // No inside point is needed, because both windings are stored; the normal simply follows
        // the corners as given.
        V3 n = unit(cross(corners[1] - corners[0], corners[2] - corners[0]));
        faces_.push_back({material, corners, n});
        // The reversed copy carries the negated normal, so the same polygon is stored once facing
        // each way; this is how every hangar face is seen from both sides.
        std::vector<V3> back(corners.rbegin(), corners.rend());
        faces_.push_back({material, back, n * -1.0f});
    }
    // A block whose rear face (at z0) is w0 by h0 and front face (at z1)
    // w1 by h1, both centred on (x, y).
    void frustum(const std::string& m, float x, float y, float z0, float w0, float h0, float z1,
                 float w1, float h1) {
        // Rear corners run from bottom-left round to top-left at z0. w0 and h0 act as half sizes,
        // so the kestrel's nose block with 0.55 and 0.45 starts as a face 1.1 wide and 0.9 tall.
        const V3 r[4] = {{x - w0, y - h0, z0}, {x + w0, y - h0, z0}, {x + w0, y + h0, z0}, {x - w0, y + h0, z0}};
        // The front corners use the same order, so corner i of the rear pairs with corner i of the
        // front when the sides are built.
        const V3 f[4] = {{x - w1, y - h1, z1}, {x + w1, y - h1, z1}, {x + w1, y + h1, z1}, {x - w1, y + h1, z1}};
        // The middle of a convex block lies behind every one of its faces, the sides of a tapered
        // block included, so poly turns each face outward.
        const V3 inside{x, y, (z0 + z1) * 0.5f};
        poly(m, {r[0], r[1], r[2], r[3]}, inside);
        poly(m, {f[0], f[1], f[2], f[3]}, inside);
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            // Side i joins rear edge i–j to the matching front edge. The four sides and the two
            // ends make six faces per block.
            poly(m, {r[i], r[j], f[j], f[i]}, inside);
        }
    }
    // A box is a frustum with equal ends: the centre c and half sizes h give z0 = c.z − h.z and z1
    // = c.z + h.z. The Pelican's hull {1.6, 1.2, 5.0} thus runs from z −5 to 5 and is 3.2 wide.
    void box(const std::string& m, V3 c, V3 h) { frustum(m, c.x, c.y, c.z - h.z, h.x, h.y, c.z + h.z, h.x, h.y); }
    // A wing: a flat slab from the root (at x0, chord c0 centred on z0) to
    // the tip (at x1, chord c1 centred on z1), half thickness t.
    void wing(const std::string& m, float y, float x0, float z0, float c0, float x1, float z1, float c1, float t) {
        // a and b are the root's ends, c0 either side of z0, and c and d are the tip's ends. Going
        // a, b, c, d walks round the wing's outline in the plane y.
        const V3 a{x0, y, z0 - c0}, b{x0, y, z0 + c0}, c{x1, y, z1 + c1}, d{x1, y, z1 - c1};
        // The slab is 2·t thick: the top face lies t above y and the bottom face t below.
        const V3 up{0, t, 0};
        // The wing's midpoint lies between top and bottom, so each of the six faces turns away
        // from it; mirrored wings with negative x need no special case.
        const V3 inside{(x0 + x1) * 0.5f, y, (z0 + z1) * 0.5f};
        const V3 top[4] = {a + up, b + up, c + up, d + up};
        const V3 bot[4] = {a - up, b - up, c - up, d - up};
        poly(m, {top[0], top[1], top[2], top[3]}, inside);
        poly(m, {bot[0], bot[1], bot[2], bot[3]}, inside);
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            // Four edge faces join the top outline to the bottom one, edge by edge.
            poly(m, {top[i], top[j], bot[j], bot[i]}, inside);
        }
    }
    // A closed cylinder along z from z0 to z1.
    void cylinder(const std::string& m, float x, float y, float z0, float z1, float r0, float r1, int n) {
        // The midpoint of the axis serves as inside for the side faces.
        const V3 inside{x, y, (z0 + z1) * 0.5f};
        std::vector<V3> rear, front;
        for (int i = 0; i < n; ++i) {
            // n evenly spaced angles. Each side spans angle i to i + 1, and the modulo below
            // closes the last side onto the first point.
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
            // The rear ring has radius r0 at z0 and the front ring radius r1 at z1, so unequal
            // radii give a taper, as in the missile rail from 0.2 down to 0.12.
            rear.push_back({x + r0 * std::cos(a), y + r0 * std::sin(a), z0});
            front.push_back({x + r1 * std::cos(a), y + r1 * std::sin(a), z1});
        }
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            // One side quad per step plus one cap triangle at each end, fanned from the axis
            // point; n = 8 gives 8 quads and 16 triangles.
            poly(m, {rear[i], rear[j], front[j], front[i]}, inside);
            // The rear cap lies in the plane z0, and inside is pushed 0.01 toward +z. The cap then
            // faces −z even when z0 equals z1, since inside still sits in front of its plane.
            poly(m, {V3{x, y, z0}, rear[i], rear[j]}, inside + V3{0, 0, 0.01f});
            // The front cap gets the opposite nudge, so it faces +z in the same cases.
            poly(m, {V3{x, y, z1}, front[i], front[j]}, inside - V3{0, 0, 0.01f});
        }
    }
    // A lumpy ball: radius times 1 +- rough, the same lumps for one seed.
    void rock(const std::string& m, V3 c, float radius, float rough, int seed, int rings, int segs) {
        // Maps a grid point to a position: ring runs from 0 at the top pole to rings at the
        // bottom, seg runs round. Faces that share a grid point call it with the same indices.
        auto point = [&](int ring, int seg) {
            // At both poles every seg maps to 0, so each pole is a single point with a single
            // radius, and the fan around it closes.
            if (ring == 0 || ring == rings) seg = 0;
            // seg == segs wraps to 0, so the last column meets the first at identical points.
            if (seg == segs) seg = 0;
            const float lat = 3.14159265f * static_cast<float>(ring) / static_cast<float>(rings);
            const float lon = 6.2831853f * static_cast<float>(seg) / static_cast<float>(segs);
            // The radius depends only on ring, seg and seed through demopaint::hash2, so a point
            // shared by several faces gets one position. With rough 0 the ball is a plain sphere,
            // as for the escape pod.
            const float r = radius * (1.0f + rough * (2.0f * demopaint::hash2(ring, seg, seed) - 1.0f));
            // y = r·cos(lat) with lat running 0..π, so ring 0 is the top pole (+y) and ring ==
            // rings is the bottom one.
            return c + V3{r * std::sin(lat) * std::cos(lon), r * std::cos(lat), r * std::sin(lat) * std::sin(lon)};
        };
        for (int i = 0; i < rings; ++i)
            for (int j = 0; j < segs; ++j) {
                // Corners of cell (i, j): a and b lie on ring i, d and e on ring i + 1, with b and
                // e one segment further round.
                const V3 a = point(i, j), b = point(i, j + 1), d = point(i + 1, j), e = point(i + 1, j + 1);
                // In the top cell a and b are both the pole, so the single triangle a, d, e covers
                // it. In the bottom cell d and e are the pole, so a, b, d is used.
                if (i == 0) poly(m, {a, d, e}, c);
                else if (i == rings - 1) poly(m, {a, b, d}, c);
                else {
                    // Middle cells are split along a–e into two triangles. The centre c is inside
                    // for all of them, so each turns away from it.
                    poly(m, {a, b, e}, c);
                    poly(m, {a, e, d}, c);
                }
            }
    }
    // A ring tube around the z axis (radius big, tube radius small).
    void torus(const std::string& m, float big, float small, int segs, int sides) {
        // Point k of ring i. The modulos let i = segs and k = sides wrap onto the first ring and
        // first point, which closes the tube both ways.
        auto point = [&](int i, int k) {
            const float a = 6.2831853f * static_cast<float>(i % segs) / static_cast<float>(segs);
            const float b = 6.2831853f * static_cast<float>(k % sides) / static_cast<float>(sides);
            // Distance from the z axis swings between big − small and big + small as b turns; for
            // the jump hole that is 0.75 to 1.25.
            const float r = big + small * std::cos(b);
            return V3{r * std::cos(a), r * std::sin(a), small * std::sin(b)};
        };
        for (int i = 0; i < segs; ++i) {
            // The tube's centre line at the middle angle of segment i. Every quad of that segment
            // wraps around this point, so poly turns each quad outward.
            const float a = 6.2831853f * (static_cast<float>(i) + 0.5f) / static_cast<float>(segs);
            const V3 tube{big * std::cos(a), big * std::sin(a), 0};
            for (int k = 0; k < sides; ++k)
                poly(m, {point(i, k), point(i + 1, k), point(i + 1, k + 1), point(i, k + 1)}, tube);
        }
    }

    // Builds the OBJ text: a title comment, then every face's corners as separate v lines with no
    // sharing, five texture coordinates, one vn per face, and finally the faces grouped by
    // material.
    std::string obj(const std::string& title) const {
        std::string s = "# " + title + "\n# Made by tools/demo-data/combat_data.\n";
        for (const Face& f : faces_)
            for (const V3& p : f.corners) s += "v " + num(p.x) + " " + num(p.y) + " " + num(p.z) + "\n";
        // Quads use the four unit-square corners 1–4; index 5, at (0.5, 1), serves as the apex of
        // a triangle.
        s += "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvt 0.5 1\n";
        // Normals are written in face order, so face i's normal has OBJ index i + 1.
        for (const Face& f : faces_) s += "vn " + num(f.normal.x) + " " + num(f.normal.y) + " " + num(f.normal.z) + "\n";
        // Faces grouped by material, in order of first use.
        std::vector<std::string> materials;
        // Materials are collected in order of first use, so the output order depends only on the
        // order of calls made on the Model.
        for (const Face& f : faces_)
            if (std::find(materials.begin(), materials.end(), f.material) == materials.end()) materials.push_back(f.material);
        // Each material names a texture file that makePictures writes, such as "kestrel_hull.bmp".
        for (const std::string& m : materials) {
            s += "usemtl " + m + "\n";
            // OBJ indices start at 1. first marks where the current face's corners begin in the v
            // list.
            int first = 1;
            for (size_t i = 0; i < faces_.size(); ++i) {
                const Face& f = faces_[i];
                if (f.material == m) {
                    s += "f";
                    for (size_t k = 0; k < f.corners.size(); ++k) {
                        // Triangles map their corners to texture coordinates 1, 2 and 5, that is
                        // (0,0), (1,0) and (0.5,1); quads use 1 to 4 in order.
                        const int uv = f.corners.size() == 3 ? (k == 2 ? 5 : static_cast<int>(k) + 1) : static_cast<int>(k) + 1;
                        // Each corner is written as v/vt/vn. If a model's first face has 4
                        // corners, its second face starts at v index 5 and uses vn 2.
                        s += " " + std::to_string(first + static_cast<int>(k)) + "/" + std::to_string(uv) + "/" + std::to_string(i + 1);
                    }
                    s += "\n";
                }
                // first advances for every face, including faces of other materials, because the v
                // lines were written for all faces in order. Advancing only on matches would point
                // later groups at the wrong vertices.
                first += static_cast<int>(f.corners.size());
            }
        }
        return s;
    }

private:
    // One polygon as passed to poly or sheet: its texture name, its corners in winding order and
    // its unit normal.
    struct Face {
        std::string material;
        std::vector<V3> corners;
        V3 normal;
    };
    // Faces in order of creation; obj writes vertices and normals in this order.
    std::vector<Face> faces_;
};

// ---------------------------------------------------------------- pictures

struct Rgba {
    // Channels in 0..1 as the painters produce them. Alpha defaults to 1, so opaque colours can be
    // written with three values; paint drops alpha for 3-channel pictures.
    float r = 0, g = 0, b = 0, a = 1;
};

// Little-endian, low byte first, as the WAV header needs.
void put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
// A 32-bit value as two 16-bit halves, the low half first, so its bytes come out little-endian.
void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

using Painter = std::function<Rgba(float u, float v)>;  // u, v in 0..1, v upward

// Paints w by h pixels of the given channels (3 or 4), bottom row first.
std::vector<uint8_t> paint(int w, int h, int channels, const Painter& f) {
    // Row-major, with channels bytes per pixel and the bottom row first.
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * channels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Samples at pixel centres. With w = 64, pixel 0 gets u = 0.5/64 ≈ 0.008 and pixel 63
            // about 0.992, so u and v never reach exactly 0 or 1.
            const Rgba c = f((x + 0.5f) / w, (y + 0.5f) / h);
            uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * channels];
            // demopaint::byte turns each float channel into a byte.
            p[0] = byte(c.r), p[1] = byte(c.g), p[2] = byte(c.b);
            if (channels == 4) p[3] = byte(c.a);
        }
    return pixels;
}

// A 24-bit BMP.
void bmp(const std::string& path, int w, int h, const Painter& f) {
    // The writer's result goes to demopaint::report along with the path; main's exit status comes
    // from demopaint::anyFailed.
    report(imagewrite::writeBmp(path, w, h, paint(w, h, 3, f).data()), path);
}

// An RGBA PNG.
void png(const std::string& path, int w, int h, const Painter& f) {
    // Unlike bmp, the row order is passed to the writer explicitly, and the alpha channel is kept.
    report(imagewrite::writeSimplePng(path, w, h, paint(w, h, 4, f).data(), imagewrite::RowOrder::BottomFirst),
                    path);
}

float distanceFromCentre(float u, float v) {
    // Maps u and v from 0..1 to −1..1. The result is 0 at the centre, 1 at the middle of each edge
    // and about 1.41 at the corners.
    const float dx = u * 2 - 1, dy = v * 2 - 1;
    return std::sqrt(dx * dx + dy * dy);
}

// Hull plating: a base colour in panels with darker seams and a few lights.
Painter plating(Rgba base, int panels, int seed) {
    // Captures base, panels and seed by value, so the painter stays valid after plating returns.
    return [=](float u, float v) {
        // The texture is cut into panels × panels cells. iu and iv pick the cell; fu and fv give
        // the position within it.
        const float pu = u * panels, pv = v * panels;
        const int iu = static_cast<int>(pu), iv = static_cast<int>(pv);
        // One shade per cell, from hash2 of the cell's indices, so every pixel of a panel shares a
        // brightness.
        const float shade = 0.8f + 0.3f * demopaint::hash2(iu, iv, seed);
        const float fu = pu - iu, fv = pv - iv;
        // The seam is a strip along the left and bottom of each cell, 6% of a cell wide. With 4
        // panels on 64 pixels a cell is 16 pixels: its first column (fu ≈ 0.03) is seam, and its
        // second (fu ≈ 0.09) is not.
        const bool seam = fu < 0.06f || fv < 0.06f;
        const float k = seam ? 0.55f : shade;
        Rgba c{base.r * k, base.g * k, base.b * k, 1};
        // A few cells, chosen by a second hash with seed + 7, get a light in the middle fifth of
        // the cell (fu and fv between 0.4 and 0.6); seams never get one.
        if (!seam && demopaint::hash2(iu, iv, seed + 7) > 0.93f && fu > 0.4f && fu < 0.6f && fv > 0.4f && fv < 0.6f)
            c = {1.0f, 0.9f, 0.5f, 1};
        // Nothing pure black: the gun shots key black out.
        c.r = std::max(c.r, 0.02f), c.g = std::max(c.g, 0.02f), c.b = std::max(c.b, 0.02f);
        return c;
    };
}

// A round glow with alpha.
Painter glow(Rgba inner, Rgba outer, float power) {
    // Alpha equals t, so the glow fades to fully transparent at the circle's rim. The corners
    // outside the circle return transparent black.
    return [=](float u, float v) {
        const float r = distanceFromCentre(u, v);
        if (r >= 1) return Rgba{0, 0, 0, 0};
        // t = (1 − r)^power falls from 1 at the centre to 0 at the rim, and a higher power shrinks
        // the bright core: r = 0.5 gives 0.35 at power 1.5 but 0.125 at power 3.
        const float t = std::pow(1 - r, power);
        // The colour blends from outer at t = 0 to inner at t = 1.
        return Rgba{outer.r + (inner.r - outer.r) * t, outer.g + (inner.g - outer.g) * t,
                    outer.b + (inner.b - outer.b) * t, t};
    };
}

// A silhouette on transparent ground for the target display: a body from
// back to front and wings of the given span.
Painter silhouette(Rgba colour, float span, float length, bool capital) {
    return [=](float u, float v) {
        // x is mirrored about the middle, so both halves are painted alike; y runs from −1 at the
        // bottom to 1 at the top.
        const float x = std::fabs(u * 2 - 1), y = v * 2 - 1;
        bool in;
        // Capital ships get a column that narrows upward, half-width 0.22 at y = 0 and about 0.14
        // at y = 0.9; span and length are not used for them.
        if (capital) in = x < 0.22f * (1.0f - 0.4f * y) && std::fabs(y) < 0.9f;
        else in = (x < 0.12f && std::fabs(y) < length) || (x < span && y > -0.5f && y < -0.1f + x * -0.8f + 0.3f);
        // For other ships the shape is a body of half-width 0.12 where |y| < length, plus a wing
        // band above y = −0.5 and below 0.2 − 0.8·x out to span. The upper edge sweeps back,
        // reaching −0.2 at x = 0.5, and the band closes at x = 0.875.
        if (!in) return Rgba{0, 0, 0, 0};
        // Pixels inside the shape get the given colour at alpha 0.9.
        return Rgba{colour.r, colour.g, colour.b, 0.9f};
    };
}

// A frame line of width w around the picture's edge (for HUD pieces).
Painter frame(Rgba colour, float w) {
    return [=](float u, float v) {
        // w is a fraction of each side, so on a picture that is not square the line is thicker
        // across the long side: hud_autopilot, 64 × 16 with w = 0.12, gets left and right lines
        // about 7.7 pixels wide but top and bottom lines about 1.9 pixels.
        const bool edge = u < w || u > 1 - w || v < w || v > 1 - w;
        return edge ? colour : Rgba{0, 0, 0, 0};
    };
}

// ---------------------------------------------------------------- sounds

// A 16-bit mono WAV at 11025 Hz.
void wav(const std::string& path, const std::vector<float>& samples) {
    // The rate written into the header; it must match kRate, which glide and noise use to compute
    // their samples.
    const uint32_t rate = 11025;
    // Two bytes per 16-bit sample, so the 882 samples of beep.wav make 1764 data bytes.
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    // The RIFF size counts everything after these first 8 bytes: 36 bytes for "WAVE", the fmt
    // chunk and the data header, plus the samples.
    put32(out, 36 + bytes);
    out += "WAVEfmt ";
    // A fmt chunk of 16 bytes: format 1 (integer PCM), 1 channel, the rate, rate × 2 bytes per
    // second, block align 2 and 16 bits per sample.
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, rate);
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, bytes);
    for (float s : samples) {
        // Samples are clamped to −1..1 first, so sums from mix that overshoot are clipped instead
        // of wrapping round. Full scale is 32000, just below the 16-bit limit of 32767.
        const int v = static_cast<int>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32000.0f));
        // Casting through int16_t and then uint16_t keeps the two's complement bits of negative
        // values: −32000 becomes 0x8300, written low byte first.
        put16(out, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(v))));
    }
    // The header and samples travel as bytes in a std::string, which can hold the zero bytes the
    // header contains.
    writeText(path, out);
}

constexpr float kRate = 11025.0f;

// A tone gliding from f0 to f1 Hz over seconds, with an attack and a decay.
std::vector<float> glide(float f0, float f1, float seconds, float decay, float volume = 0.6f) {
    // The length is truncated to whole samples, so 0.08 s gives 882.
    std::vector<float> s(static_cast<size_t>(seconds * kRate));
    // The phase accumulates step by step, so the frequency can change without jumps in the wave; a
    // double keeps the sum precise over long tones.
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The frequency moves linearly from f0 at t = 0 toward f1 at the end. Equal f0 and f1 give
        // a steady tone, and f0 = f1 = 0 gives silence, which premissilelock uses as a gap.
        const float f = f0 + (f1 - f0) * t / seconds;
        phase += 6.283185307 * f / kRate;
        // The envelope combines a 5 ms linear attack (t·200 reaches 1 at 0.005 s), an exponential
        // decay at rate decay per second, and a 20 ms fade at the end, so the sound ends near zero
        // instead of cutting off.
        const float env = std::min(1.0f, t * 200.0f) * std::exp(-decay * t) * std::min(1.0f, (seconds - t) * 50.0f);
        s[i] = volume * env * static_cast<float>(std::sin(phase));
    }
    return s;
}

// Filtered noise: a rumble for low smoothing near 1, a hiss near 0.
std::vector<float> noise(float seconds, float decay, float smoothing, int seed, float volume = 0.8f) {
    // As in glide, the length is truncated to whole samples.
    std::vector<float> s(static_cast<size_t>(seconds * kRate));
    // Each call gets a fresh generator from seed, so the same seed always gives the same noise
    // whatever was made before.
    Lcg r(static_cast<uint32_t>(seed));
    float y = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // A one-pole low-pass on white noise in −1..1. Smoothing near 1 keeps most of the previous
        // value and passes only slow changes, giving a rumble; near 0 the output follows the raw
        // noise, giving a hiss.
        y = smoothing * y + (1 - smoothing) * (r.next() * 2 - 1);
        // The same shape as glide's envelope, but with a faster attack of about 3.3 ms.
        const float env = std::min(1.0f, t * 300.0f) * std::exp(-decay * t) * std::min(1.0f, (seconds - t) * 50.0f);
        // Heavier smoothing also lowers the amplitude, so the factor 1 + 2·smoothing makes up for
        // it: ×2.9 at 0.95, ×1 at 0.
        s[i] = volume * env * y * (1.0f + 2.0f * smoothing);
    }
    return s;
}

// Overlays b on a. The result is as long as the longer input, and the samples add, so they may
// exceed 1 until wav clamps them.
std::vector<float> mix(std::vector<float> a, const std::vector<float>& b) {
    if (b.size() > a.size()) a.resize(b.size(), 0.0f);
    for (size_t i = 0; i < b.size(); ++i) a[i] += b[i];
    return a;
}

// Plays a and then b: the lists are concatenated and their lengths add.
std::vector<float> then(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---------------------------------------------------------------- data

void makeModels(const std::string& out, const std::string& models) {
    // Writes dir/name.obj. The names saved to the model folder match the ".mesh.bin" names used by
    // the ship files and weapons.xml, e.g. "kestrel" for kestrel.mesh.bin.
    auto save = [&](const std::string& dir, const std::string& name, const Model& m, const char* title) {
        writeText(dir + "/" + name + ".obj", m.obj(title));
    };
    {  // Kestrel: a light interceptor, a dart with straight wings.
        Model m;
        // The main hull runs from z −3 to 1.6, where the nose block starts with the same 0.55 by
        // 0.45 half size and tapers to 0.12 by 0.1 at z 3.4.
        m.frustum("kestrel_hull.bmp", 0, 0, -3.0f, 0.7f, 0.5f, 1.6f, 0.55f, 0.45f);
        m.frustum("kestrel_hull.bmp", 0, 0, 1.6f, 0.55f, 0.45f, 3.4f, 0.12f, 0.1f);
        m.frustum("canopy.bmp", 0, 0.55f, -0.2f, 0.35f, 0.12f, 1.4f, 0.2f, 0.08f);
        // The wings sit at y −0.1: the root is at x ±0.6 with chord ±1.1 about z −1.2, the tip at
        // x ±3 with chord ±0.5 about z −1.6, and each is 0.16 thick.
        m.wing("kestrel_hull.bmp", -0.1f, 0.6f, -1.2f, 1.1f, 3.0f, -1.6f, 0.5f, 0.08f);
        m.wing("kestrel_hull.bmp", -0.1f, -0.6f, -1.2f, 1.1f, -3.0f, -1.6f, 0.5f, 0.08f);
        // Two engines behind the hull at x ±0.45; kestrel.ship.xml puts its thrusters at the same
        // (±0.45, −0.1, −3.4).
        m.cylinder("engine.bmp", 0.45f, -0.1f, -3.4f, -2.6f, 0.3f, 0.32f, 8);
        m.cylinder("engine.bmp", -0.45f, -0.1f, -3.4f, -2.6f, 0.3f, 0.32f, 8);
        save(models, "kestrel", m, "Kestrel interceptor");
        // The missile rail is a model of its own, which kestrel.ship.xml fits twice as pods at x
        // ±1.6.
        Model pod;
        pod.cylinder("engine.bmp", 0, 0, -0.8f, 0.8f, 0.2f, 0.12f, 6);
        save(models, "kestrel_pod", pod, "Kestrel missile rail");
    }
    {  // Wraith: a heavy fighter, a swept delta with twin fins.
        Model m;
        m.frustum("wraith_hull.bmp", 0, 0, -3.5f, 0.9f, 0.6f, 2.5f, 0.5f, 0.4f);
        m.frustum("wraith_hull.bmp", 0, 0, 2.5f, 0.5f, 0.4f, 4.0f, 0.15f, 0.15f);
        m.frustum("canopy.bmp", 0, 0.6f, 0.5f, 0.35f, 0.15f, 2.2f, 0.2f, 0.08f);
        m.wing("wraith_hull.bmp", -0.2f, 0.8f, -1.0f, 2.2f, 4.0f, -3.0f, 0.6f, 0.1f);
        m.wing("wraith_hull.bmp", -0.2f, -0.8f, -1.0f, 2.2f, -4.0f, -3.0f, 0.6f, 0.1f);
        // The two fins are thin boxes, 0.12 thick and 1.4 tall and long, standing at x ±0.9 above
        // the rear hull.
        m.box("wraith_hull.bmp", {0.9f, 0.9f, -2.6f}, {0.06f, 0.7f, 0.7f});
        m.box("wraith_hull.bmp", {-0.9f, 0.9f, -2.6f}, {0.06f, 0.7f, 0.7f});
        // A single engine; wraith.ship.xml puts its one thruster at z −4.2, the engine's rear end.
        m.cylinder("engine.bmp", 0, 0, -4.2f, -3.4f, 0.5f, 0.55f, 10);
        save(models, "wraith", m, "Wraith heavy fighter");
    }
    {  // Pelican: a tanker with two fuel drums and a docking collar below.
        Model m;
        // The hull box is 3.2 × 2.4 × 10, centred on the origin; the nose block starts at its
        // front face, z 5.
        m.box("pelican_hull.bmp", {0, 0, 0}, {1.6f, 1.2f, 5.0f});
        m.frustum("pelican_hull.bmp", 0, 0.2f, 5.0f, 1.4f, 0.9f, 6.5f, 0.8f, 0.5f);
        // The fuel drums lie either side at x ±2.3, running from z −4 to 3.5.
        m.cylinder("tank.bmp", 2.3f, 0, -4.0f, 3.5f, 0.8f, 0.8f, 10);
        m.cylinder("tank.bmp", -2.3f, 0, -4.0f, 3.5f, 0.8f, 0.8f, 10);
        // The docking collar sits under the hull at y −1.5; pelican.ship.xml's dock point is below
        // it at y −2.2.
        m.cylinder("engine.bmp", 0, -1.5f, -1.0f, 1.0f, 0.5f, 0.5f, 8);
        m.cylinder("engine.bmp", 0, 0, -6.0f, -5.0f, 0.9f, 1.0f, 10);
        save(models, "pelican", m, "Pelican tanker");
    }
    {  // Bastion: a carrier, a long hull with a deck and a bridge tower.
        Model m;
        // The carrier hull is 14 × 8 × 60. A tapered bow extends it to z 40, and a stern block
        // reaches back to z −38.
        m.box("bastion_hull.bmp", {0, 0, 0}, {7.0f, 4.0f, 30.0f});
        m.frustum("bastion_hull.bmp", 0, 0, 30.0f, 7.0f, 4.0f, 40.0f, 3.0f, 2.0f);
        // The deck is a slab 18 wide, wider than the hull, lying across its top at y 4.6.
        m.box("bastion_hull.bmp", {0, 4.6f, -5.0f}, {9.0f, 0.6f, 22.0f});
        m.frustum("bastion_hull.bmp", 0, -1.0f, -38.0f, 5.0f, 3.0f, -30.0f, 6.5f, 3.5f);
        save(models, "bastion", m, "Bastion carrier hull");
        // The capital ship's components are separate models. bastion.ship.xml places the engine
        // block at z −36 and the bridge at (0, 8, −12), each with its "_wreck" model as
        // damaged_mesh.
        Model engine;
        engine.cylinder("engine.bmp", -3.0f, 0, -4.0f, 4.0f, 2.2f, 2.4f, 12);
        engine.cylinder("engine.bmp", 3.0f, 0, -4.0f, 4.0f, 2.2f, 2.4f, 12);
        engine.box("bastion_hull.bmp", {0, 0, 0}, {1.5f, 1.5f, 3.5f});
        save(models, "bastion_engine", engine, "Bastion engine block");
        Model engineWreck;
        // The wreck versions use the scorched texture, bent and shortened shapes, and only 7
        // sides.
        engineWreck.cylinder("scorched.bmp", -3.0f, -0.6f, -4.0f, 2.0f, 2.2f, 1.2f, 7);
        engineWreck.cylinder("scorched.bmp", 3.0f, -0.3f, -3.0f, 4.0f, 1.9f, 2.3f, 7);
        save(models, "bastion_engine_wreck", engineWreck, "Bastion engine block, destroyed");
        Model bridge;
        bridge.frustum("bastion_hull.bmp", 0, 0, -3.0f, 2.5f, 3.0f, 3.0f, 2.0f, 2.2f);
        bridge.box("canopy.bmp", {0, 2.0f, 3.1f}, {1.8f, 0.5f, 0.2f});
        save(models, "bastion_bridge", bridge, "Bastion bridge tower");
        Model bridgeWreck;
        bridgeWreck.frustum("scorched.bmp", 0.3f, -1.0f, -3.0f, 2.5f, 1.5f, 2.5f, 1.4f, 0.9f);
        save(models, "bastion_bridge_wreck", bridgeWreck, "Bastion bridge tower, destroyed");
        Model base;  // a squat housing on the deck, its front toward +z
        // A housing that narrows from 1.4 by 0.6 half size at the rear to 1.1 by 0.5 at the front,
        // above a flat footing.
        base.frustum("turret.bmp", 0, 0.4f, -1.4f, 1.4f, 0.6f, 1.4f, 1.1f, 0.5f);
        base.box("turret.bmp", {0, -0.3f, 0}, {1.0f, 0.3f, 1.0f});
        save(models, "turret_base", base, "Gun turret base");
        Model baseWreck;
        baseWreck.frustum("scorched.bmp", 0.2f, 0.1f, -1.2f, 1.2f, 0.4f, 0.9f, 0.6f, 0.2f);
        save(models, "turret_base_wreck", baseWreck, "Gun turret base, destroyed");
        Model barrel;
        // The barrels run from z 0 to 3 at x ±0.35, so their ends are at (±0.35, 0, 3), the
        // turretmounts points in bastion.ship.xml.
        barrel.cylinder("turret.bmp", 0.35f, 0, 0, 3.0f, 0.18f, 0.14f, 6);
        barrel.cylinder("turret.bmp", -0.35f, 0, 0, 3.0f, 0.18f, 0.14f, 6);
        save(models, "turret_barrel", barrel, "Gun turret twin barrel");
    }
    {  // Wreckage, shots, missiles, the escape pod, rocks and the cockpit.
        Model a, b, c;
        // Debris pieces are rough lumps: seeds 11 to 13 make each one different, and low ring and
        // segment counts keep them angular.
        a.rock("scorched.bmp", {0, 0, 0}, 0.9f, 0.45f, 11, 4, 5);
        b.rock("scorched.bmp", {0, 0, 0}, 0.6f, 0.5f, 12, 3, 5);
        c.rock("scorched.bmp", {0, 0, 0}, 2.5f, 0.45f, 13, 4, 6);
        save(models, "debris_small", a, "Wreck piece");
        save(models, "debris_shard", b, "Wreck shard");
        save(models, "debris_large", c, "Large wreck piece");
        Model pulse;
        // A square rod 0.16 thick and 1.6 long along z.
        pulse.frustum("shot_red.bmp", 0, 0, -0.8f, 0.08f, 0.08f, 0.8f, 0.08f, 0.08f);
        save(models, "pulse", pulse, "Pulse laser bolt");
        Model slug;
        // A short block that narrows toward the front.
        slug.frustum("shot_blue.bmp", 0, 0, -0.4f, 0.15f, 0.15f, 0.4f, 0.1f, 0.1f);
        save(models, "slug", slug, "Mass driver slug");
        Model hawk;
        // The Hawk has a body from z −1 to 0.8, a pointed nose out to 1.2, and two small fins near
        // the tail.
        hawk.cylinder("missile.bmp", 0, 0, -1.0f, 0.8f, 0.12f, 0.12f, 6);
        hawk.frustum("missile.bmp", 0, 0, 0.8f, 0.1f, 0.1f, 1.2f, 0.02f, 0.02f);
        hawk.wing("missile.bmp", 0, 0.1f, -0.8f, 0.2f, 0.35f, -0.9f, 0.08f, 0.01f);
        hawk.wing("missile.bmp", 0, -0.1f, -0.8f, 0.2f, -0.35f, -0.9f, 0.08f, 0.01f);
        save(models, "hawk", hawk, "Hawk missile");
        Model dart;
        dart.cylinder("missile.bmp", 0, 0, -0.7f, 0.7f, 0.08f, 0.05f, 5);
        save(models, "dart", dart, "Dart rocket");
        Model pod;
        // rough 0 makes the pod an exact sphere of radius 0.8, with an engine stub behind it.
        pod.rock("pod.bmp", {0, 0, 0}, 0.8f, 0.0f, 1, 4, 8);
        pod.cylinder("engine.bmp", 0, 0, -1.0f, -0.6f, 0.3f, 0.3f, 6);
        save(models, "ejectpod", pod, "Escape pod");
        Model rock1, rock2;
        // Asteroids of radius 10 and 6, with more rings and segments than the debris for a rounder
        // outline.
        rock1.rock("rock.bmp", {0, 0, 0}, 10.0f, 0.3f, 21, 6, 9);
        rock2.rock("rock.bmp", {0, 0, 0}, 6.0f, 0.4f, 22, 5, 8);
        save(models, "asteroid_g_01", rock1, "Asteroid, large");
        save(models, "asteroid_g_02", rock2, "Asteroid, small");
        Model cockpit;  // the canopy frame in front of the eye
        // Four bars at z 1, ahead of the eye: a sill below, posts at x ±0.8 and a top bar. Every
        // ship file that has a cockpit names this model, co_tig.mesh.bin.
        cockpit.box("canopy_frame.bmp", {0, -0.55f, 1.0f}, {0.9f, 0.12f, 0.3f});
        cockpit.box("canopy_frame.bmp", {0.8f, 0.0f, 1.0f}, {0.04f, 0.6f, 0.04f});
        cockpit.box("canopy_frame.bmp", {-0.8f, 0.0f, 1.0f}, {0.04f, 0.6f, 0.04f});
        cockpit.box("canopy_frame.bmp", {0, 0.6f, 1.0f}, {0.84f, 0.04f, 0.04f});
        save(models, "co_tig", cockpit, "Cockpit frame");
    }
    {  // The hangar of the take-off and landing scenes: a hall open to +z,
       // 35 wide, 9.3 high and 33.08 deep with its floor at y = -4.65, and a
       // landing bay behind an opening in its back wall, 20 wide, as high as
       // the hall and 14 deep. Every face is seen from both sides.
        Model m;
        // Half sizes 17.5, 4.65 and 16.54 give the 35 × 9.3 × 33.08 hall.
        const float x = 17.5f, y = 4.65f, z = 16.54f;  // the hall
        // The bay reaches 10 either side of the middle and is as tall as the hall; its far end
        // lies 14 behind the hall's back wall at z −16.54, at −30.54.
        const float bx = 10.0f, by = y, bz = z + 14.0f;  // the bay
        // The floor at y −4.65, stored in both windings like every face here.
        m.sheet("hangar_floor.bmp", {{-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}});
        m.sheet("hangar_wall.bmp", {{-x, y, -z}, {x, y, -z}, {x, y, z}, {-x, y, z}});
        // The side walls at x ∓17.5 run the full depth; no face is placed at z +16.54, so the hall
        // stays open there.
        m.sheet("hangar_wall.bmp", {{-x, -y, -z}, {-x, y, -z}, {-x, y, z}, {-x, -y, z}});
        m.sheet("hangar_wall.bmp", {{x, -y, -z}, {x, y, -z}, {x, y, z}, {x, -y, z}});
        // The back wall around the bay's opening.
        m.sheet("hangar_wall.bmp", {{-x, -y, -z}, {-bx, -y, -z}, {-bx, y, -z}, {-x, y, -z}});
        // Together with the piece from −17.5 to −10, this leaves a full-height gap 20 wide in the
        // back wall, where the bay opens.
        m.sheet("hangar_wall.bmp", {{bx, -y, -z}, {x, -y, -z}, {x, y, -z}, {bx, y, -z}});
        // The bay.
        m.sheet("hangar_floor.bmp", {{-bx, -by, -bz}, {bx, -by, -bz}, {bx, -by, -z}, {-bx, -by, -z}});
        // The bay's ceiling, then its side walls at x ±10 and its far wall at z −30.54. No face
        // closes z −16.54, where the bay joins the hall.
        m.sheet("hangar_wall.bmp", {{-bx, by, -bz}, {bx, by, -bz}, {bx, by, -z}, {-bx, by, -z}});
        m.sheet("hangar_wall.bmp", {{-bx, -by, -bz}, {-bx, by, -bz}, {-bx, by, -z}, {-bx, -by, -z}});
        m.sheet("hangar_wall.bmp", {{bx, -by, -bz}, {bx, by, -bz}, {bx, by, -z}, {bx, -by, -z}});
        m.sheet("hangar_wall.bmp", {{-bx, -by, -bz}, {bx, -by, -bz}, {bx, by, -bz}, {-bx, by, -bz}});
        save(models, "hangerc", m, "Hangar with landing bay");
    }
    {  // Read as OBJ by the game itself.
        Model ring;
        std::vector<V3> inner, outer;
        const int n = 24;
        // The ring lies in the y = 0 plane: 24 flat quads of 15 degrees each, from radius 0.7 to
        // 1, stored both ways for 48 faces.
        for (int i = 0; i < n; ++i) {
            const float a0 = 6.2831853f * static_cast<float>(i) / n, a1 = 6.2831853f * static_cast<float>(i + 1) / n;
            ring.sheet("shockwave.png", {{std::cos(a0) * 0.7f, 0, std::sin(a0) * 0.7f},
                                         {std::cos(a0), 0, std::sin(a0)},
                                         {std::cos(a1), 0, std::sin(a1)},
                                         {std::cos(a1) * 0.7f, 0, std::sin(a1) * 0.7f}});
        }
        save(out, "shockwave", ring, "Shock wave ring");
        Model hole;
        // A torus of 24 × 6 = 144 quads, radius 1 with tube radius 0.25, around the z axis.
        hole.torus("jumphole.png", 1.0f, 0.25f, 24, 6);
        save(out, "jumphole2", hole, "Jump hole");
    }
}

void makePictures(const std::string& out) {
    // Hull plating and part textures.
    bmp(out + "/kestrel_hull.bmp", 64, 64, plating({0.62f, 0.66f, 0.72f}, 4, 1));
    bmp(out + "/wraith_hull.bmp", 64, 64, plating({0.55f, 0.25f, 0.2f}, 4, 2));
    bmp(out + "/pelican_hull.bmp", 64, 64, plating({0.7f, 0.62f, 0.35f}, 3, 3));
    bmp(out + "/bastion_hull.bmp", 128, 128, plating({0.45f, 0.5f, 0.55f}, 8, 4));
    bmp(out + "/hangar_wall.bmp", 64, 64, plating({0.85f, 0.85f, 0.85f}, 4, 5));
    bmp(out + "/hangar_floor.bmp", 64, 64, plating({0.7f, 0.7f, 0.72f}, 8, 6));
    bmp(out + "/turret.bmp", 32, 32, plating({0.4f, 0.42f, 0.38f}, 2, 5));
    bmp(out + "/tank.bmp", 32, 32, plating({0.8f, 0.75f, 0.6f}, 2, 6));
    bmp(out + "/engine.bmp", 32, 32, plating({0.3f, 0.3f, 0.34f}, 2, 7));
    bmp(out + "/scorched.bmp", 32, 32, plating({0.22f, 0.18f, 0.15f}, 3, 8));
    bmp(out + "/missile.bmp", 32, 32, plating({0.85f, 0.85f, 0.8f}, 1, 9));
    bmp(out + "/pod.bmp", 32, 32, plating({0.9f, 0.5f, 0.1f}, 2, 10));
    bmp(out + "/canopy_frame.bmp", 16, 16, plating({0.25f, 0.27f, 0.3f}, 1, 11));
    bmp(out + "/canopy.bmp", 32, 32, [](float u, float v) {
        // Brightest along the diagonal where u equals v, fading to the base level once |u − v|
        // reaches 1/3, which leaves a streak across the glass.
        const float s = 0.3f + 0.5f * std::pow(std::max(0.0f, 1.0f - std::fabs(u - v) * 3.0f), 2.0f);
        return Rgba{0.1f + s * 0.3f, 0.2f + s * 0.4f, 0.35f + s * 0.5f, 1};
    });
    bmp(out + "/rock.bmp", 64, 64, [](float u, float v) {
        // Two scales of blotches: 16 × 16 cells weighted 0.6, and 64 × 64 cells, one per pixel at
        // this size, weighted 0.4.
        const float n = 0.6f * demopaint::hash2(static_cast<int>(u * 16), static_cast<int>(v * 16), 31) +
                        0.4f * demopaint::hash2(static_cast<int>(u * 64), static_cast<int>(v * 64), 32);
        return Rgba{0.3f + 0.25f * n, 0.27f + 0.22f * n, 0.24f + 0.2f * n, 1};
    });
    // Gun shot meshes: black is keyed out.
    bmp(out + "/shot_red.bmp", 16, 16, [](float u, float) {
        // k is 1 down the middle column and 0 at the left and right edges. Red stays at 1, so no
        // pixel is black.
        const float k = 1.0f - std::fabs(u * 2 - 1);
        return Rgba{1.0f, 0.2f + 0.6f * k, 0.15f + 0.5f * k, 1};
    });
    bmp(out + "/shot_blue.bmp", 16, 16, [](float u, float) {
        const float k = 1.0f - std::fabs(u * 2 - 1);
        return Rgba{0.3f + 0.6f * k, 0.6f + 0.4f * k, 1.0f, 1};
    });
    // Shot billboards.
    png(out + "/bolt_red.png", 16, 64, [](float u, float v) {
        // A soft streak 16 wide and 64 tall. Alpha falls linearly across u and with the square of
        // the offset along v, is scaled by 1.6 and clamped, so the middle is solid; the colour
        // whitens as alpha rises.
        const float dx = std::fabs(u * 2 - 1), dy = std::fabs(v * 2 - 1);
        const float a = std::clamp((1 - dx) * (1 - dy * dy) * 1.6f, 0.0f, 1.0f);
        return Rgba{1, 0.3f + 0.7f * a * a, 0.2f + 0.6f * a * a, a};
    });
    png(out + "/bolt_blue.png", 32, 32, glow({0.9f, 0.95f, 1}, {0.2f, 0.4f, 1}, 1.5f));

    // Sky.
    auto stars = [](int seed, Rgba tint) {
        return [=](float u, float v) {
            // 256 cells each way, one per pixel on these 256-pixel pictures, so each pixel is a
            // star or not on its own.
            const int x = static_cast<int>(u * 256), y = static_cast<int>(v * 256);
            const float h = demopaint::hash2(x, y, seed);
            // A faint tinted haze: 0.05 × (1 + sin·cos) ranges from 0 to 0.1 of the tint.
            const float haze = 0.05f * (1.0f + std::sin(u * 6.0f + seed) * std::cos(v * 5.0f - seed));
            Rgba c{tint.r * haze, tint.g * haze, tint.b * haze, 1};
            // Only pixels whose hash exceeds 0.994 become stars, drawn near white with the blue
            // cut by up to a fifth.
            if (h > 0.994f) {
                const float b = 0.5f + 0.5f * demopaint::hash2(x, y, seed + 1);
                c = {b, b, b * (0.8f + 0.2f * demopaint::hash2(y, x, seed)), 1};
            }
            return c;
        };
    };
    png(out + "/stars_sides.png", 256, 256, stars(41, {0.4f, 0.5f, 1.0f}));
    png(out + "/stars_top.png", 256, 256, stars(42, {0.6f, 0.4f, 0.9f}));
    png(out + "/stars_bottom.png", 256, 256, stars(43, {0.3f, 0.6f, 0.8f}));

    // Explosion frames: a fireball that grows, then thins out.
    for (int i = 0; i <= 18; ++i) {
        // t runs from 0 to 1 across frames 0 to 18.
        const float t = static_cast<float>(i) / 18.0f;
        // The radius, as a share of the picture, grows fast and then slower: 0.35 at frame 0,
        // about 0.81 at frame 9 (t = 0.5) and 1 at frame 18.
        const float size = 0.35f + 0.65f * std::sqrt(t);
        png(out + "/explosion" + std::to_string(i) + ".png", 64, 64, [=](float u, float v) {
            const float r = distanceFromCentre(u, v) / size;
            // The lump pattern is seeded with i / 3, so it changes only every three frames (0–2,
            // 3–5, ...), over 12 × 12 cells.
            const float lumps = 0.85f + 0.3f * demopaint::hash2(static_cast<int>(u * 12), static_cast<int>(v * 12), i / 3);
            if (r * lumps >= 1) return Rgba{0, 0, 0, 0};
            // Heat falls with distance from the centre and with time, down to a fifth at t = 1;
            // the channels follow it from near white in a hot core to dull orange-red.
            const float heat = (1 - r * lumps) * (1.0f - 0.8f * t);
            // Alpha scales with 1 − t², so the last frame (t = 1) is fully transparent, and the
            // fireball thins out as it nears the end.
            const float a = std::clamp((1 - r * lumps) * 2.0f * (1.0f - t * t), 0.0f, 1.0f);
            return Rgba{std::min(1.0f, 0.6f + heat * 1.2f), 0.25f + heat * 1.1f, heat * heat * 0.9f, a};
        });
    }
    // Decoy flares, dim (0) to bright (6).
    for (int i = 0; i <= 6; ++i) {
        // Brightness b runs from 0.35 at frame 0 to 1 at frame 6.
        const float b = 0.35f + 0.65f * static_cast<float>(i) / 6.0f;
        // The glow's power falls from 4.5 at frame 0 to 1.5 at frame 6, so dim frames get a small
        // core and bright ones a broad glow.
        png(out + "/decoy" + std::to_string(i) + ".png", 32, 32,
            glow({b, b, b * 0.85f}, {b, b * 0.5f, 0.1f}, 1.5f + static_cast<float>(6 - i) * 0.5f));
    }
    png(out + "/missileengineglow.png", 32, 32, glow({1, 0.95f, 0.8f}, {1, 0.4f, 0.1f}, 2.0f));
    png(out + "/shockwave.png", 64, 16, [](float u, float v) {
        // Alpha follows sin(π·v), so it is 0 along the top and bottom edges and highest midway,
        // with a flicker that changes every 1/32 of u.
        const float a = std::sin(v * 3.14159f) * (0.6f + 0.4f * demopaint::hash2(static_cast<int>(u * 32), 0, 51));
        return Rgba{0.7f, 0.85f, 1, a};
    });
    png(out + "/jumphole.png", 64, 16, [](float u, float v) {
        // u·31.4159 is about 10π, so five light stripes cross the picture, slanted by the v term.
        const float a = 0.5f + 0.5f * std::sin(u * 31.4159f + v * 6.0f);
        return Rgba{0.3f + 0.4f * a, 0.5f + 0.3f * a, 1, 0.4f + 0.5f * a};
    });

    // Target display pictures.
    png(out + "/kestrel2d.png", 64, 64, silhouette({0.7f, 0.8f, 0.9f}, 0.9f, 0.85f, false));
    png(out + "/wraith2d.png", 64, 64, silhouette({0.9f, 0.5f, 0.4f}, 1.0f, 0.9f, false));
    png(out + "/pelican2d.png", 64, 64, silhouette({0.9f, 0.85f, 0.5f}, 0.5f, 0.9f, false));
    png(out + "/bastion2d.png", 64, 64, silhouette({0.6f, 0.7f, 0.8f}, 0.0f, 0.0f, true));
    // The escape pod's picture is a broad glow (power 0.3) rather than a silhouette.
    png(out + "/ejectpod2d.png", 64, 64, glow({1, 0.7f, 0.3f}, {0.8f, 0.4f, 0.1f}, 0.3f));
    png(out + "/hawk2d.png", 64, 64, silhouette({0.9f, 0.9f, 0.9f}, 0.4f, 0.9f, false));
    png(out + "/dart2d.png", 64, 64, silhouette({0.9f, 0.9f, 0.6f}, 0.25f, 0.9f, false));

    // Weapon icons, keyed on magenta.
    auto icon = [](Rgba c, int kind) {
        return [=](float u, float v) {
            const float x = u * 2 - 1, y = v * 2 - 1;
            bool in = false;
            // kind 0 is a bar, 1 a disc of radius about 0.59, 2 a bar with a block at its left
            // end, and any other kind a thinner bar.
            if (kind == 0) in = std::fabs(y) < 0.15f && std::fabs(x) < 0.8f;
            else if (kind == 1) in = x * x + y * y < 0.35f;
            else if (kind == 2) in = (std::fabs(y) < 0.12f && std::fabs(x) < 0.7f) || (x < -0.4f && std::fabs(y) < 0.4f && x > -0.7f);
            else in = std::fabs(y) < 0.08f && std::fabs(x) < 0.8f;
            return in ? c : Rgba{1, 0, 1, 1};
        };
    };
    bmp(out + "/icon_pulse.bmp", 32, 16, icon({1, 0.3f, 0.2f}, 0));
    bmp(out + "/icon_massdriver.bmp", 32, 16, icon({0.4f, 0.6f, 1}, 1));
    bmp(out + "/icon_hawk.bmp", 32, 16, icon({0.9f, 0.9f, 0.9f}, 2));
    bmp(out + "/icon_dart.bmp", 32, 16, icon({0.9f, 0.9f, 0.5f}, 3));

    // Lock reticles: four corner pieces each, black keyed out.
    auto corner = [](Rgba c, int side) {
        return [=](float u, float v) {
            bool in;
            // The left piece is a bracket, a bar at the left edge with arms along the top and
            // bottom reaching 0.8 across; the right piece mirrors it.
            if (side == 0) in = u < 0.25f || ((v > 0.8f || v < 0.2f) && u < 0.8f);       // left
            else if (side == 1) in = u > 0.75f || ((v > 0.8f || v < 0.2f) && u > 0.2f);  // right
            else if (side == 2) in = v > 0.75f && std::fabs(u * 2 - 1) < 0.35f;         // top
            else in = v < 0.25f && std::fabs(u * 2 - 1) < 0.35f;                         // bottom
            // Pixels outside the piece are opaque black, the key colour for these BMPs.
            return in ? c : Rgba{0, 0, 0, 1};
        };
    };
    // The four file names of each set; weapons.xml names the folders "reticles/lock/" and
    // "reticles/seek/" that they are written into.
    const char* pieces[4] = {"left.bmp", "right.bmp", "top.bmp", "bottom.bmp"};
    for (int i = 0; i < 4; ++i) {
        // The red set goes to lock and the yellow set to seek; main creates both folders before
        // anything is written.
        bmp(out + "/reticles/lock/" + pieces[i], 16, 16, corner({1, 0.25f, 0.2f}, i));
        bmp(out + "/reticles/seek/" + pieces[i], 16, 16, corner({1, 0.85f, 0.2f}, i));
    }

    // Head-up display pieces.
    png(out + "/hud_autopilot.png", 64, 16, frame({0.3f, 1, 0.4f, 1}, 0.12f));
    png(out + "/hud_lock.png", 64, 16, frame({1, 0.2f, 0.2f, 1}, 0.15f));
    // In the 64 × 32 picture, the ring between r 0.75 and 1 comes out as an ellipse twice as wide
    // as it is tall; the rest is opaque black.
    png(out + "/hud_oval.png", 64, 32, [](float u, float v) {
        const float x = u * 2 - 1, y = v * 2 - 1;
        const float r = x * x + y * y;
        return r < 1 && r > 0.75f ? Rgba{0.4f, 0.9f, 0.5f, 1} : Rgba{0, 0, 0, 1};
    });
    png(out + "/hud_eject.png", 64, 16, frame({1, 0.6f, 0.1f, 1}, 0.2f));
    png(out + "/hud_left.png", 16, 64, frame({0.4f, 0.9f, 0.5f, 0.8f}, 0.1f));
    png(out + "/hud_right.png", 16, 64, frame({0.4f, 0.9f, 0.5f, 0.8f}, 0.1f));
    // Energy and fuel bars brighten from bottom to top, since v runs upward.
    png(out + "/hud_energy.png", 16, 64, [](float, float v) { return Rgba{0.2f, 0.5f + 0.5f * v, 1, 0.9f}; });
    png(out + "/hud_fuel.png", 16, 64, [](float, float v) { return Rgba{1, 0.5f + 0.4f * v, 0.2f, 0.9f}; });

    // Crosshairs, one shape per kind of gun: 1 a gun that never runs dry,
    // 2 one with ammunition, 3 every gun (and turrets), 4 a charging gun.
    const Rgba sight{0.55f, 1, 0.6f, 0.9f};
    // Fully transparent; every crosshair below uses it for the pixels off its shape.
    const Rgba none{0, 0, 0, 0};
    png(out + "/crosshair1.png", 32, 32, [=](float u, float v) {
        const float x = std::fabs(u * 2 - 1), y = std::fabs(v * 2 - 1);
        // Four arms, 0.07 wide, reaching from 0.25 to 0.8 of the half size out from the centre,
        // which leaves the middle empty.
        const bool arm = (x < 0.07f && y > 0.25f && y < 0.8f) || (y < 0.07f && x > 0.25f && x < 0.8f);
        return arm ? sight : none;
    });
    png(out + "/crosshair2.png", 32, 32, [=](float u, float v) {
        const float x = std::fabs(u * 2 - 1), y = std::fabs(v * 2 - 1);
        const bool arm = (x < 0.07f && y > 0.25f && y < 0.8f) || (y < 0.07f && x > 0.25f && x < 0.8f);
        // The same arms plus a centre dot 0.2 across.
        const bool dot = x < 0.1f && y < 0.1f;
        return arm || dot ? sight : none;
    });
    png(out + "/crosshair3.png", 32, 32, [=](float u, float v) {
        const float r = distanceFromCentre(u, v);
        const float x = std::fabs(u * 2 - 1), y = std::fabs(v * 2 - 1);
        // A ring from radius 0.62 to 0.74, with four ticks running from it out to the edges.
        const bool ring = r > 0.62f && r < 0.74f;
        const bool tick = (x < 0.07f && y > 0.74f) || (y < 0.07f && x > 0.74f);
        return ring || tick ? sight : none;
    });
    png(out + "/crosshair4.png", 32, 32, [=](float u, float v) {
        const float x = std::fabs(u * 2 - 1), y = std::fabs(v * 2 - 1);
        // Four corner brackets, each an L between 0.5 and 0.85 along both axes, plus the dot,
        // drawn in orange rather than green.
        const bool corner = (x > 0.5f && x < 0.85f && y > 0.72f && y < 0.85f) ||
                            (y > 0.5f && y < 0.85f && x > 0.72f && x < 0.85f);
        const bool dot = x < 0.1f && y < 0.1f;
        return corner || dot ? Rgba{1, 0.8f, 0.3f, 0.9f} : none;
    });
    // The arrow toward a target off the screen points left at rest; the
    // display turns it.
    png(out + "/greenarrow.png", 16, 16, [=](float u, float v) {
        const float y = std::fabs(v * 2 - 1);
        // A triangle with its point at the left edge (u = 0), widening to the right as |y| < 0.9·u
        // and cut off at u = 0.9.
        return y < u * 0.9f && u < 0.9f ? Rgba{0.3f, 1, 0.4f, 0.9f} : none;
    });
    // The lead mark and the navigation indicator touch their point with the
    // upper-right corner.
    png(out + "/ittsarrow.png", 16, 16, [=](float u, float v) {
        // Only pixels beyond the line u + v = 1.3 that also lie near the right or top edge, which
        // gives an L-shaped mark in the upper-right corner (v runs upward).
        const bool in = u + v > 1.3f && (u > 0.8f || v > 0.8f);
        return in ? Rgba{1, 0.9f, 0.3f, 0.9f} : none;
    });
    png(out + "/navindicator.png", 16, 16, [=](float u, float v) {
        // A bracket along the top and right edges that meets in the upper-right corner.
        const bool in = (u > 0.75f && v > 0.3f) || (v > 0.75f && u > 0.3f);
        return in ? Rgba{0.4f, 0.8f, 1, 0.9f} : none;
    });
    png(out + "/decoy2d.png", 16, 16, glow({1, 1, 0.8f}, {1, 0.6f, 0.2f}, 0.6f));
    // The icon of every gun firing at once, keyed on magenta like the others.
    bmp(out + "/fullguns2d.bmp", 32, 16, [](float u, float v) {
        const float y = v * 2 - 1;
        // Three horizontal bars, 0.26 tall and centred at y 0.5, 0 and −0.5, on a magenta ground.
        const bool bar = std::fabs(u * 2 - 1) < 0.8f && (std::fabs(y - 0.5f) < 0.13f || std::fabs(y) < 0.13f ||
                                                        std::fabs(y + 0.5f) < 0.13f);
        return bar ? Rgba{0.5f, 0.9f, 1} : Rgba{1, 0, 1, 1};
    });
    // The mouse pointer ("cursor.bmp") is the menu's ring, made by menu_data:
    // the cockpit centres it on the pointer as the menu does.
}

void makeSounds(const std::string& out) {
    // Writes each sample list as a WAV in the output folder under the given name; names with
    // spaces, such as "missile lock.wav", are kept as written.
    auto save = [&](const char* name, const std::vector<float>& s) { wav(out + "/" + name, s); };
    // Fixed game sounds.
    save("beep.wav", glide(880, 880, 0.08f, 10));
    save("beep2.wav", glide(660, 660, 0.06f, 10));
    // Two notes in a row, 0.15 s and then 0.25 s.
    save("autopilot.wav", then(glide(523, 523, 0.15f, 3), glide(784, 784, 0.25f, 3)));
    save("missile lock.wav", glide(1200, 1200, 0.4f, 0.5f, 0.4f));
    // A 0.06 s beep followed by 0.1 s of silence from glide(0, 0, ...), so the file lasts 0.16 s.
    save("premissilelock.wav", then(glide(900, 900, 0.06f, 5, 0.4f), glide(0, 0, 0.1f, 0)));
    save("missilealert.wav", then(glide(1400, 1000, 0.15f, 2, 0.5f), glide(1400, 1000, 0.15f, 2, 0.5f)));
    // A rumble mixed with a hum falling from 180 to 90 Hz; takeoff below mixes a rumble with a
    // rising hum instead.
    save("landing.wav", mix(noise(1.2f, 1.5f, 0.95f, 1, 0.6f), glide(180, 90, 1.2f, 1.5f, 0.3f)));
    save("takeoff.wav", mix(noise(1.2f, 1.0f, 0.9f, 2, 0.6f), glide(90, 220, 1.2f, 1.0f, 0.3f)));
    save("changeguns.wav", glide(400, 600, 0.1f, 8));
    save("changemissiles.wav", glide(600, 400, 0.1f, 8));
    save("ejectsound.wav", mix(noise(0.6f, 4, 0.6f, 3), glide(300, 900, 0.6f, 3, 0.3f)));
    save("tractorbeam.wav", glide(110, 130, 1.0f, 0.2f, 0.4f));
    // Three rising notes one after another; missionfailed below uses three falling ones.
    save("missionaccomplished.wav", then(then(glide(523, 523, 0.2f, 2), glide(659, 659, 0.2f, 2)), glide(784, 784, 0.5f, 2)));
    save("missionfailed.wav", then(then(glide(392, 392, 0.25f, 2), glide(330, 330, 0.25f, 2)), glide(262, 262, 0.6f, 2)));
    save("refuel.wav", mix(glide(200, 200, 0.8f, 0.5f, 0.3f), noise(0.8f, 0.5f, 0.97f, 4, 0.3f)));
    save("cargoid.wav", then(glide(1000, 1000, 0.05f, 5), glide(1500, 1500, 0.05f, 5)));
    save("afterburner.wav", noise(0.8f, 0.1f, 0.9f, 5, 0.6f));
    save("decoy.wav", mix(noise(0.3f, 8, 0.3f, 6), glide(2000, 800, 0.3f, 8, 0.3f)));
    save("jumpsound.wav", glide(60, 900, 1.0f, 1.5f));
    save("missileexplosion.wav", noise(0.7f, 5, 0.85f, 7));
    // charge1 to charge4 glide up by half again from 200, 400, 600 and 800 Hz (200 to 300 Hz for
    // the first), each lasting 0.3 s.
    for (int i = 1; i <= 4; ++i) {
        const float f = 200.0f * static_cast<float>(i);
        save(("charge" + std::to_string(i) + ".wav").c_str(), glide(f, f * 1.5f, 0.3f, 0.5f, 0.4f));
    }
    // The samples that sounds.xml names.
    save("pulse.wav", mix(glide(1600, 400, 0.15f, 18), noise(0.05f, 40, 0.2f, 8, 0.3f)));
    save("massdriver.wav", mix(noise(0.25f, 14, 0.8f, 9), glide(150, 60, 0.25f, 10)));
    // Likewise, hawk_engine.wav and dart_engine.wav come first and second under missilesounds, and
    // weapons.xml gives the Hawk sound 0 and the Dart sound 1.
    save("hawk_engine.wav", noise(0.6f, 0.3f, 0.7f, 10, 0.4f));
    save("dart_engine.wav", noise(0.4f, 1.0f, 0.5f, 11, 0.4f));
    save("armorhit.wav", mix(noise(0.2f, 15, 0.6f, 12), glide(300, 120, 0.2f, 15, 0.4f)));
    save("shieldhit.wav", glide(700, 500, 0.25f, 10, 0.5f));
    save("explosion.wav", noise(1.2f, 3, 0.93f, 13));
}

// Ship files follow one layout: one tag per line.
const char* kShips[][2] = {
    {"kestrel.ship.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<shipfile name="Kestrel" image="kestrel2d.png" mass="8" hitpoints="60">
<meshfile name="kestrel.mesh.bin" numpods="2">
<pod mesh="kestrel_pod.mesh.bin">
<point x="1.6" y="-0.25" z="-0.9"/>
</pod>
<pod mesh="kestrel_pod.mesh.bin">
<point x="-1.6"/>
</pod>
</meshfile>
<mounts number="4" decoys="6">
<mount>
<weapon id="0"/>
<point x="0.5" y="-0.2" z="2.0"/>
</mount>
<mount>
<point x="-0.5"/>
</mount>
<mount number_of_shots="4">
<weapon id="2"/>
<point x="1.6" y="-0.4" z="-0.5"/>
</mount>
<mount number_of_shots="4">
<point x="-1.6"/>
</mount>
</mounts>
<thrusters number="2">
<thruster radius="0.3" length="1.2">
<point x="0.45" y="-0.1" z="-3.4"/>
</thruster>
<thruster radius="0.3" length="1.2">
<point x="-0.45"/>
</thruster>
</thrusters>
<speeds velocity="60" roll="120" pitch="70" yaw="60" angular_acceleration="360" acceleration="30"/>
<afterburner velocity="110" acceleration="60" fuel="20"/>
<armor front="40" rear="30" left="30" right="30"/>
<shields front="0" rear="0" left="0" right="0" recharge_rate="0"/>
<energy total="100" recharge_rate="12"/>
<cockpit mesh="co_tig.mesh.bin" hud="default.hud.xml">
<point x="0" y="0.55" z="0.7"/>
</cockpit>
<engine>
<point x="0" y="0" z="-3.2"/>
</engine>
<sparks image="smoke.png">
<spark>
<point x="0.4" y="0.2" z="-1"/>
</spark>
<spark>
<point x="-2" y="-0.1" z="-1.2"/>
</spark>
</sparks>
<debris_set>
<debris mesh="debris_small.mesh.bin"/>
<debris mesh="debris_shard.mesh.bin"/>
</debris_set>
</shipfile>
)"},
    {"wraith.ship.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<shipfile name="Wraith" image="wraith2d.png" mass="14" hitpoints="90">
<meshfile name="wraith.mesh.bin" numpods="0">
</meshfile>
<mounts number="3" decoys="4">
<mount>
<weapon id="1"/>
<point x="0.9" y="-0.2" z="1.5"/>
</mount>
<mount>
<point x="-0.9"/>
</mount>
<mount number_of_shots="6">
<weapon id="3"/>
<point x="0" y="-0.6" z="0"/>
</mount>
</mounts>
<thrusters number="1">
<thruster radius="0.5" length="1.6">
<point x="0" y="0" z="-4.2"/>
</thruster>
</thrusters>
<speeds velocity="50" roll="90" pitch="55" yaw="50" angular_acceleration="300" acceleration="25"/>
<afterburner velocity="95" acceleration="50" fuel="25"/>
<armor front="60" rear="45" left="45" right="45"/>
<shields front="0" rear="0" left="0" right="0" regeneration_rate="0"/>
<energy total="120" recharge_rate="10"/>
<cockpit mesh="co_tig.mesh.bin" hud="default.hud.xml">
<point x="0" y="0.6" z="1.2"/>
</cockpit>
<engine>
<point x="0" y="0" z="-4"/>
</engine>
<sparks image="smoke.png">
<spark>
<point x="2" y="-0.2" z="-2"/>
</spark>
<spark>
<point x="-2"/>
</spark>
</sparks>
<debris_set>
<debris mesh="debris_small.mesh.bin"/>
<debris mesh="debris_small.mesh.bin"/>
<debris mesh="debris_shard.mesh.bin"/>
</debris_set>
</shipfile>
)"},
    {"pelican.ship.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<shipfile name="Pelican" image="pelican2d.png" mass="60" hitpoints="200">
<meshfile name="pelican.mesh.bin" numpods="0">
</meshfile>
<mounts number="1" decoys="8">
<mount>
<weapon id="0"/>
<point x="0" y="1.3" z="4"/>
</mount>
</mounts>
<thrusters number="1">
<thruster radius="0.9" length="2">
<point x="0" y="0" z="-6"/>
</thruster>
</thrusters>
<speeds velocity="35" roll="40" pitch="25" yaw="25" angular_acceleration="120" acceleration="10"/>
<afterburner velocity="60" acceleration="20" fuel="40"/>
<armor front="80" rear="80" left="80" right="80"/>
<shields front="100" rear="100" left="100" right="100" recharge_rate="4"/>
<energy total="150" recharge_rate="8"/>
<cockpit mesh="co_tig.mesh.bin" hud="default.hud.xml">
<point x="0" y="1" z="5.5"/>
</cockpit>
<dock>
<point x="0" y="-2.2" z="0"/>
</dock>
<engine>
<point x="0" y="0" z="-5.8"/>
</engine>
<sparks image="smoke.png">
<spark>
<point x="2.3" y="0.5" z="0"/>
</spark>
</sparks>
<debris_set>
<debris mesh="debris_large.mesh.bin"/>
<debris mesh="debris_small.mesh.bin"/>
</debris_set>
</shipfile>
)"},
    {"bastion.ship.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<shipfile name="Bastion" image="bastion2d.png" mass="5000" hitpoints="1500">
<meshfile name="bastion.mesh.bin" numpods="0">
</meshfile>
<mounts number="0" decoys="0">
</mounts>
<thrusters number="2">
<thruster radius="2.2" length="6">
<point x="3" y="0" z="-42"/>
</thruster>
<thruster radius="2.2" length="6">
<point x="-3"/>
</thruster>
</thrusters>
<speeds velocity="12" roll="6" pitch="6" yaw="6" angular_acceleration="20" acceleration="3"/>
<afterburner velocity="20" acceleration="5" fuel="100"/>
<armor front="400" rear="300" left="350" right="350"/>
<shields front="500" rear="400" left="450" right="450" recharge_rate="20"/>
<energy total="1000" recharge_rate="50"/>
<engine>
<point x="0" y="0" z="-40"/>
</engine>
<explosion>
<point x="0" y="2" z="20"/>
</explosion>
<explosion>
<point x="5" y="0" z="0"/>
</explosion>
<explosion>
<point x="-5" y="-1" z="-25"/>
</explosion>
<capship num_components="2">
<component type="Engines" mesh="bastion_engine.mesh.bin" damaged_mesh="bastion_engine_wreck.mesh.bin" hit_points="400">
<point x="0" y="0" z="-36"/>
</component>
<component type="Bridge" mesh="bastion_bridge.mesh.bin" damaged_mesh="bastion_bridge_wreck.mesh.bin" hit_points="300">
<point x="0" y="8" z="-12"/>
</component>
<turret type="Gun turret" mesh="turret_base.mesh.bin" damaged_mesh="turret_base_wreck.mesh.bin" hit_points="150">
<turretlocation>
<point x="-5" y="6" z="12"/>
<rotation matrix="1 0 0 0 1 0 0 0 1"/>
</turretlocation>
<barrel barrel_mesh="turret_barrel.mesh.bin">
<point x="0" y="0.5" z="0.8"/>
<rotation matrix="1 0 0 0 1 0 0 0 1"/>
</barrel>
<jointconstraint>
<point x="120" y="120" z="70"/>
</jointconstraint>
<turretmounts>
<mount>
<weapon id="1"/>
<point x="0.35" y="0" z="3"/>
</mount>
<mount>
<point x="-0.35"/>
</mount>
</turretmounts>
</turret>
<turret type="Point defence" mesh="turret_base.mesh.bin" damaged_mesh="turret_base_wreck.mesh.bin" hit_points="120" cockpitdirection="rear">
<turretlocation>
<point x="5" y="6" z="-20"/>
<rotation matrix="0 0 -1 0 1 0 -1 0 0"/>
</turretlocation>
<barrel barrel_mesh="turret_barrel.mesh.bin">
<point x="0" y="0.5" z="0.8"/>
<rotation matrix="1 0 0 0 1 0 0 0 1"/>
</barrel>
<ballsocketconstraint cone="60"/>
<turretmounts>
<mount>
<weapon id="0"/>
<point x="0.35" y="0" z="3"/>
</mount>
<mount>
<point x="-0.35"/>
</mount>
</turretmounts>
</turret>
</capship>
</shipfile>
)"},
};

void makeXml(const std::string& out) {
    writeText(out + "/constants.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<constants time_factor="0.001" distance_factor="1" angle_factor="1" turret_velocity="40" good_eject="pelican" bad_eject="wraith"/>
)");
    // The mesh names are models from makeModels ("pulse", "slug", "hawk", "dart") with .mesh.bin,
    // and the billboards, icons, target pictures and reticle folders are all pictures written by
    // makePictures.
    writeText(out + "/weapons.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<weaponsfile numweapons="4">
<gun name="Pulse Laser" mesh="pulse.mesh.bin" range="700" damage="16" charge_time="900" refire_delay="220" energy="4" sound="0" icon="icon_pulse.bmp" damage_turrets="true" damage_capships="false">
<speeds velocity="420" roll="0" pitch="0" yaw="0" acceleration="0"/>
<color r="1" g="0.3" b="0.2"/>
<billboard texture="bolt_red.png" width="0.6" height="2.4"/>
</gun>
<gun name="Mass Driver" mesh="slug.mesh.bin" range="900" damage="22" charge_time="0" refire_delay="400" energy="7" sound="1" icon="icon_massdriver.bmp" damage_turrets="true" damage_capships="true">
<speeds velocity="350" roll="0" pitch="0" yaw="0" acceleration="0"/>
<color r="0.4" g="0.6" b="1"/>
<billboard texture="bolt_blue.png" width="1.2" height="1.2"/>
</gun>
<missile name="Hawk" mesh="hawk.mesh.bin" range="1500" damage="60" image="hawk2d.png" icon="icon_hawk.bmp" locktime="1500" tracking="true" refire_delay="1200" damage_turrets="true" damage_capships="true" exhaust="smoke.png" spoof="0.25" sound="0" lifetime="9000" viewcone="30" attack_enemies_only="true" acquire_new_target="false">
<speeds velocity="140" roll="200" pitch="120" yaw="120" acceleration="80"/>
<armor front="10" rear="10" left="10" right="10"/>
<reticle name="reticles/lock/" type="border"/>
</missile>
<missile name="Dart" mesh="dart.mesh.bin" range="1000" damage="35" image="dart2d.png" icon="icon_dart.bmp" locktime="600" tracking="true" refire_delay="800" damage_turrets="false" damage_capships="false" exhaust="smoke.png" spoof="0.9" sound="1" lifetime="6000" viewcone="360" attack_enemies_only="true" acquire_new_target="true">
<speeds velocity="170" roll="150" pitch="90" yaw="90" acceleration="120"/>
<armor front="5" rear="5" left="5" right="5"/>
<reticle name="reticles/seek/" type="centred"/>
</missile>
</weaponsfile>
)");
    // Every file named here is a WAV written by makeSounds.
    writeText(out + "/sounds.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<sounds>
<armorsound>
<sound name="armorhit.wav"/>
</armorsound>
<shieldsound>
<sound name="shieldhit.wav"/>
</shieldsound>
<explosionsound>
<sound name="explosion.wav"/>
</explosionsound>
<weaponsounds>
<sound name="pulse.wav"/>
<sound name="massdriver.wav"/>
</weaponsounds>
<missilesounds>
<sound name="hawk_engine.wav"/>
<sound name="dart_engine.wav"/>
</missilesounds>
</sounds>
)");
    writeText(out + "/formations.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<formations>
<formation>
<point x="-12" y="0" z="-10"/>
<point x="12"/>
<point x="-24" z="-20"/>
<point x="24"/>
</formation>
<formation>
<point x="0" y="0" z="-12"/>
<point z="-24"/>
<point z="-36"/>
<point z="-48"/>
</formation>
<formation>
<point x="-15" y="0" z="0"/>
<point x="15"/>
<point x="-30"/>
<point x="30"/>
</formation>
</formations>
)");
    // Each picture attribute names one of the hud_*.png files from makePictures.
    writeText(out + "/default.hud.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<hud autopilot="hud_autopilot.png" lock="hud_lock.png" oval="hud_oval.png" eject="hud_eject.png" leftdecoration="hud_left.png" rightdecoration="hud_right.png" energy="hud_energy.png" fuel="hud_fuel.png">
<text>
<color r="0.45" g="1" b="0.55"/>
</text>
<radar>
<color r="0.3" g="0.85" b="0.4"/>
</radar>
<energy>
<color r="0.3" g="0.6" b="1"/>
</energy>
<armor>
<color r="1" g="0.55" b="0.2"/>
</armor>
<shield>
<color r="0.35" g="0.7" b="1"/>
</shield>
</hud>
)");
    // The player's five force-feedback effects.
    writeText(out + "/explode.force.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<periodicforce start_delay="0" duration="900000">
<direction value="0"/>
<envelope attack_level="10000" attack_time="0" decay_level="0" decay_time="700000"/>
<periodic type="sine" phase="0" period="60000" offset="0" amplitude="9000"/>
</periodicforce>
)");
    // Unlike the other four effects, this one is a ramp from 6000 down to 0, with direction 18000
    // where the others use 0.
    writeText(out + "/missile.force.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<rampforce start_delay="0" duration="300000">
<direction value="18000"/>
<envelope attack_level="0" attack_time="0" decay_level="0" decay_time="100000"/>
<ramp start="6000" end="0"/>
</rampforce>
)");
    writeText(out + "/collision.force.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<constantforce start_delay="0" duration="250000">
<direction value="0"/>
<envelope attack_level="10000" attack_time="0" decay_level="0" decay_time="150000"/>
<constant value="10000"/>
</constantforce>
)");
    writeText(out + "/shieldhit.force.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<periodicforce start_delay="0" duration="200000">
<direction value="0"/>
<envelope attack_level="6000" attack_time="0" decay_level="0" decay_time="150000"/>
<periodic type="triangle" phase="0" period="30000" offset="0" amplitude="5000"/>
</periodicforce>
)");
    writeText(out + "/armorhit.force.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<periodicforce start_delay="0" duration="350000">
<direction value="0"/>
<envelope attack_level="10000" attack_time="0" decay_level="0" decay_time="250000"/>
<periodic type="square" phase="0" period="80000" offset="0" amplitude="8000"/>
</periodicforce>
)");
    // Writes each kShips entry under its file name, so a new ship needs only a name and text pair
    // in that table.
    for (const auto& ship : kShips) writeText(out + "/" + ship[0], ship[1]);
}

}  // namespace

int main(int argc, char** argv) {
    // Exactly two arguments must follow the program name; otherwise the usage line is printed and
    // the exit code is 2, apart from the 1 used for failures.
    if (argc != 3) {
        std::cout << "usage: combat_data OUTDIR MODELDIR" << std::endl;
        return 2;
    }
    const std::string out = argv[1], models = argv[2];
    std::error_code ec;
    // Creating out/reticles/lock also creates out itself; the error_code overloads report problems
    // through ec rather than by throwing.
    std::filesystem::create_directories(out + "/reticles/lock", ec);
    std::filesystem::create_directories(out + "/reticles/seek", ec);
    std::filesystem::create_directories(models, ec);
    // makeModels writes into both folders: the mesh sources go to models, and the two OBJ files
    // the game reads go to out.
    makeModels(out, models);
    makePictures(out);
    makeSounds(out);
    makeXml(out);
    // The exit status is 1 when demopaint::anyFailed says so, and 0 otherwise.
    return demopaint::anyFailed() ? 1 : 0;
}
