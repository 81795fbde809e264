// The capture's manifest (--manifest FILE): a line for each frame written, with its
// number, its start time and SHA-256 digests of its RGB picture and of its samples,
// so that two captures can be proved equal without keeping both. The pictures are
// hashed by the encoder threads, the samples as they are mixed, and the lines are
// written in frame order by the pool's writer. Written under a hidden name until
// the run is whole, as the video and the WAV are.
#pragma once
#include "capture/arguments/capture_options.h"
#include "capture/capture_frame.h"
#include "platform/headless/headless_audio.h"

#include <cstdint>

// Stages the file and writes its first line; `in_flight` is the most frames the pool
// holds at once, `mixing` whether the run mixes the music (else no samples: "-").
// False, and why on stderr, when the file cannot be made. Without --manifest, true
// and nothing else happens.
bool manifest_open(const CaptureOptions& options, int64_t start_time, uint32_t in_flight, bool mixing);
bool manifest_wanted();
// On an encoder thread, after the frame's encoding.
void manifest_hash_picture(const CapturedFrame& frame);
// The samples as they are mixed, then on to `next` (the encoded video's, or null).
void manifest_forward_samples(SampleListener next);
void manifest_take_samples(const int16_t* stereo, uint32_t frames);
// On the drawing thread: the samples of output frame `index` are all mixed. After
// the run: no more are coming.
void manifest_samples_done(uint32_t index);
void manifest_samples_end();
// On the pool's writer, once the frame is written: its line. False when the write fails.
bool manifest_write_line(const CapturedFrame& frame);
// After the run: closes the file (false, and why, on a failed write), then either gives
// it its name or removes it.
bool manifest_close();
bool manifest_place();
void manifest_discard();
