// The groups of benchmarks, registered once the scene is up.
#pragma once

void register_frame_benchmarks();
void register_operation_benchmarks();
// False when SDL cannot convert, or converts to other colours than ours.
bool register_convert_benchmarks();
void release_convert_benchmarks();
