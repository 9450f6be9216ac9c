// The reduced display of a manned turret: crosshair, radar from the
// turret's eye, marks around every target in view, decoys, the caption and
// the pointer.
#include <GL/glew.h>

#include "cockpit/Cockpit.h"
#include "graphics/ReticleSquare.h"
#include "core/GLError.h"
#include "core/Settings.h"
#include "graphics/Font.h"
#include "graphics/ScreenImage.h"
#include "world/Targetable.h"
#include "world/World.h"
#include "world/ship/Ship.h"

// Draws the turret view's overlays between beginHud and endHud, then switches texturing, face
// culling and lighting back on.
void Cockpit::drawTurretHud() {
    beginHud();
    drawRadarCross();
    drawCrosshair();
    drawRadar(false);

    // Corner ticks around everything else in view.
    World* world = World::instance();
    Targetable* current = player_->getTarget();
    // Skips the current target and the player's own ship; the target gets its full marks below
    // instead of corner ticks.
    for (int i = 0; i < world->targetCount(); ++i) {
        Targetable* other = world->targetAt(i);
        if (other == current || other == static_cast<Targetable*>(player_) || !isInView(other)) continue;
        ReticleSquare square = other->getReticle();
        if (!square.isVisible()) continue;
        other->getIffColor(player_).apply();
        square.draw(w_ / 3.0f, h_ / 50.0f, player_->isKeepTarget(), true);
    }
    if (current) {
        current->getIffColor(player_).apply();
        drawTargetMarks(current);
    }

    // decoyBlockLine keeps the line at least 90 up, so the icon drawn 90 below it stays on screen:
    // with h_ = 300, h_/5 = 60 becomes 90 and the icon sits at 0.
    const float line = decoyBlockLine(h_ / 5.0f);
    drawTexts({{30.0f + static_cast<float>(imageWidth(decoy_.get())), line - 85.0f,
                hudLine("%d Decoys", player_->getDecoys()), hudColor}});
    drawHudImage(decoy_.get(), 30.0f, line - 90.0f);

    drawRadioCaption(0.4f * w_ - ovalWidth() / 2.0f);
    // The pointer is drawn only when mouse control is on.
    if (Settings::instance()->isMouse())
        drawHudImageCentred(pointer_.get(), static_cast<float>(pointerX_), static_cast<float>(pointerY_));

    endHud();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    checkGLError(__LINE__, "Cockpit");
}
