#pragma once

class QApplication;

// The look of every screen: fonts, palette and control style of the instrument.
void applyAppStyle(QApplication& app);
// Kiosk mode: scales the 800 x 480 screen to fill the display. Call before QApplication exists.
void prepareKioskScaling(int& argc, char** argv);
