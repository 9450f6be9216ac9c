/*
 * Draws animated frames made of four transparent images loaded from a directory. Border places
 * them on the edges of a rectangle and CenterBorder places them around its centre. progress slides
 * them in from a quarter of the window height away. DecorationFactory makes one decoration per
 * directory, keeps it in a table for later calls and owns it.
 */
#include "graphics/Decoration.h"

#include <GL/freeglut.h>

namespace {

int toolkitWindowHeight() { return glutGet(GLUT_WINDOW_HEIGHT); }

WindowHeightQuery& windowHeightQuery() {
    static WindowHeightQuery query = &toolkitWindowHeight;
    return query;
}

// How far the pieces still are from their place.
float offset(float progress) {
    // With a window height of 600 and progress 0.5, the offset is 0.5 × 150 = 75; progress 1 gives
    // 0.
    return (1.0f - progress) * (static_cast<float>(windowHeightQuery()()) / 4.0f);
}

}  // namespace

// Any function returning a height can stand in; null puts the toolkit's query back.
void setWindowHeightQuery(WindowHeightQuery query) { windowHeightQuery() = query ? query : &toolkitWindowHeight; }

DecorationPieces::DecorationPieces(const std::string& directory) {
    const Color black(0.0f, 0.0f, 0.0f);
    // Black is the transparent colour, and file names are appended to directory as given.
    left.reset(ImageFactory::createTransparentImage(directory + "left.bmp", black));
    right.reset(ImageFactory::createTransparentImage(directory + "right.bmp", black));
    top.reset(ImageFactory::createTransparentImage(directory + "top.bmp", black));
    bottom.reset(ImageFactory::createTransparentImage(directory + "bottom.bmp", black));
}

DecorationPieces::DecorationPieces(ScreenImage* t, ScreenImage* l, ScreenImage* r, ScreenImage* b)
    : top(t), left(l), right(r), bottom(b) {}

void Border::draw(const Rect& target, float progress) {
    float x = static_cast<float>(target.x), y = static_cast<float>(target.y);
    float width = static_cast<float>(target.width), height = static_cast<float>(target.height);
    // Every piece is placed by the top image's size, halved as integers.
    float tw2 = static_cast<float>(pieces_.top->getWidth() / 2);
    float th2 = static_cast<float>(pieces_.top->getHeight() / 2);
    float w2 = width / 2.0f, h2 = height / 2.0f;
    float off = offset(progress);
    // Each piece sits at its edge's midpoint less half the top image's size, then moves outward by
    // off.
    pieces_.left->draw(x - tw2 - off, y - th2 + h2);
    pieces_.bottom->draw(x - tw2 + w2, y - th2 - off);
    pieces_.right->draw(x - tw2 + width + off, y - th2 + h2);
    pieces_.top->draw(x - tw2 + w2, y - th2 + height + off);
}

void CenterBorder::draw(const Rect& target, float progress) {
    float cx = static_cast<float>(target.x) + static_cast<float>(target.width) / 2.0f;
    float cy = static_cast<float>(target.y) + static_cast<float>(target.height) / 2.0f;
    float tw = static_cast<float>(pieces_.top->getWidth());
    float th = static_cast<float>(pieces_.top->getHeight());
    float tw2 = static_cast<float>(pieces_.top->getWidth() / 2);
    float th2 = static_cast<float>(pieces_.top->getHeight() / 2);
    float off = offset(progress);
    // Pieces sit one top-image width or height from the centre, less the halved top size, and move
    // outward by off.
    pieces_.left->draw(cx - tw - tw2 - off, cy - tw2);
    pieces_.bottom->draw(cx - tw2, cy - th - th2 - off);
    pieces_.right->draw(cx + tw - tw2 + off, cy - tw2);
    pieces_.top->draw(cx - tw2, cy + th - th2 + off);
}

DecorationFactory* DecorationFactory::getInstance() {
    static DecorationFactory factory;
    return &factory;
}

DecorationFactory::DecorationFactory() : table_(50) {}

DecorationFactory::~DecorationFactory() = default;

Decoration* DecorationFactory::get(std::string type, std::string directory) {
    // Cached by directory alone: a later call with the same directory but another type returns the
    // first decoration. Any type other than "border" gives a CenterBorder.
    if (table_.contains(directory)) return static_cast<Decoration*>(table_.get(directory));
    std::unique_ptr<Decoration> made;
    if (type == "border")
        made = std::make_unique<Border>(directory);
    else
        made = std::make_unique<CenterBorder>(directory);
    Decoration* d = made.get();
    table_.add(directory, d);
    owned_.push_back(std::move(made));
    return d;
}

void DecorationFactory::clear() {
    // The table is emptied before the decorations are destroyed; pointers returned by get are dead
    // after this.
    table_.clear();
    owned_.clear();
}
