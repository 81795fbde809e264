// The stop signal's pipe: a byte arrives on it when the first stop signal comes, so a
// poll on a descriptor of the run's own can wait for the signal as well.
#pragma once

// Its reading end, or -1 when no pipe could be made (the waits then look every few ms).
int stop_signal_fd();
