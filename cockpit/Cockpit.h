#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cockpit/HudGeometry.h"
#include "cockpit/HudImage.h"
#include "world/ObjectVisitor.h"
#include "core/Color.h"
#include "core/Vec3.h"
#include "world/ViewCone.h"

class Circle;
class Ellipse;
class Font;
class HudLayout;
class Object3d;
class ScreenImage;
class Targetable;
class TransparentImage;
class Turret;
class ship;

// The player's head-up display: cockpit model, radar, gauges, target block
// and view, weapons block, status displays, warnings, comm menus, damage
// report, speeds and time, the radio caption and video; in a manned turret
// a reduced display. Everything is drawn in window pixels with the origin at
// the lower left. The mission screen makes one on the first frame with a
// player and deletes it at mission end; it borrows the player, its layout
// and the turret.
//
// Positions follow the window size read at every frame (W, H); sizes scale
// with the mode the mission is shown in (Settings::getShownMode: the
// configured one, or the window's size where the window could not switch,
// or was resized): s = width / 800, s2 = width / 1024, bounded by the
// height on modes wider than 16:9 (hudScale). Whatever depends on the size
// (the scale, the radar's centre, rings and cross, the gauges' pictures,
// the font, the two ellipses) is laid out by one step, when the display is
// made and again on the first frame at another window size or mode, so a
// display made at one size and shown at another draws as one made there.
class Cockpit : public ObjectVisitor {
public:
    // Builds every picture and display list; the player's layout is read
    // here (a missing layout file throws FileNotFoundException). A missing
    // picture file prints "Could not find file <name>" and is not drawn.
    explicit Cockpit(ship* player);
    // Also stops a looping missile-alert or eject warning.
    virtual ~Cockpit();
    Cockpit(const Cockpit&) = delete;
    Cockpit& operator=(const Cockpit&) = delete;

    // One radar blip (World::forEachTarget calls it inside the radar's
    // point block).
    void visit(Object3d* object) override;

    // The turret display while a turret is manned, else the ship's.
    void draw();
    // Once a frame, whether the display is drawn or not: the eject and
    // missile-alert sounds loop while the player's ship is badly damaged or
    // a missile homes on it, and stop once it is not (or the ship is lost).
    void updateWarningSounds();
    void setTurretView(bool on, Turret* turret);
    void toggleFrameRate() { frameRateShown_ = !frameRateShown_; }
    void setCommMenuVisible(bool on) { commMenuShown_ = on; }
    void setDamageReportVisible(bool on) { damageReportShown_ = on; }
    void setNavSelectedVisible(bool on) { navNameShown_ = on; }
    // Window pixels, y up.
    void setCursorPosition(int x, int y);
    // Whether the object's bounding sphere lies in the view cone of the
    // current camera.
    bool isInView(Object3d* object);

    // The two displays.
    void drawShipHud();
    void drawTurretHud();

    // Pieces of the displays, each in the current projection.
    void drawRadarCross();
    void drawCrosshair();
    void drawRadarBlip(Object3d* object, const Vec3& origin, const Vec3& forward, const Vec3& up,
                       const Vec3& side);
    void drawRadarNavMark();
    void drawNavIndicator();
    void drawGauges();
    void drawTargetBlock();
    void drawTargetTexts(Targetable* target);
    // The target view and its frame in the box of this frame's window
    // (targetViewBox); the whole window's viewport is set again after it.
    void drawTargetViewFrame();
    void drawTargetView(float windowWidth, float windowHeight);
    void drawWeaponsBlock();
    void drawWarnings();
    // At 0.82 of the width, or as far left as its longer line needs to
    // stay inside the window.
    void drawNavigationLine();
    // The time line rises 32 pixels above the speeds, less where its line
    // would pass the top of the window.
    void drawSpeedsAndTime();
    void drawShipStatus(Targetable* object, float x, float y);
    void drawVerticalGauge(float value, float max, float x1, float y1, float x2, float y2, const Color& a,
                           const Color& b, bool baseFirst, bool tapered);
    void drawHorizontalGauge(float value, float max, float x1, float y1, float x2, float y2, const Color& a,
                             const Color& b, bool baseFirst, bool tapered);
    static Color damageColor(float damage) { return damageColorOf(damage); }
    // The blocks at the left edge, at their own places in the display's
    // font (the ship display draws them where placeLeftBlocks puts them).
    void drawDamageReport();
    void drawScriptCommMenu();
    void drawCommMenu();
    // The comm menu's and the damage report's lines this frame, where they
    // go and in the font they are drawn in: at their own places unless
    // they would leave their side of the window (left of the crosshair,
    // where their lines are cut) or meet what stays where it is (fixed,
    // this frame's fixedParts), the caption's lines or each other; then
    // moved to a place clear of all that (placeBlock): on their side where
    // they can, else in the middle of the window, over the crosshair where
    // nothing else is left; in the small font where the display's own has
    // no clear place; the comm menu first.
    // Where the comm menu has no clear place in either font it stays at its
    // own in the display's font (menuClear, when given, says whether it
    // had one); where the report has none it waits, not drawn: none of its
    // lines, and false. Needs the frame's window size (beginHud).
    bool placeLeftBlocks(const std::vector<HudBox>& fixed, const std::vector<HudText>& caption,
                         std::vector<HudText>* commMenu, std::vector<HudText>* damageReport,
                         bool* menuClear = nullptr);
    // The caption's lines, all of them, at the nearest place clear of
    // keepApart, in the display's font or the small one; none where they
    // have none.
    std::optional<std::vector<HudText>> placedCaption(const std::vector<HudBox>& keepApart);
    // As many of the caption's first lines as have a clear place, at the
    // nearest such place: in the display's font where one line has a place,
    // else in the small one; none where not even one line has a place.
    // Lines that cannot be shown (more than the window's height holds) are
    // never placed.
    std::optional<std::vector<HudText>> mostOfCaption(const std::vector<HudBox>& keepApart);
    // The radio caption, when there is one and captions are on, in a box
    // from x to the right edge of the middle oval, its lines down to the
    // window's bottom (the turret display's).
    void drawRadioCaption(float x);
    void drawCommCaption(float x, float y, float width);
    // The comm video, its frame fitted into the 128 x 128 box.
    void drawCommVideo();
    void drawSpeakerHighlight();

    // One part of what the ship display draws: its lines of text (boxes
    // with text set) or its pictures.
    struct Part {
        std::string name;
        std::vector<HudBox> boxes;
        // Lines drawn in the small font, as the display's own font had no
        // clear place for them.
        bool smallFont = false;
    };
    // Every line of text and every picture of the ship display that text
    // is kept apart from, for the window's size now, by the boxes the
    // drawing places them by (textLineBox of the very lines drawn); nothing
    // is drawn. The parts: "time", "set speed", "speed", "navigation",
    // "weapons", "target", "speaker", "caption", "comm menu", "damage
    // report", "messages", "frame rate" (texts); "video", "target view",
    // "status", "target status", "weapon icons", "band", "crosshair"
    // (pictures). A picture shows at the size it has once the display has
    // drawn it at its scale. Read by tests.
    std::vector<Part> shipHudParts();

    // Read by tests.
    Font* getFont() const { return font_; }
    // Tests draw the texts with a font of their own (not owned), also where
    // a block would take the small font.
    void setFont(Font* font) { testFont_ = font_ = smallFont_ = font; }
    const RadarRings& getRadar() const { return radar_; }
    float getScale() const { return s_; }
    bool isTurretView() const { return turretView_; }
    bool isCommMenuVisible() const { return commMenuShown_; }
    bool isDamageReportVisible() const { return damageReportShown_; }
    bool isNavSelectedVisible() const { return navNameShown_; }
    bool isFrameRateShown() const { return frameRateShown_; }
    // The pointer position, window pixels with y up.
    int getCursorX() const { return pointerX_; }
    int getCursorY() const { return pointerY_; }
    unsigned int getRadarCrossList() const { return radarCross_; }
    // The picture of a crosshair kind; null when its file is missing.
    TransparentImage* getCrosshair(CrosshairKind kind) const { return crosshairs_[kind].get(); }

private:
    // What the layout is made for: the window's size and the shown mode's.
    struct LayoutSize {
        int width = 0;
        int height = 0;
        int modeWidth = 0;
        int modeHeight = 0;
        bool operator==(const LayoutSize& o) const {
            return width == o.width && height == o.height && modeWidth == o.modeWidth && modeHeight == o.modeHeight;
        }
    };
    static LayoutSize sizeNow();
    // Derives everything that depends on the size from it (W and H already
    // read): the only place that does, at construction and at every change.
    void layOut(const LayoutSize& size);
    // Reads the window size for this frame, laying the display out again
    // when it (or the shown mode) is not the one laid out.
    void readWindowSize();
    // Reads the window size for this frame and sets the pixel projection
    // with both matrices pushed; the state every display starts from.
    void beginHud();
    // This frame's moved text, each line where it goes and in its font;
    // no report while it is off or waits for room (placeLeftBlocks). The
    // caption is placed first, whole, unless it leaves the comm menu no
    // clear place where the menu placed first leaves the caption one. A
    // caption that no clear place holds whole comes after the menu and the
    // report, as many of its first lines as have a place (at its own place,
    // down to the window's bottom, where not even one has). The frame-rate
    // line comes last, clear of all of them; with no clear place it waits.
    struct ShipHudPlan {
        std::vector<HudText> caption;
        std::vector<HudText> commMenu;
        std::vector<HudText> damageReport;
        std::vector<HudText> frameRate;
    };
    ShipHudPlan planShipHud();
    // The caption, the comm menu and the report, clear of the fixed parts.
    ShipHudPlan planMovedBlocks(const std::vector<HudBox>& fixed);
    // The caption in the display's font at its own place: every line; those
    // inside the window there; and whether all of them could stand in the
    // window at once in one of the two fonts.
    struct CaptionLines {
        std::vector<HudText> all;
        std::vector<HudText> shown;
        bool whole = false;
    };
    CaptionLines captionLines();
    // The caption's own left edge, 0.4·W - 64.
    float captionLeft() const;
    // How many lines of that font a block can hold in the window's height.
    size_t linesInWindow(Font* font) const;
    // The caption ("[speaker] caption") wrapped into lines of that width
    // in that font (none: the display's), a word longer than the width cut
    // at it; kept for the last two fonts asked, so that a frame wraps a
    // long caption once.
    const std::vector<std::string>& wrappedCaption(float width, Font* font);
    // Where the moved blocks go: left of the crosshair.
    HudBox ownSide();
    // Pops both matrices and puts the 3D state back.
    void endHud();
    // Rings and blips; the navigation mark too on the ship's display.
    void drawRadar(bool navMark);
    // The outline of a box with a bracket of that border on either side,
    // around the target view and the comm video.
    void drawBoxFrame(float x, float y, float width, float height, float border);
    // The layout's decorations left and right of such a box, added.
    void drawSideDecorations(float x, float y, float width, float height);
    // Where drawSideDecorations puts them.
    std::vector<HudBox> sideDecorationBoxes(float x, float y, float width, float height) const;
    // Width of the oval picture, 128 without one.
    float ovalWidth() const;
    // Where the display looks from: the manned turret's eye and axes in
    // turret view, else the player ship's position and axes.
    void viewPose(Vec3& eye, Vec3& forward, Vec3& up, Vec3& side);
    // The box, lock decoration and lead mark of a target in view, or the
    // arrow toward it.
    void drawTargetMarks(Targetable* target);
    void drawOffscreenArrow(Targetable* target);
    // In the display's font, or in the one given.
    float lineHeight(Font* font = nullptr) const;
    float textWidth(const char* text, Font* font = nullptr) const;
    // What a moved block keeps between its lines and other text beside
    // them: about a character, the width of "n".
    float textGap() const;
    // The lines of the blocks, at their own places, laid out in the
    // display's font or in the one given.
    std::vector<HudText> damageReportTexts(Font* font = nullptr);
    std::vector<HudText> commMenuTexts(Font* font = nullptr);
    std::vector<HudText> scriptCommMenuTexts(Font* font = nullptr);
    // The menu shown this frame: the script's, the built-in one or none.
    std::vector<HudText> shownCommMenuTexts(Font* font = nullptr);
    std::vector<HudText> speedAndTimeTexts();
    // The navigation line, the weapons block's lines, the target block's
    // lines (for that target), the speaker's name under the comm video at
    // that corner, in that colour, and the frame-rate and debug lines.
    std::vector<HudText> navigationTexts();
    std::vector<HudText> weaponsTexts();
    std::vector<HudText> targetTexts(Targetable* target);
    std::vector<HudText> speakerTexts(HudPoint corner, const Color& color);
    // The frame-rate line at its own place (W/64, 0.8·H), in the display's
    // font or the one given; none while it is off.
    std::vector<HudText> frameRateTexts(Font* font = nullptr);
    // The mission's debug line at its own place (W/3, 0.8·H), in the
    // display's font or the one given; none without one.
    std::vector<HudText> debugTexts(Font* font = nullptr);
    // The left edge of a block at the right (navigation, weapons) whose
    // widest line is that wide: 0.82·W, or as far left as that line needs
    // to stay inside the window, but never past the crosshair or into the
    // boxes of leftOf (what stands left of it on its rows).
    float rightBlockLeft(float widest, const std::vector<HudBox>& leftOf);
    // The right end of the comm menu's column in that font (none: the
    // display's): as far right of its left edge as the built-in menu's
    // widest text of its own reaches.
    float commMenuColumnRight(Font* font);
    // What the navigation line and the weapons block with its icons cover.
    std::vector<HudBox> rightBlockBoxes();
    // A picture and where its lower left corner goes.
    struct PlacedImage {
        ScreenImage* image = nullptr;
        float x = 0.0f;
        float y = 0.0f;
        // What it covers at its own size.
        HudBox box() const;
    };
    // The weapons block's icons shown, placed by its gun line (the first
    // of weaponsTexts), and what they cover.
    std::vector<PlacedImage> weaponsIcons(const HudText& gunLine);
    std::vector<HudBox> weaponsIconBoxes();
    // What a ship's status display covers at (x, y): its picture at this
    // display's scale with the two bars on either side (none without a
    // picture).
    std::vector<HudBox> statusDisplayBoxes(Targetable* object, float x, float y) const;
    // The caption's lines in a box from x of that width, the first at y,
    // in the display's font or in the one given.
    std::vector<HudText> captionTexts(float x, float y, float width, Font* font = nullptr);
    // The caption of drawRadioCaption, none when it shows nothing.
    std::vector<HudText> radioCaptionTexts(float x, Font* font = nullptr);
    // The first of a block's lines, down to the window's bottom.
    std::vector<HudText> aboveBottom(const std::vector<HudText>& lines) const;
    // The line as the display shows it: inside the window (kWindowEdge
    // from its sides). One that starts left of the window moves in; one that
    // passes the right side takes the small font and, where even that is
    // too long, is cut to what fits. The one gate every line passes, drawn
    // or measured; a line already inside passes unchanged.
    HudText insideWindow(HudText line) const;
    // The same, with its right end at most at right; its width as shown
    // in width, when given.
    HudText fittedTo(HudText line, float right, float* width = nullptr) const;
    // The same, ending before the first of the boxes right of it on its
    // row: a character before text, 2 pixels before a picture.
    HudText cutBefore(HudText line, const std::vector<HudBox>& boxes) const;
    // Pixels text keeps from the window's left and right sides: none, as
    // the blocks at the right edge have always stood flush with it (a
    // line's last glyph ends before its advance does).
    static constexpr float kWindowEdge = 0.0f;
    // Each line in its font, through insideWindow.
    void drawTexts(const std::vector<HudText>& texts);
    // What the lines cover (textLineBox), each in its font, through
    // insideWindow.
    std::vector<HudBox> textBoxes(const std::vector<HudText>& texts) const;
    // What the moved text (the caption, the comm menu, the damage report,
    // the frame-rate line) keeps clear of, as it stays where it is this
    // frame: the text overlay (its band too, which would tint what lies
    // under it), the comm video, the target view, the speed displays, the
    // debug line, the player's status display and the blocks at the right.
    std::vector<HudBox> fixedParts();
    // The picture of the crosshair shown (an empty box without one).
    HudBox crosshairBox();
    // Where a moved text goes, as an offset from its own place: the first
    // clear place (placeTextBlock, keeping clear of keepApart) of these
    // tries: on its own side (ownSide, when given), its own column first;
    // anywhere in the window, clear of the crosshair too; anywhere in the
    // window, over the crosshair; nothing where none has one.
    // It keeps the gaps from other text (BlockGaps). A search made before
    // with the same lines, boxes and gaps is not made again.
    std::optional<HudPoint> placeMovedText(const std::vector<HudBox>& lines, std::vector<HudBox> keepApart,
                                           const HudBox* ownSide, const BlockGaps& gaps);
    // How far a moved block keeps from text above and below it: a line of
    // its font, so that two blocks never read as one list; or, where a
    // block must show and has no room for that, 2 pixels.
    enum class Spacing { LineApart, Tight };
    // The lines, cut to their room (their side and right), where
    // placeMovedText puts them, a character from text beside them and
    // spaced so from text above and below; none where it has no place.
    std::optional<std::vector<HudText>> placedIn(std::vector<HudText> texts, const std::vector<HudBox>& keepApart,
                                                 const HudBox* ownSide, Font* font, float right, Spacing spacing);
    // The fonts a moved block tries: the display's, then the small one.
    std::vector<Font*> blockFonts() const;
    // A moved block's lines where they go: laid out (textsIn) in the
    // display's font and placed (placedIn, cut to rightIn of the font where
    // given); where that has no clear place, laid out in the small font and
    // placed likewise; nothing where neither has one. The one way every
    // moved text is placed.
    std::optional<std::vector<HudText>> placeBlock(const std::function<std::vector<HudText>(Font*)>& textsIn,
                                                   const std::vector<HudBox>& keepApart, const HudBox* ownSide,
                                                   Spacing spacing,
                                                   const std::function<float(Font*)>& rightIn = nullptr);
    // Adds what the lines cover to keepApart.
    void keepApartFrom(std::vector<HudBox>& keepApart, const std::vector<HudText>& texts) const;
    // What the comm video covers: the square its box, brackets, ellipse
    // and decorations take, and its speaker label; none without a video.
    std::vector<HudBox> commVideoBoxes();
    // The lower left corner of the comm video's 128 x 128 box: (0.1·W,
    // 0.9·H - 128), unless the box, its brackets, ellipse or decorations
    // would meet the speed displays (a window too narrow for the top row
    // side by side); then moved left and, where that is not enough, down
    // just clear of them (moveClearOf).
    HudPoint commVideoCorner();
    // The box at that corner, its brackets, its ellipse round that centre
    // (ringBoxes) and its decorations.
    std::vector<HudBox> commVideoParts(HudPoint corner, HudPoint ellipseCentre) const;
    // The speed lines and the time line as wide as the widths that centre
    // them ("Vel:999", "Time 0:00:00"), and the ovals around them.
    std::vector<HudBox> speedDisplayBoxes();
    // The ovals around the speed lines and the time line (none without
    // cockpit details or an oval picture).
    std::vector<PlacedImage> speedOvals() const;
    // The target view's box: its side a (targetViewSide: a quarter of the
    // height, less where it would cover the speed display in a narrow
    // window), a x 0.75·a with the upper right corner at (0.9·W, 0.9·H).
    struct TargetViewBox {
        float x0 = 0.0f;
        float y0 = 0.0f;
        float a = 0.0f;
        float b = 0.0f;
    };
    TargetViewBox targetViewBox();
    // How far left of the target view's box its brackets or decorations
    // reach (the ellipse is counted apart).
    float targetViewLeftReach() const;
    // What the target view covers with its brackets, ellipse and
    // decorations.
    HudBox targetViewReach();

    float w_ = 0.0f;
    float h_ = 0.0f;
    std::optional<LayoutSize> laidOut_;
    struct WrappedCaption {
        std::string text;
        float width = 0.0f;
        Font* font = nullptr;
        std::vector<std::string> lines;
    };
    std::vector<WrappedCaption> wrapped_;
    // The last searches of placeMovedText and where they found a place:
    // a frame like the one before it searches nothing.
    class Placements {
    public:
        const std::optional<HudPoint>* find(const std::vector<float>& key) const;
        void keep(std::vector<float> key, const std::optional<HudPoint>& at);

    private:
        static constexpr size_t kKept = 64;
        struct Known {
            std::vector<float> key;
            std::optional<HudPoint> at;
        };
        std::vector<Known> known_;
        size_t next_ = 0;
    };
    Placements placements_;
    ship* player_;
    std::unique_ptr<Circle> outerRing_;
    std::unique_ptr<Circle> middleRing_;
    std::unique_ptr<Circle> innerRing_;
    RadarRings radar_;
    LazyHudImage autopilotImage_;
    LazyHudImage ejectImage_;
    LazyHudImage lockImage_;
    unsigned int radarCross_ = 0;
    bool commMenuShown_ = false;
    bool damageReportShown_ = true;
    std::unique_ptr<TransparentImage> crosshairs_[4];
    std::unique_ptr<TransparentImage> oval_;
    std::unique_ptr<TransparentImage> leftDecoration_;
    std::unique_ptr<TransparentImage> rightDecoration_;
    std::unique_ptr<TransparentImage> arrow_;
    std::unique_ptr<TransparentImage> lead_;
    std::unique_ptr<TransparentImage> navIndicator_;
    std::unique_ptr<TransparentImage> fullGuns_;
    std::unique_ptr<TransparentImage> decoy_;
    Font* font_ = nullptr;
    // The small font, which a moved block takes where the display's font
    // has no clear place for it (the same font where the display has it).
    Font* smallFont_ = nullptr;
    // A test's font, which every layout keeps.
    Font* testFont_ = nullptr;
    std::unique_ptr<Object3d> cockpitObject_;
    bool frameRateShown_ = false;
    bool detailsOff_ = false;
    float s_ = 1.0f;
    float s2_ = 1.0f;
    std::unique_ptr<Ellipse> targetViewEllipse_;
    std::unique_ptr<Ellipse> commVideoEllipse_;
    HudPoint commVideoEllipseCentre_;
    ViewCone viewCone_;
    HudLayout* layout_;
    bool navNameShown_ = true;
    int pointerX_ = 0;
    int pointerY_ = 0;
    std::unique_ptr<TransparentImage> pointer_;
    bool turretView_ = false;
    Turret* turret_ = nullptr;
    std::unique_ptr<TransparentImage> fuel_;
    std::unique_ptr<TransparentImage> energy_;
};
