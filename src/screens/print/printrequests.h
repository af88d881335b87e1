#pragma once

class AutomationEngine;

// The automation requests of printing: page (what the print preview shows) and printer (what
// counts as the default printer).
void addPrintRequests(AutomationEngine& engine);
