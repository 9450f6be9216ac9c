-- Gauntlet: the simulator's score counts every fighter downed.
if savedvars == nil then savedvars = {} end
