/*
 * Resets templateMode and has each table fill in its own defaults.
 */
#include "domain/core/appstate.h"

void AppState::fillDefaults() {
    templateMode = 0;
    tests.fillDefaults();
    templates.fillDefaults();
}
