-- The menus' hooks around Cinder Watch.

function startup()
   Gameflow_setStartingRoom(0)
   Gameflow_setBackgroundSound("ambience.mp3")
end

function beforeBriefing()
   Gameflow_addMovie("cinder.avi", "cinder.mp3")
end

function beforeMission()
   Gameflow_setBackgroundSound("menu.mp3")
end

function afterMission()
   if debriefing.mission_status == 1 then
      Gameflow_setNextMission("demo3.mission.xml")
   end
end

function hangarReel()
   Gameflow_addMovie("hangarreel.avi", "hangarreel.mp3")
end
