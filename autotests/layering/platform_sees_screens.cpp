// Must not build: the platform's include roots hold no screens header.
#include "screens/widgets/screenheader.h"

int platformSeesScreens() {
    return 0;
}
