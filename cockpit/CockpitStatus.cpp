// How damaged a ship is: the status display with its eight bars, and the
// player's damage report.
#include <GL/glew.h>

#include <vector>

#include "cockpit/Cockpit.h"
#include "world/ship/HudLayout.h"
#include "core/GLError.h"
#include "graphics/Font.h"
#include "graphics/ScreenImage.h"
#include "world/Targetable.h"
#include "world/ship/DamageableSystem.h"
#include "world/ship/FacingGauge.h"
#include "world/ship/Ship.h"

namespace {

// Missiles, capital ships and eject pods show only their picture.
constexpr int KINDS_WITHOUT_BARS = 0x4 | 0x20 | 0x400;
constexpr int KIND_SHIP = 0x10;

// Each corner's colour is applied before its vertex, so the quad's colour runs between the fixed
// and moving edges that the quad builders chose.
void drawQuad(const GaugeQuad& quad) {
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        quad.color[i].apply();
        glVertex2f(quad.corner[i].x, quad.corner[i].y);
    }
    glEnd();
}

}  // namespace

// Centres the picture on (x, y), then frames it with eight bars 12·s_ thick: the four armor
// facings next to the picture and the four shield facings outside them.
void Cockpit::drawShipStatus(Targetable* object, float x, float y) {
    ScreenImage* image = object->getImage();
    const FacingGauge armor = object->getArmor();
    const FacingGauge shields = object->getShields();
    // At this display's scale before it is measured, so that the bars
    // frame the picture as drawn from the first frame on, and from the
    // first frame after a change of the window's size.
    if (image) image->setScale(s_);
    const float iw = static_cast<float>(imageWidth(image));
    const float ih = static_cast<float>(imageHeight(image));
    const float left = x - iw / 2.0f;
    const float right = x + iw / 2.0f;
    const float bottom = y - ih / 2.0f;
    const float top = y + ih / 2.0f;

    if (image) {
        // With details on, the picture is added onto whatever is behind it; the usual alpha blend
        // is put back right after it is drawn, so later drawing is not affected.
        if (!detailsOff_) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        }
        // Only objects of the ship kind that really are a ship are tinted by their hull damage;
        // everything else is drawn white.
        ship* asShip = object->isKind(KIND_SHIP) ? dynamic_cast<ship*>(object) : nullptr;
        image->setColor(asShip ? damageColor(asShip->getDamage()) : COLOR_WHITE);
        image->draw(left, bottom);
        if (!detailsOff_) {
            glDisable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
    }
    if (object->isKind(KINDS_WITHOUT_BARS)) return;

    // A bar whose maximum or value is not above zero draws nothing, so a facing with no shields
    // leaves a gap.
    for (const StatusBar& s : statusBars(left, right, bottom, top, 12.0f * s_, armor, shields, layout_->armorColor,
                                         layout_->shieldColor)) {
        const GaugeBar& g = s.bar;
        if (s.vertical)
            drawVerticalGauge(g.value, g.maximum, g.x1, g.y1, g.x2, g.y2, g.a, g.b, g.baseFirst, g.tapered);
        else
            drawHorizontalGauge(g.value, g.maximum, g.x1, g.y1, g.x2, g.y2, g.a, g.b, g.baseFirst, g.tapered);
    }
    checkGLError(__LINE__, "Cockpit");
}

// The taper here scales with s_, while the horizontal gauge's taper stays a fixed 10 pixels.
void Cockpit::drawVerticalGauge(float value, float max, float x1, float y1, float x2, float y2, const Color& a,
                                const Color& b, bool baseFirst, bool tapered) {
    GaugeQuad quad;
    if (verticalGaugeQuad(GaugeBar{value, max, x1, y1, x2, y2, a, b, baseFirst, tapered}, s_, &quad)) drawQuad(quad);
}

void Cockpit::drawHorizontalGauge(float value, float max, float x1, float y1, float x2, float y2, const Color& a,
                                  const Color& b, bool baseFirst, bool tapered) {
    GaugeQuad quad;
    if (horizontalGaugeQuad(GaugeBar{value, max, x1, y1, x2, y2, a, b, baseFirst, tapered}, &quad)) drawQuad(quad);
}

std::vector<HudText> Cockpit::damageReportTexts(Font* font) {
    // The width of "W" is both the step between lines and the indent of every entry under the
    // heading.
    const float lw = textWidth("W", font);
    std::vector<DamageableSystem*> systems;
    player_->getRepairOrder(systems);
    const float x0 = w_ / 64.0f;
    const float y0 = h_ / 5.0f + 20.0f;
    std::vector<HudText> texts{{x0, y0, "Damage report", hudColor, font}};

    const float hull = player_->getDamage();
    int damaged = 0;
    // Counts the systems with any damage, so one damaged system brings up the Core line even when
    // the hull itself is at zero.
    for (DamageableSystem* system : systems) damaged += 1.0f - system->getFraction() != 0.0f;
    if (hull != 0.0f || damaged != 0)
        texts.push_back(
            {x0 + lw, y0 - lw, hudLine("Core: %d", static_cast<int>(hull * 100.0f)), damageColor(hull), font});
    else
        texts.push_back({x0 + lw, y0 - lw, "No Damage", damageColor(hull), font});

    int shown = 0;
    for (DamageableSystem* system : systems) {
        const float damage = 1.0f - system->getFraction();
        if (damage == 0.0f) continue;
        // The heading is at y0 and the Core line at y0 - lw, so the first damaged system goes at
        // y0 - 2·lw and the next at y0 - 3·lw; undamaged systems take no line.
        const float y = y0 - lw * static_cast<float>(shown + 2);
        const std::string name = system->getName();
        // A fraction of 0 reads as destroyed, in grey; otherwise the damage is truncated to a
        // percentage: fraction 0.345 gives damage 0.655 and "Name: 65".
        if (damage == 1.0f)
            texts.push_back({x0 + lw, y, hudLine("%s: destroyed", name.c_str()), COLOR_GREY, font});
        else
            texts.push_back({x0 + lw, y, hudLine("%s: %d", name.c_str(), static_cast<int>(damage * 100.0f)),
                             damageColor(damage), font});
        ++shown;
    }
    return texts;
}

void Cockpit::drawDamageReport() { drawTexts(damageReportTexts()); }
