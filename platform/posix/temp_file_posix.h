// The temporary file for the ways out that cannot wait for the release.
#pragma once

// Removes the temporary file made last, if it is still there. Async-signal-safe and
// callable from any thread: the path was kept, ready, when the file was made.
void remove_temp_file_at_once();
