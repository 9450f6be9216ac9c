#pragma once

struct GLUquadric;

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Vec3.h"
#include "world/ScriptHooks.h"
#include "world/ship/DamageableSystem.h"
#include "world/EyePointSource.h"
#include "world/ship/FacingGauge.h"
#include "world/MeshPoint.h"
#include "world/ship/Sparks.h"
#include "world/ship/Steering.h"
#include "world/CombatRoles.h"
#include "world/Targetable.h"
#include "world/ship/Turret.h"
#include "world/weapons/WeaponRules.h"
#include "world/WeaponTargets.h"

class HudLayout;
class Mesh;
class Mount;
class ParticleSystem;
class ScreenImage;
class RadioVoice;
class RadioVoices;
class Thruster;
class Component;
class Debris;
class SoundSource;
class weapon;
class Missile;
class GunDef;
class MissileLauncher;
class Decoration;
class CapitalShip;

// A flying ship: fighters, the player, wingmen, transports and the base of
// capital ships. Built once per ship type from its file and then copied for
// every ship of that type in a mission.
//
// Ownership: a ship owns its mounts, turrets, hull parts, damage emitters
// and the debris it has not let go; released debris belongs to the World's
// dropped objects. The engine flames and the shield sphere are shared by
// the template and its copies and go with the last of them.
class ship : public Targetable,
             public EyePointSource,
             public ShipBody,
             public DyingState {
public:
    // Facing numbers of the shields and armor.
    static constexpr int FRONT = FacingGauge::FRONT;
    static constexpr int REAR = FacingGauge::REAR;
    static constexpr int LEFT = FacingGauge::LEFT;
    static constexpr int RIGHT = FacingGauge::RIGHT;

    // Time a ship spins after its hull fails, and the length of a jump (ms).
    static constexpr uint32_t DYING_TIME = 4000;
    static constexpr uint32_t JUMP_TIME = 2370;
    // How long a collision impulse takes to blend out (ms).
    static constexpr uint32_t IMPULSE_TIME = 2500;
    static constexpr uint32_t SHIELD_FLASH_TIME = 500;

    // From the values of a ship file. The ship takes over the engine flames,
    // turrets, hull parts and the debris list (null: no debris).
    // The mounts are copied; the caller keeps its own.
    ship(Mesh* mesh, const std::vector<Mount*>& mounts, Vec3 eyePoint, FacingGauge shields, FacingGauge armor, float velocity,
         float roll, float pitch, float yaw, float acceleration, float angularAcceleration,
         float afterburnerVelocity, float afterburnerAcceleration, float fuel,
         std::vector<Thruster*> thrusters, ScreenImage* image, const std::string& name,
         int energyTotal, int energyRecharge, float mass, const std::string& cockpitMesh,
         int decoys, std::vector<Turret*> turrets, std::vector<Vec3> enginePoints,
         int hitPoints, Sparks sparks, std::vector<MeshPoint*> hullParts,
         std::vector<Debris*>* debris);
    // A fresh ship of the template's type: full energy, hull, fuel and
    // decoys, turrets of its own of the same kinds, nothing of the
    // template's mission state.
    ship(const ship& other);
    ship& operator=(const ship&) = delete;
    ~ship() override;

    // Kind and type tests.
    bool isA(const char* className) override;
    int isKind(int mask) override;

    Vec3 getSize() override { return size; }
    float getRadius() override { return radius; }
    Vec3 getCenter() override { return center; }
    int getIff() override { return iff; }
    void setTarget(Targetable* t) override;
    void clearTarget() override;
    Targetable* getTarget() override { return target; }
    Color getIffColor(Targetable* viewer) override;
    Vec3 getVelocity() override { return velocityVector; }
    // Always true.
    virtual bool alwaysTrue() { return true; }

    float getMass() override { return mass; }
    std::string getCockpitMeshFile() const { return cockpitMesh; }
    Vec3 getEyePosition() override;
    // A point in ship coordinates to world coordinates.
    Vec3 localToWorld(const Vec3& point);

    // ---- Weapon mounts ----
    int getGunCount() const { return static_cast<int>(gunMounts.size()); }
    int getMissileLauncherCount() const { return static_cast<int>(launcherMounts.size()); }
    Mount* getGunMount(int i) const { return gunMounts[i]; }
    Mount* getLauncherMount(int i) const { return launcherMounts[i]; }
    // The distinct gun weapon ids, in mount order.
    int getGunTypeCount() const { return static_cast<int>(gunTypes.size()); }
    int getGunType(int i) const { return gunTypes[i]; }
    int getSelectedGunType() const { return selectedGunType; }
    int getSelectedLauncher() const { return selectedLauncher; }
    const std::vector<uint32_t>& getLastFireTimes() const { return lastFireTimes; }
    int getMissileState() const { return missileState; }

    // ---- Turrets ----
    int getTurretCount() override { return static_cast<int>(turrets.size()); }
    Turret* getTurret(int index) override;
    // The turret manned from the cockpit looking 1 left, 2 right, 3 back;
    // any other direction stops the program.
    Turret* getDirectionalTurret(int direction);
    // World position of one of this ship's turrets or components: the
    // centre of its mesh where it stands on the ship.
    Vec3 getComponentPosition(Component* part);
    // Gives every turret its world position, update and matrices.
    void updateTurrets();

    // ---- Motion and the frame step ----
    void update() override;
    void turnToward(Vec3 v) override;
    void setAfterburner(bool on);
    bool isAfterburning() const { return afterburnerOn; }
    // Speed limits with the Engine and Afterburner systems as they are now.
    float getCruiseLimit() const;
    float getAfterburnerLimit() const;
    // Collision response: the velocity the ship takes.
    void applyImpulse(Vec3 velocity) override;
    void stopImpulse() { impulseActive = false; }
    bool isImpulseActive() const { return impulseActive; }
    Vec3 getImpulseVelocity() const { return impulseVelocity; }
    // The projected marker toward the next navigation point (player only).
    Vec3 getNavMarker(bool* visible) const;

    // ---- Damage, dying and ejection ----
    void damage(int amount, Vec3 hitPoint, bool byPlayer) override;
    int absorbHullDamage(int amount);
    int damageRandomSystem(int amount, bool fromFront);
    void onHullDestroyed();
    // The end of the ship: explosion, wreck and shock wave. Only the first
    // call counts (an ejected or already destroyed ship is not destroyed
    // again).
    virtual void destroy();
    // The pilot leaves in a pod; the ship explodes. Only once, and not after
    // destroy.
    void eject();
    void ejectIfDoomed();
    bool isBadlyDamaged();
    void repairSystems();
    float getDamage() const;
    void setHitPointsFraction(float f);
    int getHitPoints() const { return hitPoints; }
    int getMaxHitPoints() const { return maxHitPoints; }
    void setInvulnerable(bool on) { invulnerable = on; }
    void setForceEject(bool on) { forceEject = on; }
    bool isForceEject() const { return forceEject; }
    bool isDying() override { return dying; }
    void setMissileIncoming(bool incoming) override { missileIncoming = incoming; }
    bool isMissileIncoming() const { return missileIncoming; }
    // Lets the wreck pieces go into the World, each at the ship's place in
    // its own fixed orientation.
    void releaseDebris();
    // The pieces not yet let go; null for a ship type without debris.
    const std::vector<Debris*>* getDebris() const { return debris.get(); }
    uint32_t getDyingUntil() const { return dyingUntil; }
    // Whether destroy or eject has run.
    bool isFinished() const { return finished; }
    void getRepairOrder(std::vector<DamageableSystem*>& out);
    // The facing a hit at that world point strikes.
    int facingOf(Vec3 hitPoint) const;
    int getFriendlyFire() const { return friendlyFire; }
    int getFriendlyFireWarning() const { return friendlyFireWarning; }
    uint32_t getShieldFlashEnd() const { return shieldFlashEnd; }

    DamageableSystem& getAfterburnerSystem() { return afterburnerSystem; }
    DamageableSystem& getEngineSystem() { return engineSystem; }
    DamageableSystem& getGunsSystem() { return gunsSystem; }
    DamageableSystem& getRepairSystem() { return repairSystem; }
    DamageableSystem& getMissilesSystem() { return missilesSystem; }
    const std::vector<DamageableSystem*>& getAllSystems() const { return allSystems; }
    const std::vector<DamageableSystem*>& getFrontSystems() const { return frontSystems; }
    const std::vector<DamageableSystem*>& getRearSystems() const { return rearSystems; }

    // Smoke of a damaged hull by hull fraction h: false above 0.9 (and for
    // a ship without hull points), else the ranges the emitters get.
    struct SmokeRanges {
        float spread[2];
        float value[2];
        uint32_t lifetime[2];
        uint32_t interval[2];
    };
    static bool smokeFor(int hitPoints, int maxHitPoints, SmokeRanges* out);

    // ---- Guns ----
    // One shot of gun mount i, or null when it is not ready, lacks energy
    // or ammunition.
    weapon* fireGun(int i);
    // The selected group; in all-guns mode every unlimited gun that needs
    // no charge.
    void fireGuns();
    void nextGunType();
    void setAllGuns(bool on);
    // Also true for a ship without guns.
    bool isAllGunsSelected() const;
    bool isSelectedGunChargeable();
    void startCharging();
    void releaseCharge();
    bool isCharging() const { return chargeStart != 0; }
    float getChargeFraction();
    void updateChargeSound();
    // Energy and its maximum, truncated to whole numbers.
    int getEnergy() const { return static_cast<int>(energy); }
    int getMaxEnergy() const { return static_cast<int>(maxEnergy); }
    std::string getGunName();
    ScreenImage* getGunGroupIcon();
    bool isSelectedGunUnlimited();
    int getSelectedGunAmmo();
    void replenishGuns();
    // The gun whose range and shot speed the AI and the lead indicator use:
    // the selected type's, in all-guns mode the first mount's; null without
    // guns.
    GunDef* getSelectedGunDef();

    // ---- Missiles ----
    Missile* fireMissile();
    void nextMissile();
    bool canFireMissile();
    bool hasMissileTarget();
    bool missileNeedsLock();
    void updateMissileLock();
    void resetMissileLock();
    void onMissileFired();
    float distanceToTarget();
    float getMissileLockProgress();
    std::string getMissileName();
    int getMissileAmmo();
    ScreenImage* getMissileIcon();
    Decoration* getMissileReticle();
    bool selectCapshipMissile();
    bool selectFighterMissile();
    void replenishMissiles();
    MissileLauncher* getSelectedLauncherDef();

    // ---- Decoys and the lead indicator ----
    void launchDecoy();
    void decoysAgainstMissiles();
    void updateLeadIndicator();
    Vec3 getLeadIndicator() const { return leadIndicator; }

    // ---- AI ----
    void think();
    bool shouldFlee();
    void flee();
    void pursueTarget();
    void avoidObstacle(Vec3 point);
    void followFormation();
    void fireGunsAtTarget();
    void fireMissilesAtTarget();
    int getAIMode() const { return aiMode; }
    void setAIMode(int mode) { aiMode = mode; }
    void setFormationOffset(float offsetRight, float offsetUp, float offsetForward) {
        formationOffset = Vec3(offsetRight, offsetUp, offsetForward);
    }
    Vec3 getFormationOffset() const { return formationOffset; }
    void placeInFormation(ship* leader);
    virtual void setIff(int side);
    void makePlayer();
    bool isPlayerShip() const { return isPlayer; }

    // ---- Targeting ----
    void targetNearestEnemy();
    void targetNext();
    void autoTarget();
    void updateTargeting();
    void targetAttacker();
    // The next part of a capital-ship target (the first when the index is
    // not valid).
    void nextSubTarget();
    // The selected part of a capital-ship target; null for any other target
    // or an index that names no part.
    Component* getSubTargetComponent();
    void setKeepTarget(bool on) { keepTarget = on; }
    bool isKeepTarget() const { return keepTarget; }
    void scanTargetCargo();
    void setScanAllowed(bool on) { scanAllowed = on; }
    bool isScanAllowed() const { return scanAllowed; }

    // ---- Energy and fuel ----
    float getEnergyValue() const { return energy; }
    float getMaxEnergyValue() const { return maxEnergy; }
    void setEnergy(float e) { energy = e; }
    float getFuel() const { return fuel; }
    float getMaxFuel() const { return maxFuel; }
    void refuel() { fuel = maxFuel; }
    void setFuelFraction(float f);
    int getDecoys() const { return decoys; }

    // ---- Jumps ----
    void jumpIn();
    void jumpOut();
    void updateJumpIn();
    void updateJumpOut();
    bool hasLeftMission() const { return hasLeft; }
    bool isJumpingIn() const { return jumpingIn; }
    uint32_t getJumpTime() const { return jumpTime; }
    // Out of the mission without being destroyed.
    void remove();

    // ---- Refuelling and collisions ----
    void collide(Object3d* other) override;
    void setRefueler(bool on) { refueler = on; }
    bool isRefueler() const { return refueler; }
    void setDockPoint(Vec3 p) { dockPoint = p; }
    Vec3 getDockPoint();

    // ---- Cargo ----
    void setCargo(const std::string& text);
    bool hasCargoAboard() const { return hasCargo; }
    bool isCargoIdentified() const { return cargoIdentified; }
    std::string getCargo() const;
    void identifyCargo();

    // ---- Mission and script hooks ----
    void setScripts(ScriptHooks hooks) { scripts = std::move(hooks); }
    ScriptHooks getScripts() const { return scripts; }
    void setScriptId(const std::string& id) { scriptId = id; }
    std::string getScriptId() const { return scriptId; }
    void setPilot(const std::string& p) { pilot = p; }
    std::string getPilot() const { return pilot; }
    void setComm(RadioVoice* voice, const std::string& comms);
    RadioVoice* getCommVoice() const { return commVoice; }
    // The voice becomes a landing-control voice from the same comms file
    // under the old voice's name, speaking for the ship's side. Without a
    // voice or a comms manager the ship keeps what it has.
    void recreateCommVoice();
    void setMustSurvive(bool on) { mustSurvive = on; }
    bool isMustSurvive() const { return mustSurvive; }
    void setAutopilot(bool on) { followsAutopilot = on; }
    void setLastAutopilotNav(int nav) { lastAutopilotNav = nav; }
    bool followsAutopilotTo(int nav);
    void setStartLocation(float x, float y, float z) { startLocation = Vec3(x, y, z); }
    Vec3 getStartLocation() const { return startLocation; }
    void setHudFile(const std::string& file) { hudFile = file; }
    std::string getHudFile() const { return hudFile; }
    // The layout of hudFile, read on the first call and kept by the ship. A
    // missing file throws FileNotFoundException; without an installed
    // reader the program has no cockpit to read it (InternalException).
    HudLayout* getHudLayout();
    void emptyHook() {}
    void emptyHook2() {}
    int getPointCount() const { return static_cast<int>(enginePoints.size()); }
    Vec3 getPointWorld(int index);

    // ---- Drawing ----
    void draw() override;
    void setStencilHighlight(float height);
    void clearStencilHighlight() { stencilShadow = false; }
    void drawStenciled();
    void drawShieldFlash();
    // The flame stretch t = speed / cruise speed (0 without a cruise speed).
    float flameStretch() const;

    // ---- Read by tests and tools ----
    int getHullPartCount() const { return static_cast<int>(hullParts.size()); }
    MeshPoint* getHullPart(int i) const { return hullParts[i]; }
    int getDamageEmitterCount() const { return static_cast<int>(damageEmitters.size()); }
    ParticleSystem* getDamageEmitter(int i) const { return damageEmitters[i].get(); }
    int getThrusterCount() const;
    Thruster* getThruster(int i) const;
    GLUquadric* getShieldQuadric() const { return shieldQuadric.get(); }
    bool getEjectTendency() const { return ejectTendency; }
    void setEjectTendency(bool on) { ejectTendency = on; }
    const Sparks& getSparks() const { return sparks; }
    // The selected part of a capital-ship target, whatever the target is.
    int getSelectedPart() const { return subTarget; }

protected:
    // Bounds of the main mesh widened by every hull part.
    void computeBounds();
    void findDirectionalTurrets();
    void buildSystemLists();
    // The hull point fraction, 0 when the ship has no hull points.
    float hullFraction() const;
    // Afterburner sound edges (player only).
    void updateAfterburnerSound();
    void updateNavMarker();
    void splitMounts(const std::vector<Mount*>& mounts);
    void buildGunTypeList();
    bool hasGunType(int id) const;
    void createDamageEmitters();
    void updateDamageEmitters();
    void drawDamageEmitters();
    // The wingman's warnings as the player's friendly fire adds up to
    // tally: a first word at 60, then at 200 the player is a traitor.
    void warnOfFriendlyFire(int tally);

    int iff = 0;
    std::vector<Turret*> turrets;
    int friendlyFireWarning = 0;
    Vec3 leadIndicator;
    Vec3 navMarker;
    bool navMarkerVisible = false;
    std::vector<Mount*> gunMounts;
    std::vector<Mount*> launcherMounts;
    int selectedGunType = 0;
    int selectedLauncher = 0;
    // Any number of distinct gun ids a ship file gives.
    std::vector<int> gunTypes;
    Vec3 eyePoint;
    std::shared_ptr<GLUquadric> shieldQuadric;
    uint32_t shieldFlashStart = 0;
    uint32_t shieldFlashEnd = 0;
    std::shared_ptr<std::vector<std::unique_ptr<Thruster>>> thrusters;
    float maxEnergy = 0.0f;
    float energy = 0.0f;
    float energyRecharge = 0.0f;
    float mass = 0.0f;
    int maxHitPoints = 0;
    int hitPoints = 0;
    Vec3 velocityVector;
    Vec3 impulseVelocity;
    bool impulseActive = false;
    std::vector<uint32_t> lastFireTimes;
    uint32_t impulseStart = 0;
    Vec3 startLocation;
    bool followsAutopilot = true;
    bool mustSurvive = false;
    uint32_t lastAIMissileTime = 0;
    Targetable* lastMissileTarget = nullptr;
    std::string pilot;
    RadioVoice* commVoice = nullptr;
    bool isPlayer = false;
    float cruiseSpeed = 0.0f;
    float cruiseAcceleration = 0.0f;
    float afterburnerSpeed = 0.0f;
    float afterburnerAcceleration = 0.0f;
    float maxFuel = 0.0f;
    float fuel = 0.0f;
    bool afterburnerOn = false;
    bool afterburnerWasOn = false;
    std::string cockpitMesh;
    bool keepTarget = false;
    std::vector<MeshPoint*> hullParts;
    float radius = 0.0f;
    Vec3 center;
    Vec3 size;
    SoundSource* afterburnerSound = nullptr;
    bool stencilShadow = false;
    float shadowHeight = 0.0f;
    std::vector<Vec3> enginePoints;
    Pursuit pursuit;
    int maxDecoys = 0;
    int decoys = 0;
    int lastAutopilotNav = -1;
    bool missileIncoming = false;
    bool invulnerable = false;
    uint32_t lastDecoyTime = 0;
    bool ejectTendency = false;
    bool dying = false;
    uint32_t dyingUntil = 0;
    std::unique_ptr<std::vector<Debris*>> debris;
    // Set on entry to destroy or eject; a second call returns at once.
    bool finished = false;
    std::string hudFile;
    std::unique_ptr<HudLayout> hudLayout;
    Vec3 dockPoint;
    bool refueler = false;
    std::string scriptId;
    ScriptHooks scripts;
    bool forceEject = false;
    std::string cargo;
    bool hasCargo = false;
    bool cargoIdentified = false;
    int friendlyFire = 0;
    Vec3 formationOffset;
    bool scanAllowed = false;
    uint32_t jumpTime = 0;
    int aiMode = 1;
    bool hasLeft = false;
    bool jumpingIn = false;
    std::string commName;
    Turret* leftTurret = nullptr;
    Turret* rightTurret = nullptr;
    Turret* rearTurret = nullptr;
    uint32_t lastMissileTime = 0;
    uint32_t chargeStart = 0;
    uint32_t lockStart = 0;
    int missileState = 3;
    DamageableSystem afterburnerSystem{"Afterburner", 50};
    DamageableSystem engineSystem{"Engine", 50};
    DamageableSystem gunsSystem{"Guns", 50};
    DamageableSystem repairSystem{"Repair", 50};
    DamageableSystem missilesSystem{"Missiles", 50};
    std::vector<DamageableSystem*> allSystems;
    std::vector<DamageableSystem*> frontSystems;
    std::vector<DamageableSystem*> rearSystems;
    Sparks sparks;
    std::vector<std::unique_ptr<ParticleSystem>> damageEmitters;

    ChargeSoundState chargeSound;
    // The player's pre-lock tone was started by this ship and not yet stopped.
    bool preLockOn = false;

private:
    using VoiceMaker = RadioVoice* (RadioVoices::*)(const std::string&, const std::string&, ship*);
    // A new voice from the comms manager for the ship's comms file under the
    // old voice's name; false (voice kept) without a voice or a manager.
    bool replaceCommVoice(VoiceMaker make);
    void resetMissionState();
    // A new target: the missile lock starts over and the first part is
    // selected. The same target again changes nothing.
    void changeTarget(Targetable* t);
    // The capital ship that is the target, or null.
    CapitalShip* capitalTarget();
    // The point the missiles aim at, with its radius and squared radius.
    Vec3 missileAimPoint(float* radiusOut, float* radiusSquaredOut);
    GunDef* gunDefOf(int mountIndex);
    MissileLauncher* launcherDefOf(int mountIndex);
    // The hull parts at their offsets; a tint colours them for this drawing
    // only and leaves them white.
    void drawHullParts(const Color* tint);
};
