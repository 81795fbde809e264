#include "platform/sdl/convert_worker_sdl.h"

#include <SDL.h>

namespace {

struct ConvertWorker {
    SDL_Thread* thread = nullptr;
    SDL_sem* job_ready = nullptr;
    SDL_sem* job_done = nullptr;
    ConvertJob job;
    bool busy = false; // a job was handed over and not yet waited for
    SDL_atomic_t stopping{};
};

ConvertWorker worker;

void run(const ConvertJob& job)
{
    convert_scaled(job.indices, job.index_pitch, job.area, *job.colours, *job.map, job.screen, job.screen_pitch);
}

int work(void*)
{
    for (;;) {
        SDL_SemWait(worker.job_ready);
        if (SDL_AtomicGet(&worker.stopping)) return 0;
        run(worker.job);
        SDL_SemPost(worker.job_done);
    }
}

void free_semaphores()
{
    if (worker.job_ready) SDL_DestroySemaphore(worker.job_ready);
    if (worker.job_done) SDL_DestroySemaphore(worker.job_done);
    worker.job_ready = worker.job_done = nullptr;
}

} // namespace

bool start_convert_worker()
{
    if (worker.thread) return true;
    worker.job_ready = SDL_CreateSemaphore(0);
    worker.job_done = SDL_CreateSemaphore(0);
    if (worker.job_ready && worker.job_done) {
        SDL_AtomicSet(&worker.stopping, 0);
        worker.thread = SDL_CreateThread(work, "convert", nullptr);
    }
    if (!worker.thread) free_semaphores();
    return worker.thread != nullptr;
}

void convert_elsewhere(const ConvertJob& job)
{
    if (!worker.thread) {
        run(job);
        return;
    }
    worker.job = job;
    worker.busy = true;
    SDL_SemPost(worker.job_ready);
}

void wait_for_conversion()
{
    if (!worker.busy) return;
    SDL_SemWait(worker.job_done);
    worker.busy = false;
}

void stop_convert_worker()
{
    if (!worker.thread) return;
    wait_for_conversion();
    SDL_AtomicSet(&worker.stopping, 1);
    SDL_SemPost(worker.job_ready);
    SDL_WaitThread(worker.thread, nullptr);
    worker.thread = nullptr;
    free_semaphores();
}
