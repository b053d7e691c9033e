#pragma once
// The save file's writes on disk: whole or not at all, and no leftovers from a write that was cut
// short.

#include <string>

namespace drovik {

// Replaces `path` with `text` at once: the text goes to a private temporary file beside it
// (".<name>.XXXXXX") first, so a crash or a full disk mid-write leaves the old file as it was.
bool replace_file(const std::string& path, const std::string& text);

// Removes the temporary files that writes of `path` left behind when they were cut short (a kill
// or a power cut between creating and renaming them). Only files older than a minute go, so a
// write of another running copy of the app is never pulled from under it. Returns how many went.
int remove_stale_temporaries(const std::string& path);

}  // namespace drovik
