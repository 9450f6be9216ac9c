-- Harrow Escort: counts the raiders downed and tells the pilot where things stand.
kills = 0
raiders = 3
onFinal = false
if savedvars == nil then savedvars = {} end
savedvars.demo1_kills = 0
savedvars.campaign_step = "harrow escort"
savedvars.escort_flown = true

function wingmanReady(id)
   Ship_setShields(id, 0, 80)
end

function arriveDrift()
   Overlay_setText("Harrow Drift: raiders ahead\nDestroy every Vesk fighter")
   Overlay_setEnabled(true)
end

function raiderWatch(id)
   if Ship_isActive(id) and Ship_isWithinRange(id, "player", 300) then
      Mission_setDebugText("raider close")
   end
end

function enemyDown(id)
   kills = kills + 1
   savedvars.demo1_kills = kills
   Objective_setPercent(0, kills / raiders)
   if kills >= raiders then
      Objective_setState(0, 0)
      Overlay_setText("Harrow Drift clear\nPress A for the autopilot")
      Overlay_setEnabled(true)
   end
end

function leaveDrift()
   Overlay_setEnabled(false)
end

function arriveHome()
   Overlay_setText("The Bastion is straight ahead\nFly into her deck to land")
   Overlay_setEnabled(true)
end

function homeWatch()
   if onFinal or not Ship_isActive("carrier") then return end
   Objective_setPercent(2, 0.5)
   -- On final approach the deck takes the fighter in: the landing is made.
   if Ship_isWithinRange("player", "carrier", Ship_getRadius("carrier") + 250) then
      onFinal = true
      Objective_setPercent(2, 1)
      Objective_setState(2, 0)
   end
end
