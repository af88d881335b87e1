// The sounds request: every sound the program has played, with its program time.
#include "platform/automation.h"
#include "platform/sound.h"

#include <QJsonArray>

void addSoundRequest(AutomationEngine& engine) {
    engine.addRequest("sounds", [](AutomationRequest& r) {
        QJsonArray sounds;
        for (const SoundService::Played& p : r.ui().sound.played())
            sounds.append(
                QJsonObject{{"ms", static_cast<qint64>(p.ms)}, {"name", QString::fromStdString(p.name)}});
        r.answer(QJsonObject{{"sounds", sounds}});
    });
}
