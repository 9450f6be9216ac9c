#pragma once

#include <functional>
#include <ostream>
#include <string>

// Writes a file so that a crash or a failed write never loses the old one:
// writeTo fills a temporary file in the target's folder, which is flushed,
// synced, closed, checked and then renamed over the target. On any failure
// the old file stays as it was, the temporary file is removed and false is
// returned. An exception from writeTo is rethrown after the clean-up.
// A target that is a symbolic link is written where the link leads (the
// link stays a link); a successful write also removes the temporary files
// that earlier, killed writes of the same target left beside it.
bool safeWriteFile(const std::string& target, const std::function<void(std::ostream&)>& writeTo);
