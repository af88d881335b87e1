// Must not build: the screens' include roots hold no application header.
#include "app/analyzerapp.h"

int screensSeeApp() {
    return 0;
}
