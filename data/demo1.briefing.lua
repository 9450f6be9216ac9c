-- The escort's briefing: the camera follows the route while the overlay explains it.
step = 0

function startup()
   Overlay_setText("Harrow Escort\nPress any key to launch")
   Camera_setLocationFixed(0, 2400, -3600)
   Camera_setLookAtFixed(0, 0, 0)
   BriefingShip_setColor("raider1", 1, 0.3, 0.2)
   BriefingShip_setHeading("tanker", 0, 0, 1)
end

function advance()
   step = step + 1
   if step == 2 then
      local x, y, z = BriefingNav_getLocation("drift")
      Camera_setLookAtInterpolated(0, 0, 0, x, y, z, 3000)
      BriefingShip_setLocationInterpolated("tanker", -1200, 0, -1050, 0, 0, 200, 6000)
   elseif step == 5 then
      local x, y, z = BriefingNav_getLocation("home")
      Camera_setLookAtInterpolated(0, 0, 300, x, y, z, 3000)
      BriefingShip_setVisible("raider2", false)
   end
end
