-- The menus' hooks for every mission without a game-flow script of its own.

function Default_startup()
   Gameflow_setStartingRoom(0)
   Gameflow_setBackgroundSound("ambience.mp3")
end

function Default_beforeBriefing()
   Gameflow_addMovie("intro.avi", "intro.mp3")
end

function Default_beforeMission()
end

function Default_afterMission()
   if debriefing.mission_status == 1 then
      Gameflow_addMovie("outro.avi", "outro.mp3")
   end
end

-- The hangar's movie screen.
function Default_hangarReel()
   Gameflow_addMovie("hangarreel.avi", "hangarreel.mp3")
end
