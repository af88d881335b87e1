#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class Clock;

// Event sounds, played asynchronously through the desktop's event-sound service with a sound
// file of the program's own as fallback. Without an audio device nothing is heard and no
// error is raised. Every sound played is recorded with its program time.
class SoundService {
public:
    explicit SoundService(Clock& clock);
    ~SoundService();
    SoundService(const SoundService&) = delete;
    SoundService& operator=(const SoundService&) = delete;

    // name: the sound's name ("question"); eventId: the desktop event ("dialog-question").
    void play(const std::string& name, const std::string& eventId);

    struct Played {
        std::int64_t ms;
        std::string name;
    };
    std::vector<Played> played() const;

private:
    std::string fallbackFile(const std::string& name);

    Clock& m_clock;
    void* m_context = nullptr; // the event-sound context, created at first use
    bool m_contextFailed = false;
    mutable std::mutex m_mutex;
    std::vector<Played> m_played;
};
