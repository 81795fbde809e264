#include "capture/encoders/video_tags.h"

#include <ctime>

namespace {

const char video_title[] = "Marivane";

// ISO 8601 in UTC, as both containers read a creation time.
std::string utc_text(int64_t seconds)
{
    std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000000Z", &parts);
    return text;
}

} // namespace

void tag_video(AVFormatContext* format, const VideoFacts& facts)
{
    format->flags |= AVFMT_FLAG_BITEXACT;
    av_dict_set(&format->metadata, "title", video_title, 0);
    av_dict_set(&format->metadata, "artist", MARIVANE_VENDOR, 0);
    av_dict_set(&format->metadata, "comment", facts.comment.c_str(), 0);
    av_dict_set(&format->metadata, "creation_time", utc_text(facts.creation_time).c_str(), 0);
}

int add_chapters(AVFormatContext* format, FrameRate rate, const std::vector<VideoChapter>& chapters)
{
    // A tick of one frame: every start and end exact.
    AVRational frame = {static_cast<int>(rate.seconds), static_cast<int>(rate.frames)};
    for (size_t i = 0; i < chapters.size(); ++i) {
        auto* chapter = static_cast<AVChapter*>(av_mallocz(sizeof(AVChapter)));
        if (!chapter) return AVERROR(ENOMEM);
        // Numbered from 1, so that the same phases give the same identifiers.
        chapter->id = static_cast<int64_t>(i + 1);
        chapter->time_base = frame;
        chapter->start = chapters[i].first_frame;
        chapter->end = chapters[i].end_frame;
        av_dict_set(&chapter->metadata, "title", chapters[i].title, 0);
        // The context owns it from here, and frees it with itself.
        int count = static_cast<int>(format->nb_chapters);
        av_dynarray_add(&format->chapters, &count, chapter);
        if (!format->chapters) return AVERROR(ENOMEM);
        format->nb_chapters = static_cast<unsigned>(count);
    }
    return 0;
}
