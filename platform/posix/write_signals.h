// The signals the system sends for a write it cannot do (SIGPIPE to a pipe whose
// reader has gone, SIGXFSZ past the file size limit): ignored by the intro, so the
// write fails with EPIPE or EFBIG and the caller's error path takes it.
#pragma once

// In a child process or just before exec: the defaults, as a new program expects.
void default_write_signals();
