-- Cinder Watch: the script runs the mission itself, with its own comm menu,
-- a fly-by of the gate and a jump into another sky.
if savedvars == nil then savedvars = {} end
print("demo2 savedvars: kills=" .. tostring(savedvars.demo1_kills) ..
      " step=" .. tostring(savedvars.campaign_step) ..
      " escort=" .. tostring(savedvars.escort_flown))
io.stdout:flush()

answered = false
flyby = 0

function beginWatch()
   Mission_setScriptControl(true)
   Mission_setAutopilotEnabled(true)
   Navpoint_setVisitable(1, true)
   Music_play("cinderwatch.mp3")
   Comm_setMenuText(0, "Cinder Watch")
   Comm_setMenuText(1, "Report the scout")
   Comm_setMenuText(2, "Hold position")
   Comm_setMenuText(3, "Request the Bastion")
   Comm_setMenuText(4, "Stay silent")
   Comm_setMenuText(5, "Sign off")
   Comm_setMenuOverride(true)
   Cutscene_start("gateFlyby")
end

function gateFlyby()
   flyby = flyby + 1
   if flyby == 1 then
      Camera_setCameraType(6)
      Camera_setLocationInterpolated(-300, 100, -200, 300, 150, 600, 3000)
      Camera_setLookAtFixed(0, 0, 300)
      Camera_setShowDust(true)
   elseif flyby >= 4 then
      Camera_setCameraType(0)
      Cutscene_end()
   end
end

function watchTick()
   local choice = Comm_getLastChoice()
   if choice == 1 and not answered then
      answered = true
      Objective_setState(1, 0)
      Comm_playSound("carrier_yes.wav", "Bastion: report received")
   end
end

function scoutSeen(id)
   Ship_setTarget(id, "redwing")
end

function scoutDown(id)
   savedvars.demo2_scout = "down"
   Objective_setState(0, 0)
   Mission_setEnemiesAreAlive(false)
end

function arriveEmber()
   Sector_change("harrow.sector.xml")
   Overlay_setText("Ember Field\nThe Bastion waits")
   Overlay_setEnabled(true)
   Mission_setComplete()
   Mission_setAccomplished()
end
