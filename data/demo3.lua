-- Quiet Patrol: no hooks of its own; it keeps what the campaign carried.
if savedvars == nil then savedvars = {} end
savedvars.patrol_flown = true
