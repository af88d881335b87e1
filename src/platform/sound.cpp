#include "platform/sound.h"

#include "platform/clock.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <canberra.h>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <unistd.h>

namespace {
// The event-sound library is loaded at the first sound, not at start-up.
struct Canberra {
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_play) play = nullptr;
    decltype(&ca_context_destroy) destroy = nullptr;
};

const Canberra* canberra() {
    static const Canberra* loaded = []() -> const Canberra* {
        void* library = dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return nullptr;
        static Canberra c;
        c.create = reinterpret_cast<decltype(&ca_context_create)>(dlsym(library, "ca_context_create"));
        c.play = reinterpret_cast<decltype(&ca_context_play)>(dlsym(library, "ca_context_play"));
        c.destroy = reinterpret_cast<decltype(&ca_context_destroy)>(dlsym(library, "ca_context_destroy"));
        return c.create && c.play && c.destroy ? &c : nullptr;
    }();
    return loaded;
}

bool pathExists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// Whether the machine has anywhere a sound could go: a sound server to talk to, a playback
// device, or an ALSA configuration of its own that may lead elsewhere. Without any of them
// nothing can be heard, and the library would only complain at every sound that there is no
// sound card.
bool soundOutputPossible() {
    const char* server = std::getenv("PULSE_SERVER");
    if (server && *server)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::filesystem::path runtimeDir =
        runtime && *runtime ? std::filesystem::path(runtime)
                            : std::filesystem::path("/run/user") / std::to_string(getuid());
    for (const char* socket : {"pulse/native", "pipewire-0"})
        if (pathExists(runtimeDir / socket))
            return true;
    if (pathExists("/run/pulse/native") || pathExists("/etc/asound.conf") || std::getenv("ALSA_CONFIG_PATH"))
        return true;
    const char* home = std::getenv("HOME");
    if (home && *home && pathExists(std::filesystem::path(home) / ".asoundrc"))
        return true;
    if (pathExists("/dev/dsp"))
        return true;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("pcmC") && name.ends_with('p'))
            return true;
    }
    return false;
}
} // namespace

SoundService::SoundService(Clock& clock) : m_clock(clock) {}

SoundService::~SoundService() {
    if (m_context)
        canberra()->destroy(static_cast<ca_context*>(m_context));
}

std::string SoundService::fallbackFile(const std::string& name) {
    // The event-sound service reads files, not resources: keep a copy in the temp folder.
    const QString resource = QStringLiteral(":/sound/%1.wav").arg(QString::fromStdString(name));
    const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                             .filePath(QStringLiteral("quorin-%1.wav").arg(QString::fromStdString(name)));
    if (!QFile::exists(path))
        QFile::copy(resource, path);
    return path.toStdString();
}

void SoundService::play(const std::string& name, const std::string& eventId) {
    {
        std::lock_guard lock(m_mutex);
        m_played.push_back({m_clock.elapsedMs(), name});
    }
    if (m_contextFailed)
        return;
    if (!m_context) {
        ca_context* ctx = nullptr;
        if (!soundOutputPossible() || !canberra() || canberra()->create(&ctx) != CA_SUCCESS) {
            m_contextFailed = true;
            return;
        }
        m_context = ctx;
    }
    const std::string file = fallbackFile(name);
    // Asynchronous; failure (no device, no sound theme) is silent by design.
    canberra()->play(static_cast<ca_context*>(m_context), 0, CA_PROP_EVENT_ID, eventId.c_str(),
                     CA_PROP_MEDIA_FILENAME, file.c_str(), CA_PROP_CANBERRA_CACHE_CONTROL, "volatile",
                     nullptr);
}

std::vector<SoundService::Played> SoundService::played() const {
    std::lock_guard lock(m_mutex);
    return m_played;
}
